#pragma once

#include "acclib/StatementContext.h"
#include "corptax/PreviousYearStatements.h"
#include "data/install/AccInfo.h"
#include "export/RunConditions.h"
#include "review/Comparison.h"

namespace zr::review {

// One year's statement blocks as an intermediate file of that company and those dates would
// carry them, for the comparison and the checks of a file.
IntermediateFile StatementsAsFile(const StatementBlocks& blocks, const std::string& company,
                                  Date from, Date to);

// A data set's two years as the export computes them from its books: this year's statements
// and last year's, each as an intermediate file of that year would carry them.
struct BooksYears {
    IntermediateFile Current;
    IntermediateFile Previous;
};

// The open data set's two years for the periods and the tax presentation of conditions (the
// first half beside last year's first half). One load of the closing trial balance gives
// both. Errors of loading or computing pass on.
BooksYears ReadBooksYears(const StatementContext& statements, const TACCINF& info,
                          const RunConditions& conditions);

// The open data set's balance sheet, income statement and cost of manufacturing beside its own
// previous year, for the periods and the tax presentation of conditions as the export computes
// them (the first half beside last year's first half), lines as the export would write them:
// the same comparison as that of two files. One load of the closing trial balance gives both
// years. Errors of loading or computing pass on.
Comparison CompareWithPreviousYear(const StatementContext& statements, const TACCINF& info,
                                   const RunConditions& conditions, const ComparisonRule& rule);

} // namespace zr::review
