#pragma once

#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr::review {

// The statements and the checks under them as text lines for a terminal that many columns
// wide: captions indented by group, amounts right-aligned with thousands separators. A caption
// too long for its line gets its amount on the next line.
std::string RenderText(const IntermediateFile& file, const std::vector<CheckResult>& checks,
                       int columns);

// The summary line of the checks and each failed or warning check with its figures, for a run
// that does not print the statements.
std::string RenderCheckSummary(const std::vector<CheckResult>& checks, int columns);

} // namespace zr::review
