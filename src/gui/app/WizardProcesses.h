#pragma once

namespace zr {

// The name under which the wizard starts the data-set selection dialog.
inline constexpr const char* kDataSelectionProcess = "VqDataSenkaku";

// Registers the forms the wizard starts by name. Runs before the main form exists.
void RegisterWizardProcesses();

} // namespace zr
