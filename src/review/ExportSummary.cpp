#include "review/ExportSummary.h"

namespace zr::review {
namespace {

// A top group of the balance sheet is written without its amount; when it holds only groups,
// their amounts add up to it.
std::optional<Yen> GroupTotal(const StatementLine& group) {
    if (group.Amount) {
        return group.Amount;
    }
    Yen sum = 0;
    for (const StatementLine& line : group.Lines) {
        if (line.IsItem() || __builtin_add_overflow(sum, line.Value(), &sum)) {
            return std::nullopt;
        }
    }
    return sum;
}

std::vector<ExportSummary::Total> TopGroups(const Statement& statement) {
    std::vector<ExportSummary::Total> totals;
    for (const StatementLine& line : statement.Lines) {
        totals.push_back({line.Label, GroupTotal(line)});
    }
    return totals;
}

} // namespace

ExportSummary SummarizeFile(const IntermediateFile& file) {
    return {file.Blocks, TopGroups(file.BalanceSheet), TopGroups(file.IncomeStatement)};
}

} // namespace zr::review
