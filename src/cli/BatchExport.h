#pragma once

#include "cli/DataSetExport.h"
#include "data/selection/DataSentakuJyoken.h"
#include "data/selection/DataSentakuRec.h"
#include "platform/Date.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zr::cli {

enum class BatchOutcome {
    Written,    // the file was written
    NotOffered, // the selection does not offer the data set to this export or operator
    Refused,    // the data page turned it down, or its file name was refused
    Stopped,    // the export stopped with a message, or the run was stopped before it
    Failed,     // the export failed, or its database could not be opened (missing, damaged)
    InUse,      // another run or program held it for longer than the wait (client/server work)
};

// What became of one data set of the data list.
struct BatchRow {
    std::string Code;    // DATACODE
    std::string Company; // the company's name as the list has it
    Date YearFrom;
    Date YearTo;
    BatchOutcome Outcome = BatchOutcome::Failed;
    std::string Reason;         // why it was not written, one line
    std::filesystem::path File; // the file written (absolute), or the one it would have been
    std::optional<review::Yen> TotalAssets;
    std::optional<review::Yen> NetIncome;
    // The checks of the written file; the file is kept whatever they say.
    std::vector<review::CheckResult> Checks;
    // The data list's DATATYPE and GASSAN: what kind of books the client keeps.
    std::int32_t DataType = 0;
    std::uint8_t Gassan = 0;
    // Asked for: last year's statements from the books for the conditions of the file written,
    // or why they could not be read.
    std::optional<review::IntermediateFile> PreviousYear;
    std::string PreviousYearNote;
};

// "written", "not offered", "refused", "stopped", "failed", "in use elsewhere": the JSON's words,
// and the keys of the table's words in the message catalogue.
const char* OutcomeWord(BatchOutcome outcome);

// The file name of a data set's intermediate file: its code and company name joined by "_",
// with ".xml". Characters that cannot stand in a file name here or on a Windows share
// (separators, control characters, \ : * ? " < > |) become "_", leading dots and blanks go,
// and the name is cut (on a character boundary) to keep it well under the file system's limit.
std::string BatchFileName(const std::string& code, const std::string& company);

// Why the selection leaves entry out: its kind, else its data version.
std::string NotOfferedReason(const TDataSentakuRec& entry, TDataSentakuJyoken offered,
                             const std::string& requiredVersion);

// Writes the intermediate file of every data set the export's selection offers in the data
// list of the session's installation into outDir (which must exist) with the one logged-on
// session; a data set that fails does not stop the others. With jobs above 1 that many data
// sets are exported side by side, each by a thread with a session of its own on the same logon
// and system-database attachment (its own data-set attachment); the files are the same. Each
// data set's outcome comes back in the list's order, the ones not offered included. progress
// gets a line per data set as it starts and as it ends, led by its place and code. A stop
// request ends the run after the data sets under way; the rest are Stopped. In client/server
// work each data set is held in the data list while it is exported (DataLockHold), so that
// runs on other workstations never export it at the same time: one held elsewhere is put
// back behind the others once, then waited for (the SERVER section's DATALOCKWAIT) and, still
// held, reported InUse. With previousYear each written data set's previous year is read from
// its books while it is open, for the conditions of its file. Throws EExportSetupError when
// the data list cannot be read.
std::vector<BatchRow> ExportAll(ExportSession& session, const std::filesystem::path& outDir,
                                const ExportChoices& choices, int jobs, std::ostream& progress,
                                bool previousYear = false);

// Whether every data set offered was written.
bool AllWritten(const std::vector<BatchRow>& rows);

} // namespace zr::cli
