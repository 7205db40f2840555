#include "gui/app/MainFormPages.h"

#include "corptax/ExportSession.h"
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
    return form_.HostNamedFile();
}

int MainFormPages::RunProcess(const std::string& name, const std::string& parameters) {
    return form_.RunProcess(name, kModal, parameters);
}

SharedDataStep MainFormPages::ReceiveChosenData() {
    TDM& dm = form_.Session().Dm();
    TSharedDataUse shared(dm);
    TSharePath path;
    std::string& dataPath = form_.Context().SystemDef.DataPath;
    if (!shared.ConvertPath(dataPath, path)) {
        return SharedDataStep::PathNotConverted;
    }
    std::string saved = dataPath;
    if (shared.PrepareForUse(saved) != kShareDone) {
        // The selection starts again from the data set's local working folder.
        dataPath = saved;
        return SharedDataStep::NotReceived;
    }
    return SharedDataStep::Ready;
}

void MainFormPages::SendDataBack() {
    TSharedDataUse(form_.Session().Dm()).GiveBack();
}

void MainFormPages::SetWizardResult(RunOutcome result) {
    form_.SetWizardResult(result);
}

void MainFormPages::CloseForm() {
    form_.CloseForm();
}

} // namespace zr
