/*
 * Holds the database connection of one export run: logging on, opening one data set at a time, and
 * releasing everything. dataOpen_ and loggedOn_ record what is held, so Release, which the
 * destructor also runs, undoes only that. Each release step reports its own failure, and the next
 * step still runs.
 */
#include "corptax/ExportSession.h"

#include "data/install/DataKind.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "platform/UiPort.h"
#include "platform/Version.h"

namespace zr {

ExportSession::ExportSession(AppContext& context)
    : context_(context), dm_(std::make_unique<TDM>(context)),
      statements_(std::make_unique<TdmStatements>(*dm_)) {}

namespace {

// Runs one step of a release: a failure is shown and the next step runs all the same.
template <typename Step> bool RunReleaseStep(Step step) {
    // Only std::exception is caught here; any other exception leaves Release at once.
    try {
        step();
        return true;
    } catch (const std::exception& failure) {
        ReportReleaseFailure(failure);
        return false;
    }
}

} // namespace

void ReportReleaseFailure(const std::exception& failure) noexcept {
    // Declared noexcept, so a failure to show the message is swallowed rather than ending the
    // program.
    try {
        Ui().ShowMessageWithDetail(Tr("What the run held could not all be released."),
                                   failure.what(), {}, MessageIcon::Error, MessageButtons::Ok);
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

ExportSession::~ExportSession() {
    try {
        Release();
    } catch (...) {
        // Every step has reported its own failure.
    }
}

bool ExportSession::Release() {
    // A stopped run releases what it holds like any other.
    const ReleaseSection releasing;
    // The order is data set, then logon info, then system. Each later step is written
    // RunReleaseStep(...) && released, so the step runs before the earlier result is checked.
    // Reversing the operands would skip the step after a failure.
    bool released = RunReleaseStep([&] { CloseDataSet(); });
    if (loggedOn_) {
        // Cleared before the step so that a second Release does not try again.
        loggedOn_ = false;
        released = RunReleaseStep([&] {
                       if (dm_->fnAccDefConnected(context_.SystemDef.ServerName, true)) {
                           dm_->DeleteLogonInfo();
                       }
                   }) &&
                   released;
    }
    return RunReleaseStep([&] { dm_->CloseSystem(); }) && released;
}

void ExportSession::CloseDataSet() {
    if (!dataOpen_) {
        return;
    }
    // Once tried, the closing is not tried again on another data set's turn.
    dataOpen_ = false;
    try {
        // Recording the use needs the data set itself.
        if (!dm_->IBDatabaseDAT.IsConnected()) {
            dm_->fnAccDatConnected(context_.SystemDef.ServerName, dataFolder_, false);
        }
        dm_->CloseDataSet(dataFolder_, true);
    } catch (const EStopRequested&) {
        throw;
    } catch (const std::exception& failure) {
        throw EReleaseFailed(
            Tr("the data set in {1} could not be closed: {2}", {dataFolder_, failure.what()}));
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
    // Set before the operator's settings are read, so a failure there still leaves the logon info
    // to be deleted on release.
    loggedOn_ = true;
    if (!dm_->fnGetSysDef()) {
        throw EExportSetupError(Tr("the operator's settings could not be read"));
    }
}

void ExportSession::Refuse(const std::string& refusal, const std::string& question) {
    CloseDataSet();
    // Closes the data set first, so a refused one is not left open. The question text separates
    // the refusal from the prompt to choose another data set.
    throw EDataSetRefused(refusal, refusal + question + kChooseAnotherDataQuestion + "\r");
}

void ExportSession::OpenDataSet(const std::string& folder, const std::string& requiredVersion) {
    CloseDataSet();
    TSystemDef& def = context_.SystemDef;
    def.DataPath = folder;
    bool connected = false;
    try {
        connected = dm_->fnAccDatConnected(def.ServerName, folder, true);
    } catch (const EDataInfoNameRefused& refusal) {
        Refuse(refusal.what(), "\r");
    }
    if (!connected) {
        Refuse(kDataConnectFailedMessage, "\r");
    }
    // Before this point dataOpen_ is false, so a refusal has nothing to close. From here on, every
    // refusal closes this data set.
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
    // The statements are opened only after every check has passed.
    statements_->Open();
}

} // namespace zr
