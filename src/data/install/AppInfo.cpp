/*
 * Loads AppInfo.ini from the program's folder into TAppInfoRec and turns the load result into the
 * message shown before a forced end. LoadAppInfo first checks that the file exists and that the
 * Application section has a non-empty OEM. Only then does it fill the Application, Company and
 * Zaimu sections. AppInfoFailureText maps each failure result to its text, and a success to an
 * empty string.
 */
#include "data/install/AppInfo.h"

#include "platform/IniFile.h"

#include <exception>
#include <system_error>

namespace zr {
namespace {

constexpr const char* kMissingText =
    "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r"
    "アプリケーションを強制終了します。";
constexpr const char* kNoOemText =
    "アプリケーションの設定ファイル(AppInfo.ini)の値を参照できませんでした。\r"
    "アプリケーションを強制終了します。";
constexpr const char* kUnreadableText =
    "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\r"
    "アプリケーションを強制終了します。";

constexpr const char* kApplication = "Application";
constexpr const char* kCompany = "Company";
constexpr const char* kZaimu = "Zaimu";

// Reads every Application key except OEM, which LoadAppInfo reads and checks first; the three
// version differences fall back to 0.
void ReadApplication(const IniFile& ini, TAppInfoRec::ApplicationSection& s) {
    s.Since = ini.ReadString(kApplication, "Since");
    s.RegKey = ini.ReadString(kApplication, "RegKey");
    s.VerMajorDiff = ini.ReadInteger(kApplication, "VerMajorDiff", 0);
    s.VerMinorDiff = ini.ReadInteger(kApplication, "VerMinorDiff", 0);
    s.VerRevDiff = ini.ReadInteger(kApplication, "VerRevDiff", 0);
    s.VerTest = ini.ReadString(kApplication, "VerTest");
}

void ReadCompany(const IniFile& ini, TAppInfoRec::CompanySection& s) {
    s.Name = ini.ReadString(kCompany, "Name");
    s.ZipCode = ini.ReadString(kCompany, "ZipCode");
    s.Addr = ini.ReadString(kCompany, "Addr");
    s.TEL = ini.ReadString(kCompany, "TEL");
    s.FAX = ini.ReadString(kCompany, "FAX");
    s.Mail = ini.ReadString(kCompany, "Mail");
    s.URL = ini.ReadString(kCompany, "URL");
}

void ReadZaimu(const IniFile& ini, TAppInfoRec::ZaimuSection& s) {
    s.AppName = ini.ReadString(kZaimu, "AppName");
    s.AppTitle = ini.ReadString(kZaimu, "AppTitle");
    s.AppTitle_CL = ini.ReadString(kZaimu, "AppTitle_CL");
    s.RegKey = ini.ReadString(kZaimu, "RegKey");
    s.HomeDir = ini.ReadString(kZaimu, "HomeDir");
    s.ShareDir = ini.ReadString(kZaimu, "ShareDir");
    s.ServerDir = ini.ReadString(kZaimu, "ServerDir");
    s.ServerTempDir = ini.ReadString(kZaimu, "ServerTempDir");
    s.DataDefFile = ini.ReadString(kZaimu, "DataDefFile");
    s.DataFile = ini.ReadString(kZaimu, "DataFile");
    s.DataBackupFile = ini.ReadString(kZaimu, "DataBackupFile");
    s.DataInitFile = ini.ReadString(kZaimu, "DataInitFile");
    s.DataIniFile = ini.ReadString(kZaimu, "DataIniFile");
    // DataListCnt falls back to the same default that AppConstants starts from.
    s.DataListCnt = ini.ReadInteger(kZaimu, "DataListCnt", kDefaultDataListCnt);
}

} // namespace

int LoadAppInfo(const std::filesystem::path& exeDir, TAppInfoRec& record) {
    const std::filesystem::path file = exeDir / kAppInfoFileName;
    std::error_code error;
    // The error_code overload stops a folder that cannot be examined from throwing; such a file
    // counts as missing.
    if (!std::filesystem::exists(file, error)) {
        return kAppInfoMissing;
    }
    try {
        // Any exception, including one thrown part-way through the sections, gives
        // kAppInfoUnreadable, and record may then be only partly filled.
        const IniFile ini(file);
        record.Application.OEM = ini.ReadString(kApplication, "OEM");
        // An empty OEM returns before the other sections are read, so they keep whatever values
        // record already held.
        if (record.Application.OEM.empty()) {
            return kAppInfoNoOem;
        }
        ReadApplication(ini, record.Application);
        ReadCompany(ini, record.Company);
        ReadZaimu(ini, record.Zaimu);
        return kAppInfoLoaded;
    } catch (const std::exception&) {
        return kAppInfoUnreadable;
    }
}

std::string AppInfoFailureText(int loadResult) {
    // Any result at or above kAppInfoLoaded counts as success; below it the missing and no-OEM
    // cases get their own texts, and every other value gets the unreadable text.
    if (loadResult >= kAppInfoLoaded) {
        return {};
    }
    if (loadResult == kAppInfoMissing) {
        return kMissingText;
    }
    return loadResult == kAppInfoNoOem ? kNoOemText : kUnreadableText;
}

} // namespace zr
