/*
 * Sets two years' statements side by side and marks the moves worth a question. CompareFiles
 * records warnings about the company and the year, and takes its materiality bases from this
 * year's statements only. It then runs CompareStatement on each of the three statements.
 * LineMerger walks both trees together and flattens them into one list in this year's order, each
 * line tagged with its depth. WorthAQuestion flags each line of that list. The remaining functions
 * serve the views: the flagged list, whether deductions appear, a percent's text, a warning's text
 * and name, and the word for a move.
 */
#include "review/Comparison.h"

#include "review/LineMeaning.h"
#include "review/StatementView.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace zr::review {
namespace {

// What makes two lines of one group the same line in both years: a group by its element, an
// item by its caption; the n-th of equal ones matches the n-th.
using LineKey = std::tuple<std::string, std::string, int>;

// The occurrence counter makes every key in one list unique. Two items with the same element and
// caption get 0 and 1. A group is keyed with an empty caption, so it matches by element even when
// its caption differs between years.
std::vector<LineKey> KeysOf(const std::vector<StatementLine>& lines) {
    std::map<std::pair<std::string, std::string>, int> seen;
    std::vector<LineKey> keys;
    for (const StatementLine& line : lines) {
        std::pair<std::string, std::string> name{line.Element, line.IsItem() ? line.Label : ""};
        const int occurrence = seen[name]++;
        keys.emplace_back(std::move(name.first), std::move(name.second), occurrence);
    }
    return keys;
}

// A line's figure as the statement shows it: an item always has one, a group the one it
// writes.
std::optional<Yen> FigureOf(const StatementLine& line) {
    // A group's Amount may be empty, and a group without one shows no figure.
    return line.IsItem() ? std::optional<Yen>(line.Value()) : line.Amount;
}

// Each Add appends one line and then merges that line's children at depth+1. The output is
// therefore in pre-order, with every group directly above its lines.
class LineMerger {
public:
    // balanceSheet: the deductions among the lines are shown as the balances they deduct.
    LineMerger(std::vector<ComparedLine>& out, bool balanceSheet)
        : out_(out), balanceSheet_(balanceSheet) {}

    void Merge(const std::vector<StatementLine>* current,
               const std::vector<StatementLine>* previous, int depth) {
        // A missing side is merged as an empty list. The children of a line that only one year has
        // all come out as one-year lines.
        static const std::vector<StatementLine> kNone;
        const std::vector<StatementLine>& now = current ? *current : kNone;
        const std::vector<StatementLine>& before = previous ? *previous : kNone;
        const std::vector<LineKey> previousKeys = KeysOf(before);
        // Keys are unique, so each maps to exactly one index, and each previous line is matched by
        // at most one current line.
        std::map<LineKey, std::size_t> previousAt;
        for (std::size_t i = 0; i < previousKeys.size(); ++i) {
            previousAt.emplace(previousKeys[i], i);
        }
        const std::vector<LineKey> currentKeys = KeysOf(now);
        std::vector<std::optional<std::size_t>> matchOf(now.size());
        std::vector<bool> matched(before.size(), false);
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (const auto match = previousAt.find(currentKeys[i]); match != previousAt.end()) {
                matchOf[i] = match->second;
                matched[match->second] = true;
            }
        }
        // Last year's lines of their own stand where they stood: after the line they followed.
        const auto addOwnLinesFrom = [&](std::size_t k) {
            for (; k < before.size() && !matched[k]; ++k) {
                Add(nullptr, &before[k], depth);
            }
        };
        // Unmatched previous lines that come before every matched one are placed first.
        addOwnLinesFrom(0);
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!matchOf[i]) {
                Add(&now[i], nullptr, depth);
                continue;
            }
            Add(&now[i], &before[*matchOf[i]], depth);
            addOwnLinesFrom(*matchOf[i] + 1);
        }
    }

private:
    void Add(const StatementLine* current, const StatementLine* previous, int depth) {
        // Caption, kind and children are taken from this year's line when there is one.
        const StatementLine& line = current ? *current : *previous;
        ComparedLine compared;
        compared.Depth = depth;
        compared.Label = line.Label;
        compared.Group = !line.IsItem();
        compared.Deduction = balanceSheet_ && line.IsItem() && IsDeduction(line.Label);
        const auto shown = [&](const StatementLine& figure) {
            const std::optional<Yen> amount = FigureOf(figure);
            // A deduction's figure has its sign turned, and an absent figure stays absent.
            return compared.Deduction && amount ? std::optional<Yen>(-*amount) : amount;
        };
        if (current) {
            compared.Current = shown(*current);
        }
        if (previous) {
            compared.Previous = shown(*previous);
        }
        // A group that writes its figure in one year only is still in both: zero in the other.
        if (compared.Group && current && previous && (current->Amount || previous->Amount)) {
            compared.Current = compared.Current.value_or(0);
            compared.Previous = compared.Previous.value_or(0);
        }
        out_.push_back(std::move(compared));
        Merge(current ? &current->Lines : nullptr, previous ? &previous->Lines : nullptr,
              depth + 1);
    }

    std::vector<ComparedLine>& out_;
    bool balanceSheet_;
};

// Without a NetSales line the base is 0, so any nonzero change counts as material.
Yen SalesOf(const Statement& incomeStatement) {
    const StatementLine* sales = incomeStatement.Find("NetSales");
    return sales ? sales->Value() : 0;
}

// The balance sheet's sections write no total: total assets is what their lines add up to.
Yen TotalAssetsOf(const Statement& balanceSheet) {
    Yen total = 0;
    // Only the direct lines under Assets are summed. A balance sheet without Assets has a base of
    // 0.
    if (const StatementLine* assets = balanceSheet.Find("Assets")) {
        for (const StatementLine& line : assets->Lines) {
            total += line.Value();
        }
    }
    return total;
}

// A line of one year alone counts as a move of its whole figure, as large as a move can be.
bool WorthAQuestion(const ComparedLine& line, Yen base, const ComparisonRule& rule) {
    const Yen change = line.Change();
    // A change of zero is never flagged. This also covers a line with no figure in either year.
    if (change == 0) {
        return false;
    }
    // Example: a base of 50,000,000 at 1% needs a move of at least 500,000. A base of 0 makes
    // every nonzero move material.
    const bool material = std::fabs(static_cast<double>(change)) >=
                          std::fabs(static_cast<double>(base)) * rule.MaterialPercent / 100.0;
    const std::optional<double> percent = line.ChangePercent();
    // No percent, for a line of one year or a previous figure of zero, counts as large. Example:
    // 1,000,000 to 1,150,000 is +15%, which is below 20 and not large.
    const bool large = !percent || std::fabs(*percent) >= rule.ChangePercent;
    return material && large;
}

ComparedStatement CompareStatement(std::string title, const Statement& current,
                                   const Statement& previous, Yen base, const ComparisonRule& rule,
                                   bool balanceSheet = false) {
    ComparedStatement statement{std::move(title), {}, base};
    LineMerger(statement.Lines, balanceSheet).Merge(&current.Lines, &previous.Lines, 0);
    for (ComparedLine& line : statement.Lines) {
        // Every line is judged, groups included, against the same base.
        line.Flagged = WorthAQuestion(line, base, rule);
    }
    return statement;
}

} // namespace

std::optional<double> ComparedLine::ChangePercent() const {
    // Dividing by the absolute value of last year keeps the sign of the change. Example: -200 to
    // -100 is a change of +100, giving +50%.
    if (!InBoth() || *Previous == 0) {
        return std::nullopt;
    }
    return static_cast<double>(Change()) * 100.0 / std::fabs(static_cast<double>(*Previous));
}

// The pointers point into Statements, so they are only valid while this Comparison lives
// unchanged.
std::vector<Comparison::FlaggedLine> Comparison::Flagged() const {
    std::vector<FlaggedLine> flagged;
    for (const ComparedStatement& statement : Statements) {
        for (const ComparedLine& line : statement.Lines) {
            if (line.Flagged) {
                flagged.push_back({&statement, &line});
            }
        }
    }
    return flagged;
}

bool Comparison::HasDeductions() const {
    for (const ComparedStatement& statement : Statements) {
        for (const ComparedLine& line : statement.Lines) {
            if (line.Deduction) {
                return true;
            }
        }
    }
    return false;
}

Comparison CompareFiles(const IntermediateFile& current, const IntermediateFile& previous,
                        const ComparisonRule& rule) {
    Comparison comparison;
    comparison.Company = current.Company;
    comparison.PreviousCompany = previous.Company;
    comparison.CurrentYear = FiscalYearText(current);
    comparison.PreviousYear = FiscalYearText(previous);
    comparison.Rule = rule;
    if (current.Company != previous.Company) {
        comparison.Warnings.push_back(ComparisonWarning::OtherCompany);
    }
    // yyyymmdd compares as the days do.
    const bool sameYear =
        current.YearFrom == previous.YearFrom && current.YearTo == previous.YearTo;
    // The years differ and last year's end comes after this year's start. A last year that ends on
    // the very day this one starts is not warned of.
    if (!sameYear && previous.YearTo > current.YearFrom) {
        comparison.Warnings.push_back(ComparisonWarning::PreviousNotBefore);
    }
    // Both bases come from this year only, so the same move is measured the same way whichever
    // year it came from.
    const Yen assets = TotalAssetsOf(current.BalanceSheet);
    const Yen sales = SalesOf(current.IncomeStatement);
    // Only the balance sheet shows deductions as balances.
    comparison.Statements.push_back(CompareStatement("貸借対照表", current.BalanceSheet,
                                                     previous.BalanceSheet, assets, rule, true));
    comparison.Statements.push_back(CompareStatement("損益計算書", current.IncomeStatement,
                                                     previous.IncomeStatement, sales, rule));
    // The cost of manufacturing is measured against sales, like the income statement.
    comparison.Statements.push_back(CompareStatement("製造原価報告書", current.Manufacturing,
                                                     previous.Manufacturing, sales, rule));
    return comparison;
}

std::string FormatPercent(std::optional<double> percent) {
    if (!percent) {
        return "―";
    }
    char text[32];
    // 12.345 becomes "+12.3%" and -4 becomes "-4.0%".
    std::snprintf(text, sizeof text, "%+.1f%%", *percent);
    return text;
}

std::string WarningText(ComparisonWarning warning) {
    switch (warning) {
    case ComparisonWarning::OtherCompany:
        return "当期と前期のファイルは別の会社のものです";
    case ComparisonWarning::PreviousNotBefore:
        return "前期のファイルの事業年度が、当期の事業年度の開始日より前に終わっていません";
    case ComparisonWarning::SameFile:
        return "当期と前期に同じファイルを比べています";
    }
    // A value that is none of the enumerators gives empty text.
    return {};
}

std::string WarningName(ComparisonWarning warning) {
    switch (warning) {
    case ComparisonWarning::OtherCompany:
        return "other_company";
    case ComparisonWarning::PreviousNotBefore:
        return "previous_not_before";
    case ComparisonWarning::SameFile:
        return "same_file";
    }
    return {};
}

std::string MoveWord(const ComparedLine& line) {
    if (!line.Previous) {
        return "当期のみ";
    }
    if (!line.Current) {
        return "前期のみ";
    }
    // When the line is in both years, a change that is not above zero reads 減少.
    return line.Change() > 0 ? "増加" : "減少";
}

} // namespace zr::review
