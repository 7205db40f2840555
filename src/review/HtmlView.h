#pragma once

#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "review/StatementView.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr::review {

// The statements and the checks as one self-contained HTML page (UTF-8, its style inside, no
// scripts, nothing fetched), laid out for the screen and for printing on A4. A window can show
// the returned text as it is.
std::string RenderHtml(const IntermediateFile& file, const std::vector<CheckResult>& checks);

// A review page's beginning up to its open body: the mark that lets a later run replace it,
// the title, the pages' common style and the rules a page adds to it, and what else a page
// puts in its head (extraHead, as it stands).
std::string HtmlPageStart(const std::string& title, std::string_view extraStyle = {},
                          std::string_view extraHead = {});

// One statement or block of the file as a section of a review page.
std::string SectionHtml(const ViewSection& section);

// The checks as a section of a review page, grouped by the part they judge.
std::string ChecksHtml(const std::vector<CheckResult>& checks);

// The class attribute that indents a caption of that depth on a review page (" class=\"d2\""),
// empty at the top level.
std::string DepthClass(int depth);

} // namespace zr::review
