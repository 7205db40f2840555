#pragma once

#include "corptax/ExportSession.h"
#include "export/ExportRun.h"
#include "export/RunConditions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zr {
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

// Writes exportObject.ExportFile from one data set with the logged-on session: dataPath is its
// local working folder in stand-alone work, its folder on the server in client/server work.
// In stand-alone work a data set kept on the shared server is received first and, once the run
// ends on any path, closed and sent back (nobody is there to tick the selection's check box, so
// this run receives and sends back for itself). The period and tax conditions settle as on the
// conditions page, and the equity settings are read as the equity page reads them. Returns the
// run's outcome; a failure to read the equity statement's accounts (shown already) is Failed.
// Throws EDataSetRefused when the data page
// turns the data set down, EExportSetupError when it could not be received; other errors pass
// on.
RunOutcome ExportDataSet(ExportSession& session, TSharedDataUse& shared,
                         const std::string& dataPath, const ExportChoices& choices,
                         THojinZeiDataExport& exportObject);

} // namespace zr::cli
