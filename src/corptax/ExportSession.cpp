#include "corptax/ExportSession.h"

#include "corptax/HojinZeiDataExport.h"
#include "corptax/PeriodRule.h"
#include "data/AppConstants.h"
#include "data/AppInfo.h"
#include "data/DataKind.h"
#include "data/EnvironmentError.h"
#include "data/LocalSettings.h"
#include "data/RuntimeEnvironment.h"
#include "platform/StopRequest.h"
#include "platform/SystemPaths.h"
#include "platform/UiPort.h"
#include "platform/Version.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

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
        throw EExportSetupError("the system database " + dm_->SysFileName() + " in " +
                                context_.SystemDef.SysDir + " could not be opened");
    }
    const TLogonTestResult result = dm_->LogonUserTest(opCode, password);
    if (const std::string refusal = LogonRefusal(result); !refusal.empty()) {
        throw EExportSetupError(refusal);
    }
    loggedOn_ = true;
    if (!dm_->fnGetSysDef()) {
        throw EExportSetupError("the operator's settings could not be read");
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
    if (kind != kCorporation && kind != kMedicalCorporation) {
        Refuse(kDataKindNotExportedMessage, "\r");
    }
    statements_->Open();
}

void CopyDataSetValues(const TACCINF& info, const std::string& dataPath,
                       TComDataExport& exportObject) {
    exportObject.DataSetPath = dataPath;
    exportObject.CompanyName = info.SHOUGOU;
    exportObject.FiscalTermNo = info.NENDO;
    exportObject.PeriodStart = info.KISHU;
    exportObject.PeriodEnd = info.KIMATU;
    exportObject.ClosingDay = info.SIME;
    exportObject.Conditions = DataSetConditions(info);
    exportObject.BooksTax = DefaultTaxPresentation(info);
    exportObject.SimplifiedTax = info.TAXKANNI;
    exportObject.TaxBusinessClass = info.TAXJIGYOU;
    exportObject.SalesTaxStacking = 0;
    exportObject.DataKind = info.DATATYPE;
    exportObject.BusinessKind = info.CODETYPE;
    exportObject.IncomeKind = 0;
    if (info.DATATYPE == kSoleProprietor) {
        exportObject.IncomeKind = info.CODETYPE == 2 ? 3 : info.CODETYPE == 4 ? 4 : 1;
    }
}

} // namespace zr
