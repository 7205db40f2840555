#pragma once

#include <functional>

namespace zr {

class TDM;

// The name under which the wizard starts the data-set selection dialog.
inline constexpr const char* kDataSelectionProcess = "VqDataSenkaku";

// Registers the forms the wizard starts by name. currentDm answers the database module of the
// logged-on session when a form is started (null before the logon: nothing is started then).
void RegisterWizardProcesses(std::function<TDM*()> currentDm);

} // namespace zr
