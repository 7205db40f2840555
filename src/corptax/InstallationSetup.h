#pragma once

#include "data/install/AppContext.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zr {

// Reads AppInfo.ini in exeDir into context: the record, the partner edition and the constants
// copied from it. Throws EEnvironmentError with the text that ends the program.
void LoadAppInfoInto(AppContext& context, const std::filesystem::path& exeDir);

// Reads AppInfo.ini beside the executable into context and sets up the runtime environment
// (folders, the local settings file) for stand-alone work. appName stands for the program in
// failure texts. Throws EEnvironmentError.
void LoadInstallation(AppContext& context, std::string_view appName);

// Fills the database account and the system database folder of context.SystemDef from the
// local settings file's section SERVER, and makes the context client/server through host.
// Without a SYSDIR there the system database is taken to lie where it lies in stand-alone
// work, which is the case for a server on this machine.
void UseDatabaseServer(AppContext& context, const std::string& host);

} // namespace zr
