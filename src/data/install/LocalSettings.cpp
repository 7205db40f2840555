/*
 * Reads and writes the accounting product's local settings file, whose APPLICATION section holds
 * the main window's place and the last connection kind, and whose LOCAL and SERVER sections each
 * describe one connection. Every function opens its own IniFile on systemDef.IniFile, so that path
 * must be set before any call. Writers finish with UpdateFile. ReadLocalSettings first makes sure
 * the file and a non-blank LOCAL section exist, writing defaults from systemDef otherwise, and
 * then loads LOCAL into systemDef. Account names are read in upper case and passwords in lower
 * case, and flags are stored as YES or NO.
 */
#include "data/install/LocalSettings.h"

#include "data/install/EnvironmentError.h"
#include "data/text/Placeholder.h"
#include "platform/AsciiCase.h"
#include "platform/IniFile.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <string>

namespace zr {
namespace {

constexpr const char* kNotConfigured =
    "アプリケーションの初期設定がおこなわれていないため\r%sを終了します。";

constexpr const char* kApplication = "APPLICATION";
constexpr const char* kConnect = "CONNECT";
constexpr const char* kLocal = "LOCAL";
constexpr const char* kServer = "SERVER";
constexpr const char* kHostName = "HOSTNAME";
constexpr const char* kGoGlobal = "GOGLOBAL";
constexpr const char* kConnectTimeout = "CONNECTTIMEOUT";
constexpr const char* kHeldDataWait = "DATALOCKWAIT";
constexpr const char* kGroup = "GROUP";
constexpr const char* kSysDir = "SYSDIR";
constexpr const char* kUser = "USER";
constexpr const char* kPassword = "PASSWORD";
constexpr const char* kYes = "YES";
constexpr const char* kNo = "NO";

// Any nonzero flag is written as YES, and reading maps YES back to 1, so a flag of 2 comes back as
// 1.
const char* YesNo(std::uint8_t flag) {
    return flag != 0 ? kYes : kNo;
}

// A LOCAL section whose lines are all blank counts as missing, so it is written again with
// defaults.
bool HasLocalSection(const IniFile& ini) {
    for (const auto& line : ini.ReadSectionValues(kLocal)) {
        if (line.find_first_not_of(" \t\r\n") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Any std::exception from the write becomes one EEnvironmentError whose %s is replaced by appName;
// the original error text is not kept.
void WriteDefaultOrFail(const TSystemDef& systemDef, EnvKind envKind, std::string_view appName) {
    try {
        WriteDefaultLocalSettings(systemDef, envKind);
    } catch (const std::exception&) {
        throw EEnvironmentError(ReplacePlaceholder(kNotConfigured, "%s", appName));
    }
}

} // namespace

void WriteDefaultLocalSettings(const TSystemDef& systemDef, EnvKind envKind) {
    IniFile ini(systemDef.IniFile);
    ini.EraseSection("DATABASE");
    ini.EraseSection("MAINFORM");

    // The main window starts at 0,0 with size 1024x738, and CONNECT 0 reads back as stand-alone in
    // ReadConnectKind.
    ini.WriteInteger(kApplication, "TOP", 0);
    ini.WriteInteger(kApplication, "LEFT", 0);
    ini.WriteInteger(kApplication, "WIDTH", 1024);
    ini.WriteInteger(kApplication, "HEIGHT", 738);
    ini.WriteInteger(kApplication, kConnect, 0);

    const bool standAlone = envKind == EnvKind::StandAlone;
    // Stand-alone work writes an empty HOSTNAME; otherwise the host is systemDef.ServerName as it
    // stands at this call.
    ini.WriteString(kLocal, kHostName, standAlone ? std::string() : systemDef.ServerName);
    ini.WriteString(kLocal, kGoGlobal, YesNo(systemDef.GoGlobal));
    ini.WriteString(kLocal, kGroup, YesNo(systemDef.GroupFlag));
    ini.WriteString(kLocal, kSysDir, systemDef.SysDir);
    ini.WriteString(kLocal, kUser, systemDef.DbUser);
    ini.WriteString(kLocal, kPassword, systemDef.DbPassword);

    // SERVER starts with no host or folder and both flags NO, but with the same account as LOCAL;
    // WriteServerPlace fills in the host and folder later.
    ini.WriteString(kServer, kHostName, "");
    ini.WriteString(kServer, kGoGlobal, kNo);
    ini.WriteString(kServer, kGroup, kNo);
    ini.WriteString(kServer, kSysDir, "");
    ini.WriteString(kServer, kUser, systemDef.DbUser);
    ini.WriteString(kServer, kPassword, systemDef.DbPassword);

    ini.UpdateFile();
}

void ReadLocalSettings(TSystemDef& systemDef, EnvKind envKind, std::string_view appName) {
    std::error_code error;
    // A filesystem error counts as a missing file here, so defaults are written, and if that write
    // fails the EEnvironmentError is thrown.
    if (!std::filesystem::exists(systemDef.IniFile, error)) {
        WriteDefaultOrFail(systemDef, envKind, appName);
    }
    IniFile ini(systemDef.IniFile);
    // This check also covers a file that exists but lacks LOCAL.
    if (!HasLocalSection(ini)) {
        WriteDefaultOrFail(systemDef, envKind, appName);
        // The file is opened again because the write went through another IniFile.
        ini = IniFile(systemDef.IniFile);
    }

    systemDef.ServerName = ini.ReadString(kLocal, kHostName);
    // Only YES, in any ASCII case, gives 1; values such as Y or 1 give 0.
    systemDef.GoGlobal = AsciiUpper(ini.ReadString(kLocal, kGoGlobal)) == kYes ? 1 : 0;
    systemDef.GroupFlag = AsciiUpper(ini.ReadString(kLocal, kGroup)) == kYes ? 1 : 0;
    // The Windows product writes this with backslashes; here the value is a native path as is.
    systemDef.SysDir = ini.ReadString(kLocal, kSysDir);
    // For example, a user of "quenda" becomes "QUENDA" and a password of "Abc" becomes "abc".
    systemDef.DbUser = AsciiUpper(ini.ReadString(kLocal, kUser));
    systemDef.DbPassword = AsciiLower(ini.ReadString(kLocal, kPassword));
}

ConnectionSettings ReadConnectionSettings(const TSystemDef& systemDef, EnvKind kind) {
    const IniFile ini(systemDef.IniFile);
    // Client/server work uses SERVER, and every other kind uses LOCAL.
    const char* section = kind == EnvKind::ClientServer ? kServer : kLocal;
    ConnectionSettings settings;
    settings.HostName = ini.ReadString(section, kHostName);
    settings.SysDir = ini.ReadString(section, kSysDir);
    settings.DbUser = AsciiUpper(ini.ReadString(section, kUser));
    settings.DbPassword = AsciiLower(ini.ReadString(section, kPassword));
    settings.GoGlobal = AsciiUpper(ini.ReadString(section, kGoGlobal)) == kYes ? 1 : 0;
    settings.ConnectTimeout = ini.ReadInteger(section, kConnectTimeout, fb::kDefaultConnectTimeout);
    // A negative DATALOCKWAIT, such as -5, becomes 0. A missing key gives 300.
    settings.HeldDataWait = std::max(
        0, ini.ReadInteger(section, kHeldDataWait, ConnectionSettings::kDefaultHeldDataWait));
    return settings;
}

void WriteConnectionSettings(const TSystemDef& systemDef, EnvKind kind) {
    IniFile ini(systemDef.IniFile);
    const char* section = kind == EnvKind::ClientServer ? kServer : kLocal;
    // Values are written exactly as systemDef holds them, and the case normalisation is applied
    // only the next time they are read.
    ini.WriteString(section, kHostName, systemDef.ServerName);
    ini.WriteString(section, kGoGlobal, YesNo(systemDef.GoGlobal));
    ini.WriteString(section, kGroup, YesNo(systemDef.GroupFlag));
    ini.WriteString(section, kSysDir, systemDef.SysDir);
    ini.WriteString(section, kUser, systemDef.DbUser);
    ini.WriteString(section, kPassword, systemDef.DbPassword);
    ini.UpdateFile();
}

EnvKind ReadConnectKind(const TSystemDef& systemDef) {
    const IniFile ini(systemDef.IniFile);
    // Any nonzero CONNECT, 2 for example, counts as client/server.
    return ini.ReadInteger(kApplication, kConnect, 0) != 0 ? EnvKind::ClientServer
                                                           : EnvKind::StandAlone;
}

void WriteConnectKind(const TSystemDef& systemDef, EnvKind kind) {
    IniFile ini(systemDef.IniFile);
    // The enum's value is written, 0 or 1, which ReadConnectKind reads back as the same kind.
    ini.WriteInteger(kApplication, kConnect, static_cast<int>(kind));
    ini.UpdateFile();
}

void WriteServerPlace(const TSystemDef& systemDef, std::string_view hostName,
                      std::string_view sysDir) {
    IniFile ini(systemDef.IniFile);
    // Only HOSTNAME and SYSDIR of SERVER change; its account and flags keep their values.
    ini.WriteString(kServer, kHostName, hostName);
    ini.WriteString(kServer, kSysDir, sysDir);
    ini.UpdateFile();
}

} // namespace zr
