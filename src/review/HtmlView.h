#pragma once

#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <string>
#include <vector>

namespace zr::review {

// The statements and the checks as one self-contained HTML page (UTF-8, its style inside, no
// scripts, nothing fetched), laid out for the screen and for printing on A4. A window can show
// the returned text as it is.
std::string RenderHtml(const IntermediateFile& file, const std::vector<CheckResult>& checks);

} // namespace zr::review
