/*
 * Steps shared by the commands that work on one data set: logging on with the host data check,
 * resolving the named folder to a local path, settling periods and tax, and holding, receiving and
 * opening the data set. DataSetHeldForRun holds the data set against other runs in client/server,
 * and DataSetInUse receives it from the shared server on a stand-alone machine before opening it.
 * The hold is taken first and released last, when it closes the data set. ExportDataSet runs the
 * export inside a DataSetInUse and gives the data set back explicitly only when the export returns
 * normally.
 */
#include "cli/DataSetExport.h"

#include "corptax/CorpTaxRun.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "corptax/PeriodRule.h"
#include "corptax/SharedDataSteps.h"
#include "corptax/WorkCopy.h"
#include "data/database/DataValidation.h"
#include "data/install/LocalSettings.h"
#include "data/selection/DataSentakuListCtl.h"
#include "data/shared/SharedDataUse.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "platform/UiPort.h"
#include "review/TargetOwner.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace zr::cli {
namespace {

// How often a data set another run holds is tried again while the run waits for it.
constexpr auto kHeldDataPoll = std::chrono::milliseconds(250);

} // namespace

// The hook captures dm by reference, so dm must outlive every check that runs through it.
void UseHostDataCheck(TDM& dm) {
    dm.DataCheckHook = [&dm](const std::string& server, const std::string& checked, bool quiet) {
        return HostDataCheck(dm, server, checked, quiet);
    };
}

// The hook is installed only after a successful LogOn; a throwing LogOn leaves the DM without it.
void LogOnForExport(ExportSession& session, std::int32_t opCode, const std::string& password) {
    session.LogOn(opCode, password);
    UseHostDataCheck(session.Dm());
}

// The first list entry that matches wins: a network entry whose PASNAME equals the folder yields
// its LocalPath, and an entry already naming the folder locally keeps it. Paths are compared as
// written, not resolved on disk. If the list cannot be read or nothing matches, the folder is
// returned as given, except that on this machine a missing folder throws.
std::string LocalFolderOf(TDataSentakuListCtl& list, const std::string& folder, bool onThisMachine) {
    const std::filesystem::path named(folder);
    if (list.Execute()) {
        for (const TDataSentakuRec& entry : list.Items()) {
            if (entry.NETDRIVE == 1 && std::filesystem::path(entry.PASNAME) == named) {
                return entry.LocalPath;
            }
            if (std::filesystem::path(entry.LocalPath) == named) {
                return folder;
            }
        }
    }
    std::error_code error;
    if (onThisMachine && !std::filesystem::is_directory(named, error)) {
        throw EExportSetupError(
            Tr("there is no data set in {1}: the folder does not exist. The data sets and their "
               "folders are listed by: zenomu-rendo-cli list",
               {folder}));
    }
    return folder;
}

// Each choice left unset falls back to the data set's own. Example: only --from 3 gives periods 3
// to the year's last, with the data set's default tax presentation.
RunConditions ChosenConditions(const TACCINF& info, const ExportChoices& choices) {
    const PeriodSpan year = WholeYear(info);
    return SettleConditions(info,
                            {choices.from.value_or(year.Start), choices.to.value_or(year.End)},
                            choices.tax.value_or(DefaultTaxPresentation(info)));
}

// Seconds to wait for a held data set: 0 (no wait) unless client/server, and the settings' default
// when the connection settings cannot be read.
int HeldDataWait(const AppContext& context) {
    if (context.EnvKind != EnvKind::ClientServer) {
        return 0;
    }
    try {
        return ReadConnectionSettings(context.SystemDef, EnvKind::ClientServer).HeldDataWait;
    } catch (const std::exception&) {
        return ConnectionSettings::kDefaultHeldDataWait;
    }
}

std::string HeldByText(std::int32_t holder) {
    return Tr("held by operator {1} in another run or program", {std::to_string(holder)});
}

// Returns false without a word when the wait is 0. Otherwise it tells the wait once, then retries
// every 250 ms until the deadline; 5 seconds gives about 20 tries. A stop request ends the wait
// early with false.
bool WaitForHold(DataLockHold& hold, int waitSeconds,
                 const std::function<void(const std::string&)>& tell) {
    if (waitSeconds <= 0) {
        return false;
    }
    tell(Tr("held by operator {1} in another run or program; waiting up to {2} seconds",
            {std::to_string(hold.Holder()), std::to_string(waitSeconds)}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (std::chrono::steady_clock::now() < deadline && !StopRequested()) {
        std::this_thread::sleep_for(kHeldDataPoll);
        if (hold.Take()) {
            return true;
        }
    }
    return false;
}

// Takes no hold outside client/server or when the list has no entry for the folder, so the
// destructor then does nothing.
DataSetHeldForRun::DataSetHeldForRun(ExportSession& session, TSharedDataUse& shared,
                                     const std::string& folder)
    : session_(session) {
    const AppContext& context = session.Dm().Context();
    TDataSentakuRec entry;
    if (context.EnvKind != EnvKind::ClientServer ||
        !shared.List().FillEntryForFolder(folder, entry)) {
        return;
    }
    DataLockHold& hold = hold_.emplace(shared.List(), entry);
    if (hold.Take() || WaitForHold(hold, HeldDataWait(context),
                                   [](const std::string& line) { std::cerr << line << '\n'; })) {
        return;
    }
    // When the wait ended because of a stop, the stop is reported rather than the data set being
    // in use.
    ThrowIfStopRequested();
    throw EExportSetupError(std::string(Tr("in use elsewhere")) + ": " + HeldByText(hold.Holder()));
}

// Closes the data set only if a hold was taken, and swallows failures because an exception leaving
// a destructor during unwinding would end the program.
DataSetHeldForRun::~DataSetHeldForRun() {
    if (!hold_) {
        return;
    }
    try {
        // Nobody else opens it before this run has let go of it.
        session_.CloseDataSet();
    } catch (const std::exception& failure) {
        ReportReleaseFailure(failure);
    } catch (...) {
        // Nothing more can be told of it here.
    }
}

DataSetInUse::DataSetInUse(ExportSession& session, TSharedDataUse& shared,
                           const std::string& dataPath, const std::string& requiredVersion) {
    AppContext& context = session.Dm().Context();
    // Chosen as the selection dialog chooses: what was found of the data set before (damaged,
    // so never sent back) does not hold for this one.
    context.SystemDef.DataPath = dataPath;
    // Clears the damaged mark from any data set examined earlier, so this one is not wrongly kept
    // from being sent back.
    context.SystemDef.DataBroken = 0;
    if (context.EnvKind == EnvKind::StandAlone) {
        context.SystemDef.ShareAutoKeep = 1;
        // Whatever the receive took goes back however the run ends from here, stopped too.
        giveBack_.emplace(session, shared, [] {
            std::cerr << Tr("export: the data set stays held here; it was not sent back to "
                            "the shared server")
                      << '\n';
        });
        // Anything but Ready fails the run before the data set is opened; a stop takes precedence
        // as the reported error.
        if (giveBack_->Receive() != SharedDataStep::Ready) {
            ThrowIfStopRequested();
            throw EExportSetupError(
                Tr("the data set could not be received from the shared server"));
        }
    }
    // Opened only after a stand-alone receive succeeded, with the version the caller requires.
    session.OpenDataSet(dataPath, requiredVersion);
}

DataSetInUse::~DataSetInUse() = default;

void DataSetInUse::GiveBack() {
    if (giveBack_) {
        giveBack_->GiveBack();
    }
}

RunOutcome ExportDataSet(ExportSession& session, TSharedDataUse& shared,
                         const std::string& dataPath, const ExportChoices& choices,
                         THojinZeiDataExport& exportObject, ExistingFile existing,
                         const std::function<void()>& whileOpen) {
    DataSetInUse inUse(session, shared, dataPath, exportObject.RequiredVersion);
    const TACCINF& info = session.AccInf();
    CopyDataSetValues(info, dataPath, exportObject);
    // The target's owner is checked before the work copy or anything else is made, so a refusal
    // leaves no trace.
    if (existing == ExistingFile::KeepOthersUnlessForced) {
        const review::TargetOwner owner =
            review::ReadTargetOwner(exportObject.ExportFile, exportObject.CompanyName,
                                    exportObject.PeriodStart, exportObject.PeriodEnd);
        if (owner.NeedsConsent()) {
            throw EExportSetupError(review::ReplaceRefusal(owner, exportObject.ExportFile).Text());
        }
    }
    exportObject.Conditions = ChosenConditions(info, choices);
    PrepareWorkCopy(session.Dm(), WorkCopyPath(session.Dm().SysDef()));
    // Returns Failed without the explicit GiveBack below; the data set's return is left to inUse's
    // destruction.
    if (!LoadEquitySettings(session, exportObject)) {
        return RunOutcome::Failed;
    }
    const CorpTaxRunResult result = RunCorpTaxExport(session, exportObject, Ui());
    if (result.Failure) {
        // A failure the run captured rather than threw is rethrown here, which also skips the
        // GiveBack below.
        std::rethrow_exception(result.Failure);
    }
    // whileOpen runs only after a written export, while the data set is still open and not yet
    // given back.
    if (result.Outcome == RunOutcome::Written && whileOpen) {
        whileOpen();
    }
    // Reached only on a normal return.
    inUse.GiveBack();
    return result.Outcome;
}

} // namespace zr::cli
