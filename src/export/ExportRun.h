#pragma once

#include "export/ComDataExport.h"
#include "export/RunOutcome.h"
#include "platform/UiPort.h"

namespace zr {

// Writes the whole intermediate file to exportObject.ExportFile. An EDataExportError is shown
// through ui and turned into its outcome; any other exception passes on to the caller, with
// nothing written. A stop requested during the run (platform/StopRequest.h) ends it with
// EStopRequested before the file is written.
RunOutcome RunExport(TComDataExport& exportObject, UiPort& ui);

} // namespace zr
