/*
 * Rebuilds a data set's two years, as the export computes them, into two IntermediateFile values
 * so the comparison made for two files also runs on the books. ReadBooksYears calls
 * MakeStatementsBesidePreviousYear once for both years. StatementsAsFile turns each block's flat,
 * level-numbered lines into the nested Statement tree a file carries. CompareWithPreviousYear
 * hands the two years to CompareFiles.
 */
#include "review/BooksComparison.h"

#include <charconv>

namespace zr::review {
namespace {

// An empty amount means the line writes no figure. Otherwise the from_chars result is not checked:
// text with no leading digits leaves 0, and text with leading digits gives the value of those
// digits.
std::optional<Yen> YenOf(const std::string& amount) {
    if (amount.empty()) {
        return std::nullopt;
    }
    Yen value = 0;
    std::from_chars(amount.data(), amount.data() + amount.size(), value);
    return value;
}

// The lines as the file nests them: a line of level L under the group of level L-1 before it.
Statement StatementOf(const THojinZeiItemValues& lines) {
    Statement statement;
    // A stack of the open lists: open[L] is where a line of level L goes, and open[0] is the
    // statement's top list.
    std::vector<std::vector<StatementLine>*> open{&statement.Lines};
    for (const THojinZeiItemValue& line : lines) {
        const auto level = static_cast<std::size_t>(line.Level);
        // Cutting the stack to level+1 closes the deeper groups. It also drops every pointer into
        // parent's elements before parent grows, so a reallocation cannot leave one dangling. A
        // level deeper than the stack allows goes into the deepest open group.
        open.resize(std::min(open.size(), level + 1));
        std::vector<StatementLine>& parent = *open.back();
        parent.push_back({line.TagName, line.Label, YenOf(line.Amount), {}});
        // Only a group opens a level for the lines below it. An item never does.
        if (!line.IsItem) {
            open.push_back(&parent.back().Lines);
        }
    }
    return statement;
}

// The last day the figures cover: the year's end, or that of its first six months.
Date CoveredUntil(const RunConditions& conditions, Date yearStart, Date yearEnd) {
    // With a first half, the figures end six months after the start, less one day: a year starting
    // on April 1 ends on September 30.
    const bool firstHalf = conditions.Computed.End < conditions.LastPeriod;
    return firstHalf ? yearStart.AddMonths(6).AddDays(-1) : yearEnd;
}

} // namespace

IntermediateFile StatementsAsFile(const StatementBlocks& blocks, const std::string& company,
                                  Date from, Date to) {
    IntermediateFile year;
    year.Company = company;
    year.YearFrom = from.FormatCompact();
    year.YearTo = to.FormatCompact();
    year.BalanceSheet = StatementOf(blocks.BalanceSheet);
    year.IncomeStatement = StatementOf(blocks.IncomeStatement);
    year.Manufacturing = StatementOf(blocks.ManufacturingCost);
    return year;
}

BooksYears ReadBooksYears(const StatementContext& statements, const TACCINF& info,
                          const RunConditions& conditions) {
    // This one call gives both years, so the closing trial balance is loaded once.
    const StatementsBesidePreviousYear years =
        MakeStatementsBesidePreviousYear(statements, info.DATATYPE, conditions);
    // Each year takes its own start date, and its end is cut to the first half when the current
    // one is.
    return {StatementsAsFile(years.Current, info.SHOUGOU, info.KISHU,
                             CoveredUntil(conditions, info.KISHU, info.KIMATU)),
            StatementsAsFile(years.Previous, info.SHOUGOU, info.PrevKISHU,
                             CoveredUntil(conditions, info.PrevKISHU, info.PrevKIMATU))};
}

Comparison CompareWithPreviousYear(const StatementContext& statements, const TACCINF& info,
                                   const RunConditions& conditions, const ComparisonRule& rule) {
    const BooksYears years = ReadBooksYears(statements, info, conditions);
    return CompareFiles(years.Current, years.Previous, rule);
}

} // namespace zr::review
