#include "gui/wizard/WizardPages.h"

#include "corptax/ExportSession.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zr {
namespace {

constexpr const char* kCancelQuestion =
    "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r";
constexpr int kResultCancelled = 1;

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
    page5->BuildSummary(page3->Range(), page3->TaxMode(),
                        page4 != nullptr ? page4->Edit4a->text() : QString());
}

void WizardPages::Wizard1NextClick(bool final) {
    if (final) {
        page5->Run();
    }
}

void WizardPages::Wizard1PageChanged() {
    if (wizard_.ActivePage() == QLatin1String("page2") && page2->DataLineCount() == 0) {
        page2->btnDataSentaku->setFocus();
    }
}

void WizardPages::btnCancelClick() {
    if (Say(form_, kCancelQuestion, MessageIcon::Information, MessageButtons::YesNo) ==
        MessageAnswer::Yes) {
        form_.SetWizardResult(kResultCancelled);
        form_.CloseForm();
    }
}

} // namespace zr
