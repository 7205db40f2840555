#pragma once

#include "cli/OfficeReport.h"
#include "data/install/AppContext.h"

#include <filesystem>

namespace zr::cli {

// Writes the report into folder (which must exist): each client's page (pages/<code>.html, the
// folder made when missing) and then index.html. Every file passes the output target check of
// every output of the program (ExportTargetRefusal as a review page: never inside the
// installation of context, never over a file of another kind or of another user), and no link
// is followed: a link at a file's name, or at the pages folder, is refused and stays. A page
// that may not be written keeps the refusal on its row (the index says it and does not link
// it); an index that may not be written throws EExportSetupError before anything is written.
// Returns the number of pages not written.
int WriteOfficeReport(OfficeReport& report, const std::filesystem::path& folder,
                      const AppContext& context);

} // namespace zr::cli
