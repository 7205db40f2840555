/*
 * Decides whether the installation is the partner edition and copies into AppConstants the AppInfo
 * values that the shared dialogs and the database module read. On the way it makes the
 * initial-data file names concrete.
 */
#include "data/install/AppConstants.h"

#include "data/text/Placeholder.h"

namespace zr {
namespace {

constexpr const char* kPartnerOem = "VelmarcData";
constexpr std::array<int, 5> kInitialDataKinds{11, 21, 22, 23, 31};
constexpr std::array<std::uint32_t, 3> kPartnerThemeColours{15925230, 14090184, 32768};

} // namespace

bool IsPartnerEdition(const TAppInfoRec& appInfo) {
    // The comparison is exact and case-sensitive, so an OEM that differs only in case is not the
    // partner edition.
    return appInfo.Application.OEM == kPartnerOem;
}

AppConstants CopyAppInfo(const TAppInfoRec& appInfo, bool partnerEdition) {
    const auto& zaimu = appInfo.Zaimu;
    AppConstants constants;
    constants.CompanyName = appInfo.Company.Name;
    constants.CompanyUrl = appInfo.Company.URL;
    constants.Since = appInfo.Application.Since;
    constants.AppName = zaimu.AppName;
    constants.HomeDir = zaimu.HomeDir;
    constants.ShareDir = zaimu.ShareDir;
    constants.ServerDir = zaimu.ServerDir;
    constants.ServerTempDir = zaimu.ServerTempDir;
    constants.DataDefFile = zaimu.DataDefFile;
    constants.DataFile = zaimu.DataFile;
    constants.DataBackupFile = zaimu.DataBackupFile;
    constants.DataIniFile = zaimu.DataIniFile;
    constants.DataListCnt = zaimu.DataListCnt;
    // InitialDataFiles has the same five slots as kInitialDataKinds, so index i pairs them; for a
    // DataInitFile of "init%d.fdb", kind 21 gives "init21.fdb".
    for (std::size_t i = 0; i < kInitialDataKinds.size(); ++i) {
        constants.InitialDataFiles[i] =
            ReplacePlaceholder(zaimu.DataInitFile, "%d", std::to_string(kInitialDataKinds[i]));
    }
    // For any other edition the optional stays unset.
    if (partnerEdition) {
        constants.PartnerThemeColours = kPartnerThemeColours;
    }
    return constants;
}

} // namespace zr
