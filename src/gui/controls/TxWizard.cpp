/*
 * Keeps named pages in a stacked widget and steps through them with outside next and back buttons,
 * whose captions and visibility it manages. Pages are found by object name. The header and info
 * labels show the caption at the current page's index. Next asks onNextClicking_ before moving and
 * emits OnNextClick, with true when the step was taken from the last page; Back moves one page
 * down and emits OnBackClick.
 */
#include "gui/controls/TxWizard.h"

#include <QAbstractButton>
#include <QLabel>

namespace zr {
namespace {

// An index without a caption leaves the label's earlier text.
void ShowEntry(QLabel* label, const QStringList& captions, int page) {
    if (label != nullptr && page >= 0 && page < captions.size()) {
        label->setText(captions.at(page));
    }
}

} // namespace

TxWizard::TxWizard(QWidget* parent)
    : QStackedWidget(parent), nextButtonCap_(QStringLiteral("次へ(&N) >")),
      nextButtonFinCap_(QStringLiteral("完了(&F)")), backButtonCap_(QStringLiteral("< 戻る(&B)")) {}

// A null page becomes an empty widget. Names are not checked for duplicates, and lookups return
// the first page with the name.
QWidget* TxWizard::AddPage(const QString& name, QWidget* page) {
    if (page == nullptr) {
        page = new QWidget;
    }
    page->setObjectName(name);
    addWidget(page);
    return page;
}

// The page is destroyed, not only taken out of the stack.
void TxWizard::DeletePage(const QString& name) {
    if (QWidget* page = Page(name)) {
        removeWidget(page);
        delete page;
    }
}

QWidget* TxWizard::Page(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == name) {
            return widget(i);
        }
    }
    return nullptr;
}

QStringList TxWizard::PageNames() const {
    QStringList names;
    for (int i = 0; i < count(); ++i) {
        names.append(widget(i)->objectName());
    }
    return names;
}

QString TxWizard::ActivePage() const {
    return currentWidget() != nullptr ? currentWidget()->objectName() : QString();
}

void TxWizard::SetActivePage(const QString& name) {
    if (QWidget* page = Page(name)) {
        setCurrentWidget(page);
    }
}

// All connections from the earlier button to the wizard are dropped, so a replaced button no
// longer steps it. With a single page the button shows the finish caption at once.
void TxWizard::SetNextButton(QAbstractButton* button) {
    if (nextButton_ != nullptr) {
        disconnect(nextButton_, nullptr, this, nullptr);
    }
    nextButton_ = button;
    if (button != nullptr) {
        connect(button, &QAbstractButton::clicked, this, &TxWizard::Next);
        button->setText(count() == 1 ? nextButtonFinCap_ : nextButtonCap_);
    }
}

// The back button starts hidden and is shown by the first Next that changes the page.
void TxWizard::SetBackButton(QAbstractButton* button) {
    if (backButton_ != nullptr) {
        disconnect(backButton_, nullptr, this, nullptr);
    }
    backButton_ = button;
    if (button != nullptr) {
        connect(button, &QAbstractButton::clicked, this, &TxWizard::Back);
        button->hide();
        button->setText(backButtonCap_);
    }
}

void TxWizard::SetLblHeader(QLabel* label) {
    lblHeader_ = label;
    ShowEntry(lblHeader_, headerCaption_, currentIndex());
}

void TxWizard::SetLblInfo(QLabel* label) {
    lblInfo_ = label;
    ShowEntry(lblInfo_, infoCaption_, currentIndex());
}

void TxWizard::SetHeaderCaption(const QStringList& captions) {
    headerCaption_ = captions;
    ShowEntry(lblHeader_, headerCaption_, currentIndex());
}

void TxWizard::SetInfoCaption(const QStringList& captions) {
    infoCaption_ = captions;
    ShowEntry(lblInfo_, infoCaption_, currentIndex());
}

void TxWizard::ShowCaptions() {
    ShowEntry(lblHeader_, headerCaption_, currentIndex());
    ShowEntry(lblInfo_, infoCaption_, currentIndex());
}

void TxWizard::Next() {
    // Taken before onNextClicking_ runs; a refused step restores the caption from this value.
    const bool wasLast = count() == currentIndex() + 1;
    if (onNextClicking_ && !onNextClicking_()) {
        // A refused step leaves the page as it was, its caption too.
        if (nextButton_ != nullptr) {
            nextButton_->setText(wasLast ? nextButtonFinCap_ : nextButtonCap_);
        }
        return;
    }
    bool final = false;
    // Stepping from the last page changes no page; final tells listeners the wizard is finishing.
    if (count() == 1 || wasLast) {
        final = true;
    } else {
        setCurrentIndex(currentIndex() + 1);
        ShowCaptions();
        if (backButton_ != nullptr) {
            backButton_->show();
        }
    }
    // Arriving on the last page switches the caption to the finish text.
    if (nextButton_ != nullptr && count() == currentIndex() + 1) {
        nextButton_->setText(nextButtonFinCap_);
    }
    emit OnNextClick(final);
}

void TxWizard::Back() {
    // On the first page only the back button is hidden, and OnBackClick is still emitted.
    if (count() == 1 || currentIndex() == 0) {
        if (backButton_ != nullptr) {
            backButton_->hide();
        }
    } else {
        setCurrentIndex(currentIndex() - 1);
        ShowCaptions();
        // Going back from the last page restores the plain next caption.
        if (nextButton_ != nullptr) {
            nextButton_->setText(nextButtonCap_);
        }
        if (currentIndex() == 0 && backButton_ != nullptr) {
            backButton_->hide();
        }
    }
    emit OnBackClick();
}

} // namespace zr
