#pragma once

#include "data/AppContext.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zr::cli {

// What a command on an installation does first: the application-data folder from --appdata
// (when given), then the installation read into context (throws EEnvironmentError). A database
// report that ends the application stops the work under way, which unwinds through its
// release; the command then checks DbShutdownStarted() and fails.
void LoadCommandInstallation(AppContext& context, const std::string& appData);

// The operator's password: the one given on the command line, else $ZENOMU_PASSWORD, else asked
// on the terminal without echo. Without any of them (a script) throws EExportSetupError saying
// that the password is missing, rather than letting the logon read it as a wrong one.
std::string OperatorPassword(const std::optional<std::string>& given, std::int32_t opCode);

} // namespace zr::cli
