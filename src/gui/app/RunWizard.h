#pragma once

#include "gui/app/TForm1.h"

#include <string>
#include <vector>

namespace zr {

// The wizard from start to end, inside a QApplication: the checks against the accounting
// application and a second copy, the main form's creation and initialisation, the logon when it
// shows, the run until it closes. SIGINT, SIGTERM and SIGHUP (blocked by main) end the run
// through the same close sequence. Returns the WizardResult, which is also the exit status, or
// 128 + the signal that ended the run.
int RunWizard(const std::vector<std::string>& args, StartOptions options = DefaultStartOptions());

} // namespace zr
