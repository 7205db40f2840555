/*
 * Connects the wizard pages to the main form. Build creates a MainFormPages parented to the form
 * and hands it to a WizardPages built over the form's wizard and two buttons. Each remaining
 * method forwards to the form, its export session or the shared-data steps.
 */
#include "gui/app/MainFormPages.h"

#include "corptax/ExportSession.h"
#include "corptax/SharedDataSteps.h"
#include "data/shared/SharedDataUse.h"
#include "gui/app/TForm1.h"
#include "gui/controls/TxWizard.h"
#include "gui/wizard/WizardPages.h"

namespace zr {
namespace {

constexpr std::int32_t kModal = 1;

} // namespace

MainFormPages::MainFormPages(TForm1& form) : QObject(&form), form_(form) {}

void MainFormPages::Build(TForm1& form) {
    // The pages object is a QObject child of the form, so it is deleted along with the form.
    auto* pages = new MainFormPages(form);
    auto* wizard = new WizardPages(*form.Wizard1, form.Button1, form.Button2, nullptr, *pages);
    // The first page opens when the logon has closed.
    QObject::connect(&form, &TForm1::LogonDone, wizard, &WizardPages::FocusFirstControl);
}

QWidget* MainFormPages::Window() {
    return &form_;
}

AppContext& MainFormPages::Context() {
    return form_.Context();
}

ExportSession& MainFormPages::Session() {
    return form_.Session();
}

THojinZeiDataExport& MainFormPages::ExportObject() {
    return form_.Export();
}

bool MainFormPages::HasHost() const {
    // A host counts as present when the form reports a host-named file.
    return form_.HostNamedFile();
}

int MainFormPages::RunProcess(const std::string& name, const std::string& parameters) {
    // Every process is started with mode kModal.
    return form_.RunProcess(name, kModal, parameters);
}

SharedDataStep MainFormPages::ReceiveChosenData() {
    // A fresh TSharedDataUse on the session's Dm is made for each call and lives only for that
    // step.
    TSharedDataUse shared(form_.Session().Dm());
    return SharedDataSteps(form_.Session(), shared).Receive();
}

void MainFormPages::SendDataBack() {
    TSharedDataUse shared(form_.Session().Dm());
    SharedDataSteps(form_.Session(), shared).CloseAndGiveBack();
}

void MainFormPages::SetWizardResult(RunOutcome result) {
    form_.SetWizardResult(result);
}

void MainFormPages::CloseForm() {
    form_.CloseForm();
}

} // namespace zr
