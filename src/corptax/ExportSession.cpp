#include "corptax/ExportSession.h"

#include "corptax/HojinZeiDataExport.h"
#include "corptax/WorkCopy.h"
#include "data/AppConstants.h"
#include "data/AppInfo.h"
#include "data/EnvironmentError.h"
#include "data/LocalSettings.h"
#include "data/RuntimeEnvironment.h"
#include "export/ExportRun.h"
#include "platform/StopRequest.h"
#include "platform/SystemPaths.h"
#include "platform/UiPort.h"
#include "platform/Version.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMidYearStartMessage = "期中開始のため、計算対象期間は通期に設定します。\r";

constexpr int kFirstHalfEnd = 7;
constexpr int kYearEnd = 15;
constexpr int kTaxExclusiveDefault = 1;

} // namespace

void LoadInstallation(AppContext& context, std::string_view appName) {
    const int loaded = LoadAppInfo(ExecutableDir(), context.AppInfo);
    if (loaded != kAppInfoLoaded) {
        throw EEnvironmentError(AppInfoFailureText(loaded));
    }
    context.PartnerEdition = IsPartnerEdition(context.AppInfo);
    context.Constants = CopyAppInfo(context.AppInfo, context.PartnerEdition);
    SetupEnvironment(context, appName);
}

void UseDatabaseServer(AppContext& context, const std::string& host) {
    TSystemDef& def = context.SystemDef;
    const ServerSettings server = ReadServerSettings(def);
    if (!server.DbUser.empty()) {
        def.DbUser = server.DbUser;
    }
    if (!server.DbPassword.empty()) {
        def.DbPassword = server.DbPassword;
    }
    if (!server.SysDir.empty()) {
        def.SysDir = server.SysDir;
    }
    def.ServerName = host;
    def.GoGlobal = 0;
    context.EnvKind = EnvKind::ClientServer;
}

ExportSession::ExportSession(AppContext& context)
    : context_(context), dm_(std::make_unique<TDM>(context)),
      statements_(std::make_unique<TdmStatements>(*dm_)) {}

ExportSession::~ExportSession() {
    Release();
}

void ExportSession::Release() {
    // A stopped run releases what it holds like any other.
    const ReleaseSection releasing;
    CloseDataSet();
    if (loggedOn_) {
        dm_->DeleteLogonInfo();
        loggedOn_ = false;
    }
    dm_->CloseSystem();
}

void ExportSession::CloseDataSet() {
    if (dataOpen_) {
        dm_->CloseDataSet(dataFolder_, true);
        dataOpen_ = false;
    }
}

void ExportSession::LogOn(std::int32_t opCode, const std::string& password) {
    if (opCode <= kHighestInvalidOpCode) {
        throw EExportSetupError(kWrongLogonMessage);
    }
    if (!dm_->fnAccDefConnected(context_.SystemDef.ServerName, true)) {
        throw EExportSetupError("the system database " + dm_->SysFileName() + " in " +
                                context_.SystemDef.SysDir + " could not be opened");
    }
    const TLogonTestResult result = dm_->LogonUserTest(opCode, password);
    if (result.NUM == -3) {
        throw EExportSetupError(kAlreadyLoggedOnMessage);
    }
    if (result.NUM != 0 && result.NUM != 1) {
        throw EExportSetupError(kWrongLogonMessage);
    }
    loggedOn_ = true;
    if (!dm_->fnGetSysDef()) {
        throw EExportSetupError("the operator's settings could not be read");
    }
}

void ExportSession::OpenDataSet(const std::string& folder, const std::string& requiredVersion) {
    CloseDataSet();
    TSystemDef& def = context_.SystemDef;
    def.DataPath = folder;
    if (!dm_->fnAccDatConnected(def.ServerName, folder, true)) {
        throw EExportSetupError(kDataConnectFailedMessage);
    }
    dataFolder_ = folder;
    dataOpen_ = true;
    if (!dm_->fnGetAccInfo()) {
        throw EExportSetupError(kDataConnectFailedMessage);
    }
    if (!dm_->HasDataRights()) {
        throw EExportSetupError(kNoDataRightsMessage);
    }
    if (!VersionAtLeast(dm_->fnGetDataBaseVer(), requiredVersion)) {
        throw EExportSetupError(std::string(kDataVersionTooLowMessage) + requiredVersion +
                                kDataVersionTooLowTail);
    }
    const int kind = context_.AccInf.DATATYPE;
    if (kind != 1 && kind != 3) {
        throw EExportSetupError(kDataKindNotExportedMessage);
    }
    statements_->Open();
}

PeriodRange WholeYear(const TACCINF& info) {
    return {info.StartPeriodNo, info.EndPeriodNo};
}

PeriodRange SettlePeriodRange(const TACCINF& info, PeriodRange chosen) {
    const int first = info.StartPeriodNo;
    PeriodRange range{first, chosen.End};
    if (info.KAISINO == 1) {
        if (range.End <= kFirstHalfEnd) {
            range.End = kFirstHalfEnd;
        } else if (range.End <= kYearEnd) {
            range.End = kYearEnd;
        }
    } else if (info.KAISINO > 1 && (chosen.Start != first || chosen.End != kYearEnd)) {
        range.End = kYearEnd;
        Ui().ShowMessage(kMidYearStartMessage, {}, MessageIcon::Information, MessageButtons::Ok);
    }
    return range;
}

int DefaultTaxMode(const TACCINF& info) {
    return info.TAXDEFUH == kTaxExclusiveDefault ? 1 : 0;
}

void CopyDataSetValues(const TACCINF& info, const std::string& dataPath,
                       TComDataExport& exportObject) {
    exportObject.DataSetPath = dataPath;
    exportObject.CompanyName = info.SHOUGOU;
    exportObject.FiscalTermNo = info.NENDO;
    exportObject.PeriodStart = info.KISHU;
    exportObject.PeriodEnd = info.KIMATU;
    exportObject.ClosingDay = info.SIME;
    exportObject.StartPeriod = info.StartPeriodNo;
    exportObject.EndPeriod = info.EndPeriodNo;
    exportObject.LastPeriod = info.EndPeriodNo;
    exportObject.TaxMode = info.TAXDEFUH;
    exportObject.SimplifiedTax = info.TAXKANNI;
    exportObject.TaxBusinessClass = info.TAXJIGYOU;
    exportObject.SalesTaxStacking = 0;
    exportObject.DataKind = info.DATATYPE;
    exportObject.BusinessKind = info.CODETYPE;
    exportObject.IncomeKind = 0;
    if (info.DATATYPE == 2) {
        exportObject.IncomeKind = info.CODETYPE == 2 ? 3 : info.CODETYPE == 4 ? 4 : 1;
    }
}

void CommitConditions(const TACCINF& info, PeriodRange range, int taxMode,
                      TComDataExport& exportObject) {
    exportObject.StartPeriod = range.Start;
    exportObject.EndPeriod = range.End;
    exportObject.LastPeriod = info.EndPeriodNo;
    exportObject.TaxMode = taxMode != 0 ? 1 : 0;
}

int RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui) {
    TDM& dm = session.Dm();
    const fs::path workCopy = WorkCopyPath(dm.SysDef());
    PrepareWorkCopy(dm, workCopy);

    exportObject.CreateKeisansyo();
    THojinZeiKabunusiSihonHendouKeisansyo& keisansyo = *exportObject.Keisansyo;
    if (!keisansyo.LoadKamoku(dm) || !keisansyo.LoadJiyuu(dm)) {
        return kExportFailed;
    }
    keisansyo.LoadSettings(workCopy);
    keisansyo.AutoAssign();
    keisansyo.SaveSettings(workCopy);

    struct ForgetDataSet {
        THojinZeiDataExport& exportObject;
        ~ForgetDataSet() { exportObject.ClearDataSet(); }
    } forget{exportObject};
    exportObject.SetDataSet(dm, session.Statements().Context(), workCopy);
    int result = kExportFailed;
    try {
        result = RunExport(exportObject, ui);
    } catch (...) {
        StoreWorkCopy(dm, workCopy);
        throw;
    }
    StoreWorkCopy(dm, workCopy);
    return result;
}

} // namespace zr
