#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <functional>

namespace zr {

// A stack of named pages walked with a Next and a Back button. The form may refuse a Next step,
// which gives the Next button its caption back; Next on the last page reports the final step
// instead of changing the page.
class TxWizard : public QStackedWidget {
    Q_OBJECT

public:
    // Returns false to keep the wizard on its page.
    using NextClickingHandler = std::function<bool()>;

    explicit TxWizard(QWidget* parent = nullptr);

    // Appends a page under a name; a new empty page is made when none is given.
    QWidget* AddPage(const QString& name, QWidget* page = nullptr);
    void DeletePage(const QString& name);
    QWidget* Page(const QString& name) const;
    QStringList PageNames() const;
    QString ActivePage() const;
    void SetActivePage(const QString& name);

    QString NextButtonCap() const { return nextButtonCap_; }
    void SetNextButtonCap(const QString& caption) { nextButtonCap_ = caption; }
    QString NextButtonFinCap() const { return nextButtonFinCap_; }
    void SetNextButtonFinCap(const QString& caption) { nextButtonFinCap_ = caption; }
    QString BackButtonCap() const { return backButtonCap_; }
    void SetBackButtonCap(const QString& caption) { backButtonCap_ = caption; }

    QAbstractButton* NextButton() const { return nextButton_; }
    void SetNextButton(QAbstractButton* button);
    QAbstractButton* BackButton() const { return backButton_; }
    void SetBackButton(QAbstractButton* button);

    QLabel* LblHeader() const { return lblHeader_; }
    void SetLblHeader(QLabel* label);
    QLabel* LblInfo() const { return lblInfo_; }
    void SetLblInfo(QLabel* label);
    // Entry i belongs to page i.
    QStringList HeaderCaption() const { return headerCaption_; }
    void SetHeaderCaption(const QStringList& captions);
    QStringList InfoCaption() const { return infoCaption_; }
    void SetInfoCaption(const QStringList& captions);

    void SetOnNextClicking(NextClickingHandler handler) { onNextClicking_ = std::move(handler); }

public slots:
    void Next();
    void Back();

signals:
    // After a Next step; final is set when Next was pressed on the last page.
    void OnNextClick(bool final);
    void OnBackClick();

private:
    void ShowCaptions();

    QString nextButtonCap_;
    QString nextButtonFinCap_;
    QString backButtonCap_;
    QPointer<QAbstractButton> nextButton_;
    QPointer<QAbstractButton> backButton_;
    QPointer<QLabel> lblHeader_;
    QPointer<QLabel> lblInfo_;
    QStringList headerCaption_;
    QStringList infoCaption_;
    NextClickingHandler onNextClicking_;
};

} // namespace zr
