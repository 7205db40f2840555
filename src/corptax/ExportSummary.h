#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zr {

// What the statements of a written intermediate file hold, in a few lines for the person who
// made it.
struct ExportSummary {
    struct Block {
        std::string Name; // element name below DATA
        int Lines = 0;    // elements below it: statement lines, or the entries of the block
    };
    struct Total {
        std::string Label; // caption of a top group
        // The group's amount; none when the file writes neither it nor amounts that add up
        // to it (a group of items and their subtotals).
        std::optional<std::int64_t> Amount;
    };
    std::vector<Block> Blocks;
    // The top groups of the first two blocks: the balance sheet and the income statement.
    std::vector<Total> BalanceSheetTotals;
    std::vector<Total> IncomeStatementTotals;
};

// Reads the summary from a written intermediate file; texts in UTF-8. Throws
// std::runtime_error when the file cannot be read as one.
ExportSummary ReadExportSummary(const std::filesystem::path& file);

} // namespace zr
