#pragma once

#include "cli/OfficeReport.h"

#include <string>

namespace zr::cli {

// The index of the report: one row per data set in the report's order (code, company, year,
// kind, result, file and its time, the checks' counts, the flagged moves, the key figures this
// year and last with the change), and a chart of every client's change in sales and in
// ordinary income, the clients with flagged moves named. One self-contained page (inline style
// and SVG, nothing fetched, a content security policy that allows nothing else); its inline
// script sorts, filters and pages the table, and the page reads and prints whole without it.
std::string RenderReportIndex(const OfficeReport& report);

// The page of one client (row.Page, in a folder below the index): its file's review with this
// year beside last year, a bar chart of the key figures, the file's other statements and its
// checks. Printed on A4 in portrait, each statement on a page of its own.
std::string RenderClientPage(const ReportRow& row);

// The words of a row's kind and result as the report shows them.
std::string KindWord(ClientKind kind);
std::string ResultWord(ReportResult result);

} // namespace zr::cli
