#pragma once

#include "review/IntermediateFile.h"

#include <optional>
#include <string>
#include <vector>

namespace zr::review {

// What the statements of a written intermediate file hold, in a few lines for the person who
// made it.
struct ExportSummary {
    struct Total {
        std::string Label; // caption of a top group
        // The group's amount; none when the file writes neither it nor amounts that add up
        // to it (a group of items and their subtotals).
        std::optional<Yen> Amount;
    };
    // The blocks below DATA with the number of elements below each.
    std::vector<IntermediateFile::Block> Blocks;
    // The top groups of the balance sheet and of the income statement.
    std::vector<Total> BalanceSheetTotals;
    std::vector<Total> IncomeStatementTotals;
};

ExportSummary SummarizeFile(const IntermediateFile& file);

} // namespace zr::review
