#pragma once

#include "corptax/ExportSession.h"
#include "corptax/SharedDataSteps.h"
#include "data/selection/DataListLock.h"
#include "export/ExportRun.h"
#include "export/RunConditions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zr {
class TDataSentakuListCtl;
class TDM;
class THojinZeiDataExport;
class TSharedDataUse;
} // namespace zr

namespace zr::cli {

// The conditions given on the command line; a condition left out takes the data set's own.
struct ExportChoices {
    std::optional<int> from; // first period, 0-15
    std::optional<int> to;   // last period, 0-15
    std::optional<TaxPresentation> tax;
};

// Has dm verify a data set before it is sent back to the shared server, as the wizard's main
// form does.
void UseHostDataCheck(TDM& dm);

// Logs the operator on (ExportSession::LogOn) and has its data sets verified before they are
// sent back (UseHostDataCheck).
void LogOnForExport(ExportSession& session, std::int32_t opCode, const std::string& password);

// The local working folder of a shared data set named by its folder on the share: the wizard
// never opens a data set on the share itself. Any other folder stays as it is. A folder of this
// machine (onThisMachine) that the list does not name and that does not exist throws
// EExportSetupError saying that it holds no data set, which the engine would report as an I/O
// error; a listed shared data set's local folder is made when it is received.
std::string LocalFolderOf(TDataSentakuListCtl& list, const std::string& folder, bool onThisMachine);

// The conditions of a run on the open data set: its range and tax presentation as chosen, each
// left out taken from the data set, settled as on the conditions page.
RunConditions ChosenConditions(const TACCINF& info, const ExportChoices& choices);

// One data set opened for a run with the logged-on session, from dataPath (its local working
// folder in stand-alone work, its folder on the server in client/server work) with the data
// page's checks. In stand-alone work a data set kept on the shared server is received first
// and, once the run ends on any path, closed and sent back (nobody is there to tick the
// selection's check box, so this run receives and sends back for itself). Throws
// EDataSetRefused when the data page turns the data set down, EExportSetupError when it could
// not be received.
class DataSetInUse {
public:
    DataSetInUse(ExportSession& session, TSharedDataUse& shared, const std::string& dataPath,
                 const std::string& requiredVersion);
    ~DataSetInUse();
    DataSetInUse(const DataSetInUse&) = delete;
    DataSetInUse& operator=(const DataSetInUse&) = delete;

    // Sends a received data set back now (closing it first): throws EReleaseFailed when its
    // closing could not be recorded. Nothing for a data set of this computer.
    void GiveBack();

private:
    std::optional<SharedDataScope> giveBack_;
};

// Seconds to wait for a data set another run holds: the SERVER section's DATALOCKWAIT (0 in
// stand-alone work, where nothing is held).
int HeldDataWait(const AppContext& context);

// The text that says whose hold keeps a data set from this run.
std::string HeldByText(std::int32_t holder);

// After a first try at hold failed: tries again every quarter second until it is this run's,
// waitSeconds have passed or a stop is requested. tell is given the line that says so first,
// once. False at once when waitSeconds is 0.
bool WaitForHold(DataLockHold& hold, int waitSeconds,
                 const std::function<void(const std::string&)>& tell);

// In client/server work, the data set in folder (its folder on the server) held for one run of
// the export or the comparison while this lives, as a batch holds the data sets it exports:
// another run's batch or export waits for it or reports it in use meanwhile. One that another
// run holds is waited for (HeldDataWait), then refused with EExportSetupError. The session's
// data set is closed before the hold is let go. Nothing in stand-alone work, nor for a folder
// the data list does not name.
class DataSetHeldForRun {
public:
    DataSetHeldForRun(ExportSession& session, TSharedDataUse& shared, const std::string& folder);
    ~DataSetHeldForRun();
    DataSetHeldForRun(const DataSetHeldForRun&) = delete;
    DataSetHeldForRun& operator=(const DataSetHeldForRun&) = delete;

private:
    ExportSession& session_;
    std::optional<DataLockHold> hold_;
};

// What ExportDataSet does with a file at exportObject.ExportFile once the data set is known.
enum class ExistingFile {
    Replace,
    // A file of another company or another fiscal year (or one whose company cannot be read)
    // is refused with EExportSetupError (--out without --force).
    KeepOthersUnlessForced,
};

// Writes exportObject.ExportFile from one data set with the logged-on session: dataPath is its
// local working folder in stand-alone work, its folder on the server in client/server work,
// in use as DataSetInUse says. The period and tax conditions settle as on the
// conditions page, and the equity settings are read as the equity page reads them. Returns the
// run's outcome; a failure to read the equity statement's accounts (shown already) is Failed.
// Throws EDataSetRefused when the data page
// turns the data set down, EExportSetupError when it could not be received; other errors pass
// on. whileOpen, when given, is called after the file was written, with the data set still
// open.
RunOutcome ExportDataSet(ExportSession& session, TSharedDataUse& shared,
                         const std::string& dataPath, const ExportChoices& choices,
                         THojinZeiDataExport& exportObject, ExistingFile existing,
                         const std::function<void()>& whileOpen = {});

} // namespace zr::cli
