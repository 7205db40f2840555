#include "gui/wizard/WizardPages.h"

#include "corptax/HojinZeiDataExport.h"
#include "gui/controls/TxWizard.h"
#include "gui/wizard/Page1Welcome.h"
#include "gui/wizard/Page2DataChoice.h"
#include "gui/wizard/Page3Conditions.h"
#include "gui/wizard/Page4FileName.h"
#include "gui/wizard/Page5Summary.h"
#include "gui/wizard/Page9Equity.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace zr {
namespace {

constexpr const char* kCancelQuestion =
    "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r";

} // namespace

WizardPages::WizardPages(TxWizard& wizard, QAbstractButton* back, QAbstractButton* next,
                         QAbstractButton* cancel, WizardForm& form)
    : QObject(&wizard), wizard_(wizard), next_(next), form_(form) {
    page1 = new Page1Welcome(form.ExportObject(), form.HasHost());
    page2 = new Page2DataChoice(form);
    page3 = new Page3Conditions(form);
    page9 = new Page9Equity(form);
    page4 = form.HasHost() ? nullptr : new Page4FileName(form);
    page5 = new Page5Summary(form);
    wizard.AddPage(QStringLiteral("page1"), page1);
    wizard.AddPage(QStringLiteral("page2"), page2);
    wizard.AddPage(QStringLiteral("page3"), page3);
    wizard.AddPage(QStringLiteral("page9"), page9);
    if (page4 != nullptr) {
        wizard.AddPage(QStringLiteral("page4"), page4);
    }
    wizard.AddPage(QStringLiteral("page5"), page5);
    wizard.SetActivePage(QStringLiteral("page1"));
    // The pages follow the buttons in the window; Tab follows what the eye sees: the page
    // first, then the buttons from left to right.
    QWidget* window = wizard.window();
    QWidget* previous = &wizard;
    for (QWidget* widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (wizard.isAncestorOf(widget)) {
            previous = widget;
        }
    }
    for (QAbstractButton* button : {back, next, cancel}) {
        if (button != nullptr) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }

    wizard.SetNextButton(next);
    wizard.SetBackButton(back);
    page2->SetUpFollowingPages = [this](const TACCINF& info) {
        page3->SetUp(info);
        return page9->Prepare();
    };
    wizard.SetOnNextClicking([this] { return ActiveStep().AcceptNext(); });
    connect(&wizard, &TxWizard::OnNextClick, this, &WizardPages::Wizard1NextClick);
    connect(&wizard, &QStackedWidget::currentChanged, this, &WizardPages::Wizard1PageChanged);
    if (cancel != nullptr) {
        connect(cancel, &QAbstractButton::clicked, this, &WizardPages::btnCancelClick);
    }
}

WizardStep& WizardPages::ActiveStep() const {
    return *dynamic_cast<WizardStep*>(wizard_.currentWidget());
}

void WizardPages::Wizard1PageChanged() {
    // The summary states what the pages before it settled, however the user came back to them.
    if (wizard_.currentWidget() == page5) {
        page5->BuildSummary(page3->Conditions(),
                            page4 != nullptr ? page4->Edit4a->text() : QString());
    }
    FocusFirstControl();
}

void WizardPages::Wizard1NextClick(bool final) {
    // A failed run has said why; the user picks another file or folder on the file page, the
    // page before the summary, and finds every other choice as it was.
    if (final && page5->Run() == RunOutcome::Failed && page4 != nullptr) {
        wizard_.Back();
    }
}

QWidget* WizardPages::FirstControl() const {
    QWidget* first = ActiveStep().FirstControl();
    return first != nullptr ? first : next_.data();
}

void WizardPages::FocusFirstControl() {
    QWidget* first = FirstControl();
    if (first == nullptr) {
        return;
    }
    first->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) {
        edit->selectAll();
    }
}

void WizardPages::btnCancelClick() {
    if (Say(form_, kCancelQuestion, MessageIcon::Information, MessageButtons::YesNo) ==
        MessageAnswer::Yes) {
        form_.SetWizardResult(RunOutcome::Stopped);
        form_.CloseForm();
    }
}

} // namespace zr
