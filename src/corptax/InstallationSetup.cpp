/*
 * Prepares the application context at start-up: it reads the installation record and its
 * constants, then sets up the environment, or takes the database server settings for client/server
 * work.
 */
#include "corptax/InstallationSetup.h"

#include "data/install/AppInfo.h"
#include "data/install/EnvironmentError.h"
#include "data/install/LocalSettings.h"
#include "data/install/RuntimeEnvironment.h"
#include "fb/ConnectWait.h"
#include "platform/SystemPaths.h"

namespace zr {

namespace fs = std::filesystem;

void LoadAppInfoInto(AppContext& context, const fs::path& exeDir) {
    const int loaded = LoadAppInfo(exeDir, context.AppInfo);
    // Every status other than kAppInfoLoaded ends start-up, with the text that belongs to that
    // status.
    if (loaded != kAppInfoLoaded) {
        throw EEnvironmentError(AppInfoFailureText(loaded));
    }
    // The edition is decided before the constants are copied, because the copy takes it as input.
    context.PartnerEdition = IsPartnerEdition(context.AppInfo);
    context.Constants = CopyAppInfo(context.AppInfo, context.PartnerEdition);
}

void LoadInstallation(AppContext& context, std::string_view appName) {
    LoadAppInfoInto(context, ExecutableDir());
    SetupEnvironment(context, appName);
}

void UseDatabaseServer(AppContext& context, const std::string& host) {
    TSystemDef& def = context.SystemDef;
    const ConnectionSettings server = ReadConnectionSettings(def, EnvKind::ClientServer);
    // An empty value in SERVER keeps what SystemDef already held.
    if (!server.DbUser.empty()) {
        def.DbUser = server.DbUser;
    }
    if (!server.DbPassword.empty()) {
        def.DbPassword = server.DbPassword;
    }
    if (!server.SysDir.empty()) {
        def.SysDir = server.SysDir;
    }
    def.ServerName = host;
    def.GoGlobal = 0;
    // The timeout read from SERVER applies to database connections made after this call.
    fb::SetConnectTimeout(server.ConnectTimeout);
    context.EnvKind = EnvKind::ClientServer;
}

} // namespace zr
