#include "corptax/ExportSession.h"

#include "data/install/DataKind.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "platform/Version.h"

namespace zr {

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
    if (kind != kCorporation && kind != kMedicalCorporation) {
        Refuse(kDataKindNotExportedMessage, "\r");
    }
    statements_->Open();
}

} // namespace zr
