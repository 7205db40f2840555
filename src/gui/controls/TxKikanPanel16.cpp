/*
 * Draws a fiscal year as sixteen label cells in a sunken frame and lets the user pick a contiguous
 * run of them by dragging, clicking or using the arrow keys. SetKikan maps dates to cells through
 * month-closing dates, writes each cell's caption and resets the selection. The mouse and key
 * handlers move an anchor and a moving end; Commit turns those into stno_ and edno_ and emits
 * OnMouseUp. RepaintCells recolours every cell from the committed range, the kakutei state and the
 * enabled state, while PaintRange shows a drag before it is committed. The constructor calls
 * SetKikan once, so the cells have captions and a range from the start.
 */
#include "gui/controls/TxKikanPanel16.h"

#include "gui/controls/JapaneseFont.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace zr {
namespace {

// Captions of the settlement cells 3, 7 and 11 and of the year-end cell.
const QString kSettlementCaption = QStringLiteral("・");
const QString kYearEndCaption = QStringLiteral("決");
// Closing day standing for the month end, as passed by the constructor to SetKikan.
constexpr int kMonthEnd = 99;
// Month number that EdMonthNo reports for the year-end cell; every other cell reports its own
// index.
constexpr int kYearEndMonthNo = 15;
const QColor kGrey{128, 128, 128};
const QColor kSilver{192, 192, 192};

bool IsQuarterSettlement(int cell) {
    return cell == 3 || cell == 7 || cell == 11;
}

// Months 0-2 fill cells 0-2, months 3-5 cells 4-6 and so on: a settlement cell follows every
// third month.
int CellOfMonthDifference(int months) {
    // Example: 4 months after the first closing gives 4 + 1 = cell 5, and 11 months gives 11 + 3 =
    // cell 14. A difference outside 0 … 11 lands on the year-end cell 15.
    return months >= 0 && months <= 11 ? months + months / 3 : 15;
}

} // namespace

// The cells start at 18 pixels each; LayoutCells replaces this geometry when SetKikan runs and on
// every resize.
TxKikanPanel16::TxKikanPanel16(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int i = 0; i < kCellCount; ++i) {
        auto* cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("No%1").arg(i + 1));
        cell->setProperty("tag", i);
        cell->setAlignment(Qt::AlignCenter);
        cell->setAutoFillBackground(true);
        // The panel hit-tests its cells itself, so a drag keeps reporting to it.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setGeometry(18 * i + 4, 4, 18, 18);
        cells_[static_cast<size_t>(i)] = cell;
    }
    setFont(JapaneseUiFont());
    resize(242, 22);
    // Colour of the panel without focus; focusInEvent switches it to grey and focusOutEvent back.
    SetPanelBackground(palette().color(QPalette::Button));

    // The default year is today's calendar year, usable from its first day. The qualified call
    // names this class's version explicitly; inside a constructor a subclass override would not
    // run anyway.
    const int year = Date::Today().Year();
    TxKikanPanel16::SetKikan(kMonthEnd, Date::FromYmd(year, 1, 1), Date::FromYmd(year, 12, 31),
                             Date::FromYmd(year, 1, 1));
}

// When ClosingDateOfMonth yields no date, this beeps and falls back to from, so callers still get
// a Date to work with.
Date TxKikanPanel16::ClosingDate(const Date& from, int monthIndex) const {
    const std::optional<Date> closing = ClosingDateOfMonth(from, closingDay_, monthIndex);
    if (!closing) {
        QApplication::beep();
        return from;
    }
    return *closing;
}

// Both dates are first moved to their closing dates, so the cell depends on the closing period a
// date falls in, not on its calendar month. Example: a first closing in April and a date closing
// in September differ by 5 months, which gives cell 6.
int TxKikanPanel16::CellOf(const Date& date) const {
    const Date closing = ClosingDate(date, 0);
    const Date first = ClosingDate(periodStart_, 0);
    return CellOfMonthDifference(12 * (closing.Year() - first.Year()) + closing.Month() -
                                 first.Month());
}

// Indexes outside the strip are passed through unchanged.
int TxKikanPanel16::MonthNoOf(int cell) const {
    return cell >= 0 && cell < kCellCount ? monthNo_[static_cast<size_t>(cell)] : cell;
}

void TxKikanPanel16::SetKikan(int closingDay, const Date& firstUse, const Date& periodEnd,
                              const Date& periodStart) {
    // The dates must be stored before CellOf runs below, because it reads periodStart_ and
    // closingDay_.
    closingDay_ = closingDay;
    firstUse_ = firstUse;
    periodEnd_ = periodEnd;
    periodStart_ = periodStart;

    // For a twelve-month year endCell is 14. With kessan_, cell 15 becomes the last selectable
    // cell and lastNo_ is 15. Without it, lastCell_ stays 14 while lastNo_ is still 15, and that
    // cell is blanked further down.
    const int endCell = CellOf(periodEnd_);
    const int last = kessan_ ? endCell + 1 : endCell;
    lastNo_ = kessan_ ? last : last + 1;
    // A year longer than twelve months does not fit the strip; keep at least the cells safe.
    lastCell_ = std::min(last, kCellCount - 1);

    // The selection starts on the first usable cell. With kikanMove_ it stretches to the last
    // selectable cell; otherwise it is that one cell.
    firstPeriod_ = CellOf(firstUse_);
    stno_ = firstPeriod_;
    edno_ = kikanMove_ ? last : firstPeriod_;

    // Every cell is reset first, so captions, month numbers and disabled states from an earlier
    // call do not survive.
    for (int i = 0; i < kCellCount; ++i) {
        QLabel* cell = cells_[static_cast<size_t>(i)];
        cell->setVisible(true);
        cell->setEnabled(i >= firstPeriod_);
        cell->clear();
        monthNo_[static_cast<size_t>(i)] = i;
    }
    // A cell outside the settlement slots shows the month of closing index i - i/4; for example
    // cell 4 uses index 3 and cell 14 uses index 11.
    for (int i = 0; i <= std::min(lastNo_, kCellCount - 1); ++i) {
        QLabel* cell = cells_[static_cast<size_t>(i)];
        if (i == lastNo_) {
            cell->setText(kYearEndCaption);
            monthNo_[static_cast<size_t>(i)] = kYearEndMonthNo;
        } else if (IsQuarterSettlement(i)) {
            cell->setText(kSettlementCaption);
        } else if (i == 15) {
            cell->setText(kYearEndCaption);
        } else {
            cell->setText(QString::number(ClosingDate(periodStart_, i - i / 4).Month()));
        }
    }
    // Without kessan_, the cell lastNo_ is itself cleared and disabled here, after the loop above
    // gave it its caption.
    const int firstBlank = kessan_ ? lastNo_ + 1 : lastNo_;
    for (int i = std::max(firstBlank, 0); i < kCellCount; ++i) {
        cells_[static_cast<size_t>(i)]->setEnabled(false);
        cells_[static_cast<size_t>(i)]->clear();
    }

    // Drag and keyboard state restart from the new range.
    anchor_ = stno_;
    movingEnd_ = edno_;
    LayoutCells();
    RepaintCells();
}

// Unlike SetEdno, the value is not limited. The anchor and moving end are resynced, so the next
// arrow key or drag starts from the new range.
void TxKikanPanel16::SetStno(int value) {
    if (value == stno_) {
        return;
    }
    stno_ = value;
    anchor_ = stno_;
    movingEnd_ = edno_;
    RepaintCells();
}

void TxKikanPanel16::SetEdno(int value) {
    value = std::min(value, lastNo_);
    if (value == edno_) {
        return;
    }
    edno_ = value;
    anchor_ = stno_;
    movingEnd_ = edno_;
    RepaintCells();
}

void TxKikanPanel16::SetBackColor(const QColor& color) {
    if (color != backColor_) {
        backColor_ = color;
        RepaintCells();
    }
}

// Turning range moves off collapses the selection to its first cell.
void TxKikanPanel16::SetKikanMove(bool value) {
    kikanMove_ = value;
    if (!kikanMove_) {
        edno_ = stno_;
        anchor_ = movingEnd_ = stno_;
    }
    RepaintCells();
}

// Adds or removes the year-end cell after lastCell_ without recomputing the rest of the strip.
// Enabling moves lastCell_ on only while a cell is left.
void TxKikanPanel16::SetKESSAN(bool value) {
    if (value == kessan_) {
        return;
    }
    kessan_ = value;
    if (!kessan_) {
        QLabel* cell = cells_[static_cast<size_t>(lastCell_)];
        cell->setEnabled(false);
        cell->clear();
        --lastCell_;
    } else if (lastCell_ + 1 < kCellCount) {
        ++lastCell_;
        QLabel* cell = cells_[static_cast<size_t>(lastCell_)];
        cell->setText(kYearEndCaption);
        cell->setEnabled(true);
    }
    RepaintCells();
}

void TxKikanPanel16::SetKakuteiMode(bool value) {
    if (value != kakuteiMode_) {
        kakuteiMode_ = value;
        RepaintCells();
    }
}

void TxKikanPanel16::SetKakuteiMNo(int value) {
    if (value != kakuteiMNo_) {
        kakuteiMNo_ = value;
        RepaintCells();
    }
}

QSize TxKikanPanel16::sizeHint() const {
    // Wide enough for two digits, tall enough for a kanji of the panel's font.
    const QFontMetrics metrics(font());
    const int cellWidth = std::max(14, metrics.horizontalAdvance(QStringLiteral("12")) + 6);
    const int cellHeight = std::max(16, metrics.height());
    // Example: "12" 12 pixels wide and a font 16 high give cells of 18 and a size of 16 × 18 + 8 =
    // 296 by 22.
    return {kCellCount * cellWidth + 8, cellHeight + 6};
}

// The colours go into the label's own palette, because each label fills its own background.
void TxKikanPanel16::PaintCell(int cell, const QColor& back, const QColor& text) {
    QLabel* label = cells_[static_cast<size_t>(cell)];
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, back);
    // A cell switched off on an enabled panel keeps its caption readable but visibly inactive.
    const bool inactive = isEnabled() && !label->isEnabledTo(this);
    colours.setColor(QPalette::WindowText, inactive ? kGrey : text);
    label->setPalette(colours);
}

// While kakuteiMode_ is on, cells below kakuteiMNo_ that lie outside the selection use the kakutei
// colours.
void TxKikanPanel16::PaintNormal(int cell) {
    if (kakuteiMode_ && cell < kakuteiMNo_) {
        PaintCell(cell, kakuteiBackColor_, kakuteiFontColor_);
    } else {
        PaintCell(cell, palette().color(QPalette::Button), palette().color(QPalette::WindowText));
    }
}

// Shows a drag before it is committed: the cells between the two ends, in either order, without
// touching stno_ and edno_.
void TxKikanPanel16::PaintRange(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int i = 0; i < kCellCount; ++i) {
        if (i >= low && i <= high) {
            PaintCell(i, backColor_, fontColor_);
        } else {
            PaintNormal(i);
        }
    }
}

// On a disabled panel the selection turns silver and all text turns grey, whatever the kakutei
// state.
void TxKikanPanel16::RepaintCells() {
    for (int i = 0; i < kCellCount; ++i) {
        const bool inside = i >= stno_ && i <= edno_;
        if (!isEnabled()) {
            PaintCell(i, inside ? kSilver : palette().color(QPalette::Button), kGrey);
        } else if (inside) {
            PaintCell(i, backColor_, fontColor_);
        } else {
            PaintNormal(i);
        }
    }
    update();
}

// Returns -1 outside every cell, so presses on the frame are ignored.
int TxKikanPanel16::CellAt(const QPoint& pos) const {
    for (int i = 0; i < kCellCount; ++i) {
        const QLabel* cell = cells_[static_cast<size_t>(i)];
        if (cell->geometry().contains(pos)) {
            // A switched-off cell takes no part in a selection.
            return cell->isEnabledTo(this) ? i : -1;
        }
    }
    return -1;
}

// A press starts a drag at one cell. With kikanMove_ off, moves are ignored, so the release
// commits that single cell.
void TxKikanPanel16::CellMouseDown(int cell) {
    anchor_ = movingEnd_ = cell;
    dragging_ = true;
    PaintRange(cell, cell);
}

void TxKikanPanel16::CellMouseMove(int cell) {
    movingEnd_ = cell;
    PaintRange(anchor_, movingEnd_);
}

void TxKikanPanel16::CellMouseUp() {
    dragging_ = false;
    Commit();
}

// Puts the two ends in order, so stno_ ≤ edno_; a drag from 9 back to 5 gives 5 … 9. Then
// OnMouseUp is emitted.
void TxKikanPanel16::Commit() {
    stno_ = std::min(anchor_, movingEnd_);
    edno_ = std::max(anchor_, movingEnd_);
    RepaintCells();
    emit OnMouseUp();
}

void TxKikanPanel16::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Taking the focus first lets the arrow keys continue from the clicked cell.
    setFocus(Qt::MouseFocusReason);
    const int cell = CellAt(event->position().toPoint());
    if (cell >= 0) {
        CellMouseDown(cell);
    }
}

void TxKikanPanel16::mouseMoveEvent(QMouseEvent* event) {
    if (!kikanMove_ || !dragging_) {
        return;
    }
    const int cell = CellAt(event->position().toPoint());
    // Only a change of cell repaints, not every pixel of motion.
    if (cell >= 0 && cell != movingEnd_) {
        CellMouseMove(cell);
    }
}

void TxKikanPanel16::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        CellMouseUp();
    }
}

// The moving end stays within firstPeriod_ … lastCell_, settlement cells included. Without extend
// the anchor follows, leaving a single cell; with anchor 4 and moving end 5, Shift+Right gives 4 …
// 6. No signal is sent here: keyboardPending_ defers it to Enter or to leaving the panel.
void TxKikanPanel16::MoveSelection(int step, bool extend) {
    movingEnd_ = std::clamp(movingEnd_ + step, firstPeriod_, lastCell_);
    if (!extend) {
        anchor_ = movingEnd_;
    }
    stno_ = std::min(anchor_, movingEnd_);
    edno_ = std::max(anchor_, movingEnd_);
    RepaintCells();
}

void TxKikanPanel16::keyPressEvent(QKeyEvent* event) {
    // Shift extends the range only when ranges may move; otherwise the arrows step a single cell.
    const bool extend = kikanMove_ && event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        keyboardPending_ = true;
        MoveSelection(-1, extend);
        break;
    case Qt::Key_Right:
        keyboardPending_ = true;
        MoveSelection(+1, extend);
        break;
    case Qt::Key_Up:
        focusPreviousChild();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keyboardPending_ = false;
        Commit();
        focusNextChild();
        break;
    default:
        QFrame::keyPressEvent(event);
    }
}

void TxKikanPanel16::keyReleaseEvent(QKeyEvent* event) {
    // Releasing Shift derives the range again from the anchor and moving end.
    if (event->key() == Qt::Key_Shift) {
        stno_ = std::min(anchor_, movingEnd_);
        edno_ = std::max(anchor_, movingEnd_);
        RepaintCells();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void TxKikanPanel16::SetPanelBackground(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
}

void TxKikanPanel16::focusInEvent(QFocusEvent* event) {
    SetPanelBackground(kGrey);
    QFrame::focusInEvent(event);
}

void TxKikanPanel16::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Over the sunken frame, which the cells leave free.
    QPainter painter(this);
    const int width = frameWidth();
    painter.setPen(QPen(palette().color(QPalette::Highlight), width));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so an inset of half its width keeps the whole stroke inside
    // the widget.
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void TxKikanPanel16::focusOutEvent(QFocusEvent* event) {
    SetPanelBackground(palette().color(QPalette::Button));
    // Switching to another window is not leaving the panel: focus comes back to it.
    const bool leftPanel =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // Arrow-key changes not yet confirmed are committed, emitting OnMouseUp, once focus has really
    // left.
    if (keyboardPending_ && leftPanel) {
        keyboardPending_ = false;
        Commit();
    }
    QFrame::focusOutEvent(event);
}

void TxKikanPanel16::LayoutCells() {
    // Leftover pixels go one each to the first cells. At width 242 the cells are 14 wide with 10
    // pixels left over, so cells 0 … 9 become 15 wide.
    const int cellWidth = (width() - 8) / kCellCount;
    const int cellHeight = height() - 6;
    int extra = width() - kCellCount * cellWidth - 8;
    int x = 4;
    for (QLabel* cell : cells_) {
        const int w = cellWidth + (extra > 0 ? 1 : 0);
        extra = std::max(extra - 1, 0);
        cell->setGeometry(x, 3, w, cellHeight);
        x += w;
    }
}

void TxKikanPanel16::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Snaps the width to 8 plus a multiple of 16; for example 242 becomes 232.
    const int fitted = kCellCount * ((width() - 8) / kCellCount) + 8;
    if (fitted != width()) {
        resize(fitted, height());
    }
    LayoutCells();
}

void TxKikanPanel16::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // RepaintCells gives the cells their enabled or disabled colours.
        RepaintCells();
    } else if (event->type() == QEvent::FontChange) {
        // A layout holding the panel asks again for its size.
        updateGeometry();
        resize(sizeHint());
    }
}

} // namespace zr
