#pragma once

#include "data/install/AppInfo.h"
#include "export/RunConditions.h"
#include "export/XmlSaveDoc.h"
#include "platform/Date.h"

#include <filesystem>
#include <string>

namespace zr {

// The lowest accounting product and data version the export accepts.
inline constexpr const char* kRequiredDataVersion = "9.0.0";

// What the intermediate file needs besides the statements: the identity of the filing
// application, the versions, the settings of the last run, the selected data and the wizard's
// choices. Writes REPORT with SYSTEM and BASIC; a derived class writes DATA.
class TComDataExport {
public:
    // launchFunctionId and exportFile come from the command line (0 and "" when started
    // directly). The installed accounting product is looked up in the registry below the key
    // AppInfo [Application] RegKey under its product code AppInfo [Zaimu] RegKey. Loads the
    // settings of the last run.
    TComDataExport(int launchFunctionId, std::string exportFile, const TAppInfoRec& appInfo);
    // Saves the settings; a failure there is only logged.
    virtual ~TComDataExport();
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    // The settings file IniDir/"Zenomu.ini". SaveSettings throws when it cannot be written.
    void LoadSettings();
    void SaveSettings() const;

    void SetSystemNode(TXmlSaveDoc& doc) const; // REPORT and SYSTEM
    void SetBasicNode(TXmlSaveDoc& doc) const;  // BASIC
    virtual void SetDataNode(TXmlSaveDoc& doc) = 0;

    std::filesystem::path SettingsFile() const;

    std::string AppDataDir;
    std::string IniDir;
    std::string Caption;
    std::string TargetName;
    std::string TargetKind;
    int LaunchFunctionId = 0;
    std::string GyoumuPrefix;
    int FormatVersion = 1;
    int FunctionId = 0;
    std::string ConnectedProgramVer;
    std::string ProgramName; // the installed accounting product, "" when not found
    std::string ProgramVer;
    std::string RequiredVersion; // lowest accounting product and data version accepted
    std::string CompanyName;
    int FiscalTermNo = 0;
    Date PeriodStart;
    Date PeriodEnd;
    int ClosingDay = 99;
    std::string DataSetPath;
    std::string DataFolder;
    RunConditions Conditions;
    TaxPresentation BooksTax = TaxPresentation::Included; // how the data set keeps its books
    int SimplifiedTax = 0;
    int TaxBusinessClass = 0;
    int IncomeKind = 0;
    int SalesTaxStacking = 0;
    int TaxOption = 0;
    int DataKind = 0; // a zr::DataKind
    int BusinessKind = 0;
    std::string ExportFile;
    // Whether ExportFile is the wizard's remembered file: read at construction and written
    // back with the settings. Not when a launching application names the file, nor for a run
    // that writes files of its own naming (a batch), which must not change what the wizard
    // offers next.
    bool RemembersExportFile = true;
    int SelectionKind = 1;

private:
    void ReadInstalledProduct(const TAppInfoRec& appInfo);
};

} // namespace zr
