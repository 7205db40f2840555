/*
 * Registers the data-set selection dialog under kDataSelectionProcess. The factory asks currentDm
 * each time a process is created. It wraps a TDataSentakuBox over the module it gets, or returns
 * null when there is none, for example before the logon.
 */
#include "gui/app/WizardProcesses.h"

#include "gui/dialogs/TDataSentakuBox.h"
#include "platform/ProcessRegistry.h"

#include <memory>
#include <utility>

namespace zr {
namespace {

// The data-set selection dialog behind its registered name, over the session's database module.
class DataSelectionProcess final : public IRegisteredProcess {
public:
    explicit DataSelectionProcess(TDM& dm) : box_(dm) {}
    std::int32_t Execute(bool modal) override { return box_.Execute(modal); }
    void SetParameters(const std::vector<std::string>& lines) override {
        box_.SetParameters(lines);
    }

private:
    TDataSentakuBox box_;
};

} // namespace

void RegisterWizardProcesses(std::function<TDM*()> currentDm) {
    RegisterProcess(
        typeid(DataSelectionProcess),
        [currentDm = std::move(currentDm)]() -> std::unique_ptr<IRegisteredProcess> {
            // An empty function counts as no module, just as a null answer does.
            TDM* dm = currentDm ? currentDm() : nullptr;
            if (dm == nullptr) {
                return nullptr;
            }
            return std::make_unique<DataSelectionProcess>(*dm);
        },
        kDataSelectionProcess);
}

} // namespace zr
