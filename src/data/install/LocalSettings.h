#pragma once

#include "data/install/SystemDef.h"
#include "fb/ConnectWait.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

// The accounting product's local settings file (TSystemDef::IniFile).

// Writes the default file from the current values of systemDef: the LOCAL and SERVER
// connections, the main window's place, no DATABASE or MAINFORM section. Throws on failure.
void WriteDefaultLocalSettings(const TSystemDef& systemDef, EnvKind envKind);

// Reads section LOCAL into systemDef, first writing the default file when the file or its
// LOCAL section is missing. Throws EEnvironmentError (naming appName) when that write fails.
void ReadLocalSettings(TSystemDef& systemDef, EnvKind envKind, std::string_view appName);

// One connection section: LOCAL for stand-alone work, SERVER for work through a database server.
// The account is read in upper case and its password in lower case, as the logon uses them;
// missing keys read empty.
struct ConnectionSettings {
    std::string HostName;
    std::string SysDir;
    std::string DbUser;
    std::string DbPassword;
    std::uint8_t GoGlobal = 0; // GOGLOBAL is "YES"
    // CONNECTTIMEOUT: seconds an attach waits for the server to answer.
    int ConnectTimeout = fb::kDefaultConnectTimeout;
    // DATALOCKWAIT: seconds a batch waits for a data set another run holds before it reports
    // it in use elsewhere (client/server work). A run exports one data set in seconds, a large
    // one in a few minutes.
    int HeldDataWait = kDefaultHeldDataWait;
    static constexpr int kDefaultHeldDataWait = 300;
};
// Throws when the file cannot be read.
ConnectionSettings ReadConnectionSettings(const TSystemDef& systemDef, EnvKind kind);

// Writes the connection of systemDef (server, folder, account, flags) into the section of kind.
// Throws on failure.
void WriteConnectionSettings(const TSystemDef& systemDef, EnvKind kind);

// APPLICATION/CONNECT: the connection kind the last logon used (stand-alone when it names none).
EnvKind ReadConnectKind(const TSystemDef& systemDef);
// Throws on failure.
void WriteConnectKind(const TSystemDef& systemDef, EnvKind kind);

// Points section SERVER at a server and its system database folder. Throws on failure.
void WriteServerPlace(const TSystemDef& systemDef, std::string_view hostName,
                      std::string_view sysDir);

} // namespace zr
