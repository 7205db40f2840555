#include "gui/wizard/WizardPages.h"

#include "corptax/CorpTaxRun.h"
#include "corptax/HojinZeiDataExport.h"
#include "gui/controls/TxKikanPanel16.h"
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
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    wizard.SetOnNextClicking([this] { return Wizard1NextClicking(); });
    connect(&wizard, &TxWizard::OnNextClick, this, &WizardPages::Wizard1NextClick);
    connect(&wizard, &QStackedWidget::currentChanged, this, &WizardPages::Wizard1PageChanged);
    if (cancel != nullptr) {
        connect(cancel, &QAbstractButton::clicked, this, &WizardPages::btnCancelClick);
    }
}

bool WizardPages::Wizard1NextClicking() {
    const QString page = wizard_.ActivePage();
    if (page == QLatin1String("page2")) {
        if (!page2->HasChoice()) {
            return false;
        }
        const TACCINF& info = form_.Session().AccInf();
        page3->SetUp(info);
        CopyDataSetValues(info, form_.Context().SystemDef.DataPath, form_.ExportObject());
        page3->lblKikanComment->show();
        return page9->Prepare();
    }
    if (page == QLatin1String("page3")) {
        page3->SettleOnNext();
        if (form_.HasHost()) {
            BuildSummary();
        }
        return true;
    }
    if (page == QLatin1String("page4")) {
        if (!page4->CheckOnNext(next_)) {
            return false;
        }
        BuildSummary();
        return true;
    }
    if (page == QLatin1String("page9")) {
        return page9->CheckComplete();
    }
    return true;
}

void WizardPages::BuildSummary() {
    page5->BuildSummary(page3->Conditions(), page4 != nullptr ? page4->Edit4a->text() : QString());
}

void WizardPages::Wizard1NextClick(bool final) {
    if (final) {
        page5->Run();
    }
}

void WizardPages::Wizard1PageChanged() {
    FocusFirstControl();
}

QWidget* WizardPages::FirstControl() const {
    const QString page = wizard_.ActivePage();
    if (page == QLatin1String("page2") && page2->DataLineCount() == 0) {
        return page2->btnDataSentaku;
    }
    if (page == QLatin1String("page3")) {
        return page3->xKikanPanel3a;
    }
    if (page == QLatin1String("page9") && page9->SakuseiCheck9->isEnabled()) {
        return page9->SakuseiCheck9;
    }
    if (page == QLatin1String("page4") && page4 != nullptr) {
        return page4->Edit4a;
    }
    if (page == QLatin1String("page5")) {
        return page5->Memo5b; // read first, scrolled with the keys
    }
    return next_; // a page to read: on to the next one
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
