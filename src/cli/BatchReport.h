#pragma once

#include "cli/BatchExport.h"

#include <ostream>
#include <vector>

namespace zr::cli {

// The batch's outcome as a table for a person: one row per data set (code, company, year,
// result, file name, total assets, net income) in aligned columns, below a row the reason it
// was not written or its failed checks, and a closing count.
void PrintBatchTable(const std::vector<BatchRow>& rows, int columns, std::ostream& out);

// The same table as a JSON array for scripts: one object per data set with "dataSet",
// "company", "yearFrom", "yearTo" (yyyy-mm-dd), "result", "reason" (null when written without
// remark), "file" (absolute path, null unless written), "totalAssets", "netIncome" (yen, null
// unless written), "failedChecks" (id, title, written, expected, difference, and "detail":
// what a check without figures found, or null).
void PrintBatchJson(const std::vector<BatchRow>& rows, std::ostream& out);

} // namespace zr::cli
