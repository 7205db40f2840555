#pragma once

#include "export/ComDataExport.h"
#include "platform/UiPort.h"

namespace zr {

// Results of RunExport.
inline constexpr int kExportWritten = 1;
inline constexpr int kExportStopped = 3; // an information message was shown
inline constexpr int kExportFailed = 4;  // an error message was shown

// Writes the whole intermediate file to exportObject.ExportFile. An EDataExportError is shown
// through ui and turned into its result; any other exception passes on to the caller, with
// nothing written. A stop requested during the run (platform/StopRequest.h) ends it with
// EStopRequested before the file is written.
int RunExport(TComDataExport& exportObject, UiPort& ui);

} // namespace zr
