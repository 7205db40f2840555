#pragma once

#include <filesystem>
#include <string>

namespace zr {

// Number of data sets the data list shows when AppInfo.ini does not say.
inline constexpr int kDefaultDataListCnt = 120;

// The installation constants of AppInfo.ini beside the executable, one field per key.
struct TAppInfoRec {
    struct ApplicationSection {
        std::string OEM;
        std::string Since;
        std::string RegKey; // base registry key of the installation
        int VerMajorDiff = 0;
        int VerMinorDiff = 0;
        int VerRevDiff = 0;
        std::string VerTest;
    };
    struct CompanySection {
        std::string Name;
        std::string ZipCode;
        std::string Addr;
        std::string TEL;
        std::string FAX;
        std::string Mail;
        std::string URL;
    };
    struct ZaimuSection {
        std::string AppName; // stem of the local settings file
        std::string AppTitle;
        std::string AppTitle_CL;
        std::string RegKey; // stem of the accounting product's registry subkey
        std::string HomeDir;
        std::string ShareDir;
        std::string ServerDir;
        std::string ServerTempDir;
        std::string DataDefFile;
        std::string DataFile;
        std::string DataBackupFile;
        std::string DataInitFile; // pattern with one %d
        std::string DataIniFile;
        int DataListCnt = kDefaultDataListCnt;
    };

    ApplicationSection Application;
    CompanySection Company;
    ZaimuSection Zaimu;
};

// Results of LoadAppInfo.
inline constexpr int kAppInfoLoaded = 1;
inline constexpr int kAppInfoMissing = 0;
inline constexpr int kAppInfoNoOem = -1;
inline constexpr int kAppInfoUnreadable = -10;

inline constexpr const char* kAppInfoFileName = "AppInfo.ini";

// Reads AppInfo.ini from exeDir into record: 1 read, 0 no such file, -1 OEM empty (reading
// stops there), -10 the file could not be read.
int LoadAppInfo(const std::filesystem::path& exeDir, TAppInfoRec& record);

// The error text that ends the program for a LoadAppInfo result; "" for a loaded file.
std::string AppInfoFailureText(int loadResult);

} // namespace zr
