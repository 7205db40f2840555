#pragma once

// moc of Qt 6.4 cannot parse the C++20 library headers behind Date.h, and needs nothing from it.
#ifndef Q_MOC_RUN
#include "platform/Date.h"
#endif

#include <QColor>
#include <QFrame>
#include <array>

class QLabel;

namespace zr {

// One fiscal year as a strip of 16 cells (twelve months and a settlement period after every
// third month) on which the user selects a contiguous range with the mouse or the keyboard.
// The cells are children named "No1" … "No16" whose "tag" property holds their number 0 … 15.
class TxKikanPanel16 : public QFrame {
    Q_OBJECT

public:
    static constexpr int kCellCount = 16;

    explicit TxKikanPanel16(QWidget* parent = nullptr);

    // Prepares the strip for the fiscal year periodStart … periodEnd whose months close on
    // closingDay (1 to 28, or 99 for the month end); cells before firstUse are disabled.
    virtual void SetKikan(int closingDay, const Date& firstUse, const Date& periodEnd,
                          const Date& periodStart);

    int Stno() const { return stno_; }
    void SetStno(int value);
    int Edno() const { return edno_; }
    void SetEdno(int value); // limited to LastNo
    int EdMonthNo() const { return MonthNoOf(edno_); }
    int LastNo() const { return lastNo_; }

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QColor DisabelColor() const { return disabelColor_; }

    bool KikanMove() const { return kikanMove_; }
    void SetKikanMove(bool value);
    bool KESSAN() const { return kessan_; }
    void SetKESSAN(bool value);

    bool KakuteiMode() const { return kakuteiMode_; }
    void SetKakuteiMode(bool value);
    void SetKakuteiMNo(int value);
    QColor KakuteiBackColor() const { return kakuteiBackColor_; }

    QSize sizeHint() const override;

signals:
    // After every mouse selection and when a keyboard selection is committed.
    void OnMouseUp();

protected:
    virtual void CellMouseDown(int cell);
    virtual void CellMouseMove(int cell);
    virtual void CellMouseUp();
    virtual void RepaintCells();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // With the focus the panel's frame is drawn in the highlight colour: Tab shows where it is.
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Date ClosingDate(const Date& from, int monthIndex) const;
    int CellOf(const Date& date) const;
    int MonthNoOf(int cell) const;
    int CellAt(const QPoint& pos) const;
    void PaintCell(int cell, const QColor& back, const QColor& text);
    void PaintNormal(int cell);
    void PaintRange(int from, int to);
    void MoveSelection(int step, bool extend);
    void Commit();
    void LayoutCells();
    void SetPanelBackground(const QColor& color);

    std::array<QLabel*, kCellCount> cells_{};
    std::array<int, kCellCount> monthNo_{};

    int stno_ = 1;
    int edno_ = 16;
    int lastNo_ = 16;
    QColor backColor_{0, 0, 128}; // navy
    const QColor fontColor_{Qt::white};
    const QColor disabelColor_{192, 192, 192}; // silver
    bool kikanMove_ = true;
    bool kessan_ = true;
    bool kakuteiMode_ = false;
    int kakuteiMNo_ = 0;
    const QColor kakuteiBackColor_{255, 128, 64};
    const QColor kakuteiFontColor_{Qt::white};

    int closingDay_ = 99;
    Date periodStart_;
    Date periodEnd_;
    Date firstUse_;
    int firstPeriod_ = 0;
    int lastCell_ = 15; // the last selectable cell
    int anchor_ = 0;
    int movingEnd_ = 0;
    bool dragging_ = false;
    bool keyboardPending_ = false;
};

} // namespace zr
