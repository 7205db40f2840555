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
#include "platform/Translation.h"
#include "platform/UiPort.h"
#include "platform/Version.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMidYearStartMessage = "期中開始のため、計算対象期間は通期に設定します。\r";
constexpr const char* kMidYearSelectionMessage =
    "期中開始のため、計算対象期間は「通期」を設定します。\r";

constexpr int kFirstHalfEnd = 7;
constexpr int kYearEnd = 15;
constexpr int kTaxExclusiveDefault = 1;

} // namespace

void LoadAppInfoInto(AppContext& context, const fs::path& exeDir) {
    const int loaded = LoadAppInfo(exeDir, context.AppInfo);
    if (loaded != kAppInfoLoaded) {
        throw EEnvironmentError(AppInfoFailureText(loaded));
    }
    context.PartnerEdition = IsPartnerEdition(context.AppInfo);
    context.Constants = CopyAppInfo(context.AppInfo, context.PartnerEdition);
}

void LoadInstallation(AppContext& context, std::string_view appName) {
    LoadAppInfoInto(context, ExecutableDir());
    SetupEnvironment(context, appName);
}

void UseDatabaseServer(AppContext& context, const std::string& host) {
    TSystemDef& def = context.SystemDef;
    const ConnectionSettings server = ReadConnectionSettings(def, EnvKind::ClientServer);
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
    fb::SetConnectTimeout(server.ConnectTimeout);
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
        const bool connected = dm_->fnAccDefConnected(context_.SystemDef.ServerName, true);
        if (connected) {
            dm_->DeleteLogonInfo();
        }
        loggedOn_ = false;
    }
    dm_->CloseSystem();
}

void ExportSession::CloseDataSet() {
    if (dataOpen_) {
        // Recording the use needs the data set itself.
        if (!dm_->IBDatabaseDAT.IsConnected()) {
            dm_->fnAccDatConnected(context_.SystemDef.ServerName, dataFolder_, false);
        }
        dm_->CloseDataSet(dataFolder_, true);
        dataOpen_ = false;
    }
}

void ExportSession::LogOn(std::int32_t opCode, const std::string& password) {
    if (const std::string refusal = LogonInputRefusal(context_, opCode); !refusal.empty()) {
        throw EExportSetupError(refusal);
    }
    if (!dm_->fnAccDefConnected(context_.SystemDef.ServerName, true)) {
        throw EExportSetupError(Tr("the system database {1} in {2} could not be opened",
                                   {dm_->SysFileName(), context_.SystemDef.SysDir}));
    }
    const TLogonTestResult result = dm_->LogonUserTest(opCode, password);
    if (const std::string refusal = LogonRefusal(result); !refusal.empty()) {
        throw EExportSetupError(refusal);
    }
    loggedOn_ = true;
    if (!dm_->fnGetSysDef()) {
        throw EExportSetupError(Tr("the operator's settings could not be read"));
    }
}

void ExportSession::Refuse(const std::string& refusal, const std::string& question) {
    CloseDataSet();
    throw EDataSetRefused(refusal, refusal + question + kChooseAnotherDataQuestion + "\r");
}

void ExportSession::OpenDataSet(const std::string& folder, const std::string& requiredVersion) {
    CloseDataSet();
    TSystemDef& def = context_.SystemDef;
    def.DataPath = folder;
    if (!dm_->fnAccDatConnected(def.ServerName, folder, true)) {
        Refuse(kDataConnectFailedMessage, "\r");
    }
    dataFolder_ = folder;
    dataOpen_ = true;
    if (!dm_->fnGetAccInfo()) {
        Refuse(kDataConnectFailedMessage, "\r");
    }
    if (!dm_->HasDataRights()) {
        Refuse(kNoDataRightsMessage, "\r");
    }
    if (!VersionAtLeast(dm_->fnGetDataBaseVer(), requiredVersion)) {
        Refuse(std::string(kDataVersionTooLowMessage) + requiredVersion + kDataVersionTooLowTail,
               "\r\r");
    }
    const int kind = context_.AccInf.DATATYPE;
    if (kind != 1 && kind != 3) {
        Refuse(kDataKindNotExportedMessage, "\r");
    }
    statements_->Open();
}

PeriodRange WholeYear(const TACCINF& info) {
    return {info.StartPeriodNo, info.EndPeriodNo};
}

PeriodRange SettlePeriodRange(const TACCINF& info, PeriodRange chosen, PeriodSettling moment) {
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
        Ui().ShowMessage(moment == PeriodSettling::OnNext ? kMidYearStartMessage
                                                          : kMidYearSelectionMessage,
                         {}, MessageIcon::Information, MessageButtons::Ok);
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
    exportObject.BooksTaxMode = DefaultTaxMode(info);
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

bool LoadEquitySettings(ExportSession& session, THojinZeiDataExport& exportObject) {
    exportObject.CreateKeisansyo();
    THojinZeiKabunusiSihonHendouKeisansyo& keisansyo = *exportObject.Keisansyo;
    TDM& dm = session.Dm();
    if (!keisansyo.LoadKamoku(dm) || !keisansyo.LoadJiyuu(dm)) {
        return false;
    }
    keisansyo.LoadSettings(WorkCopyPath(dm.SysDef()));
    keisansyo.AutoAssign();
    return true;
}

int RunPreparedExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui) {
    TDM& dm = session.Dm();
    const fs::path workCopy = WorkCopyPath(dm.SysDef());
    exportObject.CreateKeisansyo();
    exportObject.Keisansyo->SaveSettings(workCopy);

    struct ForgetDataSet {
        THojinZeiDataExport& exportObject;
        ~ForgetDataSet() { exportObject.ClearDataSet(); }
    } forget{exportObject};
    exportObject.SetDataSet(dm, session.Statements().Context(), workCopy);
    return RunExport(exportObject, ui);
}

int RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui) {
    TDM& dm = session.Dm();
    const fs::path workCopy = WorkCopyPath(dm.SysDef());
    PrepareWorkCopy(dm, workCopy);
    if (!LoadEquitySettings(session, exportObject)) {
        return kExportFailed;
    }
    int result = kExportFailed;
    try {
        result = RunPreparedExport(session, exportObject, ui);
    } catch (...) {
        StoreWorkCopy(dm, workCopy);
        throw;
    }
    StoreWorkCopy(dm, workCopy);
    return result;
}

} // namespace zr
