/*
 * Builds the common part of an export file. The constructor places its folders under the common
 * application data folder and finds the installed accounting product in a RegistryStore file. It
 * then fills the fixed identity fields and loads the last run's settings from Zenomu.ini, which
 * the destructor writes back. SetSystemNode creates the REPORT root with SYSTEM, SetBasicNode adds
 * BASIC with the company, the period and a fixed PATTERN block, and a derived class supplies DATA.
 */
#include "export/ComDataExport.h"

#include "platform/AsciiCase.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "platform/SystemPaths.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppDataSubDir = "tavrel/quendazaimu";
constexpr const char* kIniSubDir = "ini";
constexpr const char* kCaptionPrefix = "法人税のゼノム（平成21年度版 以降） from ";
constexpr const char* kTargetName = "法人税のゼノム";
constexpr const char* kTargetKind = "HJ";
constexpr const char* kGyoumuPrefix = "HJ21";
constexpr const char* kConnectedProgramVer = "9.0.0";
constexpr int kDirectStartFunctionId = 3;

// The accounting product of major version 9 carries "09" after its product code.
constexpr const char* kProductMajorVersion = "09";
constexpr const char* kProductValue = "Product";
constexpr const char* kVersionValue = "Version";

constexpr const char* kSettingsFileName = "Zenomu.ini";
constexpr const char* kSettingsSection = "HOJINZEI";
constexpr const char* kDataKey = "DATA";
constexpr const char* kCompanyKey = "KOMONSAKI";
constexpr const char* kExportFileKey = "EXPORTFILE";

} // namespace

TComDataExport::TComDataExport(int launchFunctionId, std::string exportFile,
                               const TAppInfoRec& appInfo) {
    AppDataDir = (CommonAppDataDir() / kAppDataSubDir).string();
    IniDir = (fs::path(AppDataDir) / kIniSubDir).string();
    std::error_code error;
    fs::create_directories(IniDir, error); // a missing folder only means no settings yet

    // This runs before Caption is built, so Caption carries ProgramName, which is empty when no
    // product was found.
    ReadInstalledProduct(appInfo);

    Caption = kCaptionPrefix + ProgramName;
    TargetName = kTargetName;
    TargetKind = kTargetKind;
    LaunchFunctionId = launchFunctionId;
    GyoumuPrefix = kGyoumuPrefix;
    // A direct start, where launchFunctionId is 0, writes function id 3.
    FunctionId = launchFunctionId != 0 ? launchFunctionId : kDirectStartFunctionId;
    ConnectedProgramVer = kConnectedProgramVer;
    RequiredVersion = kRequiredDataVersion;
    ExportFile = std::move(exportFile);
    // A launching application names the file itself; only a direct start remembers it.
    RemembersExportFile = launchFunctionId == 0;

    // This must follow the setting of RemembersExportFile. LoadSettings reads that flag, and a
    // launcher's exportFile would otherwise be replaced by the remembered one.
    LoadSettings();
}

TComDataExport::~TComDataExport() {
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        std::clog << "Settings not saved: " << e.what() << '\n';
    }
}

void TComDataExport::ReadInstalledProduct(const TAppInfoRec& appInfo) {
    const RegistryStore registry(fs::path(IniDir) / RegistryStore::kFileName);
    const std::string& keyPath = appInfo.Application.RegKey;
    if (!registry.KeyExists(keyPath)) {
        return;
    }
    // The newest installation is listed last.
    const std::string wanted = AsciiLower(appInfo.Zaimu.RegKey + kProductMajorVersion);
    const auto subKeys = registry.SubKeys(keyPath);
    // Searching from the end returns the last sub key that matches.
    const auto found = std::find_if(subKeys.rbegin(), subKeys.rend(), [&](const std::string& key) {
        return AsciiLower(key).find(wanted) != std::string::npos;
    });
    if (found == subKeys.rend()) {
        return;
    }
    // Registry paths are joined with a backslash.
    const std::string productKey = keyPath + "\\" + *found;
    ProgramName = registry.ReadString(productKey, kProductValue);
    ProgramVer = registry.ReadString(productKey, kVersionValue);
}

fs::path TComDataExport::SettingsFile() const {
    return fs::path(IniDir) / kSettingsFileName;
}

void TComDataExport::LoadSettings() {
    const IniFile ini(SettingsFile());
    DataFolder = ini.ReadString(kSettingsSection, kDataKey);
    CompanyName = ini.ReadString(kSettingsSection, kCompanyKey);
    // When the file is not remembered, the exportFile given to the constructor stays.
    if (RemembersExportFile) {
        ExportFile = ini.ReadString(kSettingsSection, kExportFileKey);
    }
}

void TComDataExport::SaveSettings() const {
    IniFile ini(SettingsFile());
    ini.WriteString(kSettingsSection, kDataKey, DataFolder);
    ini.WriteString(kSettingsSection, kCompanyKey, CompanyName);
    // The same flag guards the write, so a file a launcher named never replaces the remembered
    // one.
    if (RemembersExportFile) {
        ini.WriteString(kSettingsSection, kExportFileKey, ExportFile);
    }
    // Nothing reaches the file until UpdateFile runs, and a failure there throws to the caller.
    ini.UpdateFile();
}

void TComDataExport::SetSystemNode(TXmlSaveDoc& doc) const {
    // SYSTEM here and BASIC in SetBasicNode are both added with a null parent after this root
    // exists.
    doc.CreateRootNode("REPORT");
    const XmlNode system = doc.AddNode(nullptr, "SYSTEM");
    doc.AddTextNode(system, "GYOUMUPREFIX", GyoumuPrefix);
    doc.AddTextNode(system, "VERSION", std::to_string(FormatVersion));
    doc.AddTextNode(system, "FUNCTIONID", std::to_string(FunctionId));
    doc.AddTextNode(system, "CONNECTEDPROGRAMVER", ConnectedProgramVer);
    doc.AddTextNode(system, "PROGRAMNAME", ProgramName);
    doc.AddTextNode(system, "PROGRAMVER", ProgramVer);
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& doc) const {
    const XmlNode basic = doc.AddNode(nullptr, "BASIC");
    doc.AddTextNode(basic, "KOMONSAKINAME", CompanyName);
    // Both period dates are written in Date's compact form.
    doc.AddTextNode(basic, "JIGYOUNENDOFROM", PeriodStart.FormatCompact());
    doc.AddTextNode(basic, "JIGYOUNENDOTO", PeriodEnd.FormatCompact());

    // The statement layout variants the filing application is to use.
    const XmlNode pattern = doc.AddNode(basic, "PATTERN");
    const XmlNode bs = doc.AddNode(pattern, "BS");
    // The PATTERN codes are fixed values, the same for every data set.
    doc.AddTextNode(doc.AddNode(bs, "CA"), "Doubtful", "A2");
    doc.AddTextNode(doc.AddNode(bs, "PPE"), "DepImp", "B6");
    const XmlNode ioa = doc.AddNode(bs, "IOA");
    doc.AddTextNode(ioa, "Doubtful", "C2");
    doc.AddTextNode(ioa, "DepImp", "D6");
    const XmlNode pl = doc.AddNode(pattern, "PL");
    doc.AddTextNode(pl, "Sales", "E3");
    doc.AddTextNode(pl, "Cos", "F1");
    doc.AddTextNode(pl, "Sga", "G1");
}

} // namespace zr
