#include "data/install/RuntimeEnvironment.h"

#include "data/install/DbCredentials.h"
#include "data/install/LocalSettings.h"
#include "data/text/Placeholder.h"
#include "platform/SystemPaths.h"

#include <cstdlib>
#include <filesystem>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoDataFolder = "アプリケーションの初期化に失敗しました。\r%sを終了します。"
                                      "\rデータフォルダの取得に失敗しました。";
constexpr const char* kComputerNameError = "PCNAME-ERROR";
constexpr std::int32_t kStandAloneGroupId = 10000;

std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The folder $TEMP names, when it exists.
std::string ExistingTempFolder() {
    const char* temp = std::getenv("TEMP");
    std::error_code error;
    if (temp == nullptr || *temp == '\0' || !fs::is_directory(temp, error)) {
        return {};
    }
    return temp;
}

void CreateFolder(const std::string& folder) {
    // A folder that cannot be made shows up later, when the settings file cannot be written.
    std::error_code error;
    fs::create_directories(folder, error);
}

} // namespace

void SetupEnvironment(AppContext& context, std::string_view appName) {
    TSystemDef& def = context.SystemDef;
    const auto& zaimu = context.AppInfo.Zaimu;

    def.AppDisplayName.clear();
    context.SysMode = 0;

    def.WinUser = UserName();
    def.ComputerName = ComputerName();
    if (def.ComputerName.empty()) {
        def.ComputerName = kComputerNameError;
    }

    def.ExeDir = ExecutableDir().string();
    def.InstallDir = fs::path(def.ExeDir).parent_path().string();
    def.PrintDir = Join(def.InstallDir, "print");
    def.HelpDir = Join(def.InstallDir, "help");
    def.SqlDir = Join(def.InstallDir, "sql");

    const fs::path appData = CommonAppDataDir();
    if (appData.empty()) {
        throw EEnvironmentError(ReplacePlaceholder(kNoDataFolder, "%s", appName));
    }
    def.DataRoot = (appData / zaimu.HomeDir).string();

    def.IniDir = Join(def.DataRoot, "ini");
    def.LogDir = Join(def.DataRoot, "log");
    def.TempDir = Join(def.DataRoot, "temp");
    def.WorkDir = ExistingTempFolder();
    def.SystemDir = SystemDirectory().string();
    // Without a home there is no documents folder, and the program's own folder is none.
    const fs::path documents = DocumentsDir();
    def.DocDataDir = documents.empty() ? std::string() : (documents / zaimu.HomeDir).string();
    def.SysDir = Join(def.DataRoot, "data");
    def.DataPath.clear();
    def.ServerName = def.ComputerName;
    def.DbUser = kDefaultDbUser;
    def.DbPassword = kDefaultDbPassword;

    // The documents folder is the user's: nothing is made there until a file is written.
    for (const std::string* folder : {&def.IniDir, &def.LogDir, &def.TempDir}) {
        CreateFolder(*folder);
    }

    def.IniFile = Join(def.IniDir, zaimu.AppName + ".ini");
    ReadLocalSettings(def, context.EnvKind, appName);

    // Start-up is always stand-alone; the logon may switch to client/server later.
    context.EnvKind = EnvKind::StandAlone;
    def.ServerName.clear();
    def.GoGlobal = 0;
    def.GroupId = kStandAloneGroupId;
}

} // namespace zr
