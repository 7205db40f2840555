#pragma once

#include "data/AppContext.h"

#include <string>

namespace zr::cli {

// What a command on an installation does first: the application-data folder from --appdata
// (when given), then the installation read into context (throws EEnvironmentError). A database
// report that ends the application stops the work under way, which unwinds through its
// release; the command then checks DbShutdownStarted() and fails.
void LoadCommandInstallation(AppContext& context, const std::string& appData);

} // namespace zr::cli
