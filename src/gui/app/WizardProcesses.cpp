#include "gui/app/WizardProcesses.h"

#include "platform/ProcessRegistry.h"
#include "platform/UiPort.h"

namespace zr {
namespace {

constexpr const char* kNoDataSelection = "データ選択画面はこのビルドに含まれていません。";
constexpr std::int32_t kModalCancel = 2;

// Stands behind the data-set selection's name until the dialog itself is built in: says so and
// chooses nothing, which the wizard takes as a cancelled choice.
class DataSelectionStandIn final : public IRegisteredProcess {
public:
    std::int32_t Execute(bool) override {
        Ui().ShowMessage(kNoDataSelection, {}, MessageIcon::Information, MessageButtons::Ok);
        return kModalCancel;
    }
    void SetParameters(const std::vector<std::string>&) override {}
};

} // namespace

void RegisterWizardProcesses() {
    RegisterProcess<DataSelectionStandIn>(kDataSelectionProcess);
}

} // namespace zr
