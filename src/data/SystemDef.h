#pragma once

#include <cstdint>
#include <string>

namespace zr {

// How the databases are reached.
enum class EnvKind : std::uint8_t {
    StandAlone = 0,   // local database files through the embedded engine
    ClientServer = 1, // through the database server ServerName
};

// The installation, connection and operator record. Folder fields never end in a separator.
struct TSystemDef {
    std::int32_t GroupId = 0;
    std::string IniFile; // the accounting product's local settings file
    std::string WinUser;
    std::string SystemDir;
    std::string DocDataDir;
    std::string DataRoot;
    std::string ExeDir;
    std::string InstallDir;
    std::string PrintDir;
    std::string HelpDir;
    std::string SqlDir;
    std::string IniDir;
    std::string LogDir;
    std::string TempDir;
    std::string WorkDir; // empty when $TEMP names no existing folder
    std::string SysDir;  // folder of the system database
    std::string DataPath;
    std::string ServerName;
    std::uint8_t GoGlobal = 0;
    std::uint8_t GroupFlag = 0;
    std::string DbUser;
    std::string DbPassword; // never written to a log or shown
    std::string ComputerName;
    std::string AppDisplayName;
};

} // namespace zr
