#pragma once

#include "data/install/AppInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zr {

// The values of AppInfo.ini that the shared dialogs and the database module read.
struct AppConstants {
    std::string CompanyName;
    std::string CompanyUrl;
    std::string Since;
    std::string AppName;
    std::string HomeDir;
    std::string ShareDir;
    std::string ServerDir;
    std::string ServerTempDir;
    std::string DataDefFile;
    std::string DataFile;
    std::string DataBackupFile;
    std::string DataIniFile;
    int DataListCnt = kDefaultDataListCnt;
    // DataInitFile made concrete for the initial-data kinds 11, 21, 22, 23 and 31, in that order.
    std::array<std::string, 5> InitialDataFiles;
    // Theme colours of the shared dialogs (blue-green-red byte order); the partner edition only.
    std::optional<std::array<std::uint32_t, 3>> PartnerThemeColours;
};

// True when AppInfo names the partner edition's OEM (exact case).
bool IsPartnerEdition(const TAppInfoRec& appInfo);

AppConstants CopyAppInfo(const TAppInfoRec& appInfo, bool partnerEdition);

} // namespace zr
