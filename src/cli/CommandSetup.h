#pragma once

#include "data/AppContext.h"

#include <string>

namespace zr::cli {

// What a command on an installation does first: the application-data folder from --appdata
// (when given), a database report that ends the application ends the process with failureExit,
// the installation read into context (throws EEnvironmentError).
void LoadCommandInstallation(AppContext& context, const std::string& appData, int failureExit);

} // namespace zr::cli
