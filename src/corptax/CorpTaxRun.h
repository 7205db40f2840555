#pragma once

#include "corptax/ExportSession.h"
#include "export/ExportRun.h"

#include <exception>

namespace zr {

class TComDataExport;
class THojinZeiDataExport;
class UiPort;

// What the wizard copies into the export object when its data page is accepted.
void CopyDataSetValues(const TACCINF& info, const std::string& dataPath,
                       TComDataExport& exportObject);

// The filing application takes the equity statement of a corporation only: a medical
// corporation's is made there.
bool FilesEquityStatement(const TACCINF& info);

// The equity statement's accounts and reasons of the session's data set with the assignments
// the work copy keeps (PrepareWorkCopy made it); an item without one gets the automatic
// assignment. A data set that files no equity statement gets none, and no statement is made.
// False when they could not be read (shown already).
bool LoadEquitySettings(ExportSession& session, THojinZeiDataExport& exportObject);

// How RunCorpTaxExport ended: the run's outcome and, when something failed beyond what the run
// shows itself, the first failure (of the run, else of storing the work copy).
struct CorpTaxRunResult {
    RunOutcome Outcome = RunOutcome::Failed;
    std::exception_ptr Failure;
};

// Writes the intermediate file from the session's data set with exportObject's conditions and
// equity settings as they stand: the settings are saved into the work copy first, and the work
// copy is stored into the data set however the run ends, so that the user's assignments are
// kept. Errors the export shows itself are in the outcome; other errors of the run (reading
// the notes, collecting the equity changes) leave nothing written and are the result's
// Failure, as is a failure to store the work copy after the run.
CorpTaxRunResult RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject,
                                  UiPort& ui);

} // namespace zr
