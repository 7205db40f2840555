#pragma once

#include "data/install/AppContext.h"
#include "data/install/EnvironmentError.h"

#include <string_view>

namespace zr {

// Fills context.SystemDef from the user's and the machine's folders and the accounting
// product's local settings file (written with defaults when it is missing), creates the
// working folders and leaves the context stand-alone. Needs context.AppInfo loaded.
// appName stands for the application in the failure texts. Throws EEnvironmentError.
void SetupEnvironment(AppContext& context, std::string_view appName);

} // namespace zr
