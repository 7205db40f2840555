/*
 * Turns an intermediate file and its check results into titled sections of rows for display.
 * BuildView first collects the subject addresses of failed checks, then walks the balance sheet,
 * income statement and manufacturing statement, and the equity columns, notes and appropriation
 * only when the file has them. A row is marked failed when its line or column is one of those
 * addresses, so the checks must have been run on this same file object. GroupChecks arranges
 * checks by part for display, and the remaining functions format yen, dates, headings and a count
 * of states.
 */
#include "review/StatementView.h"

#include "corptax/ChukihyoRendoIO.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zr::review {
namespace {

using FailedSubjects = std::set<const void*>;

// Works depth first: each line's row comes before the rows of its nested lines, which go one depth
// deeper. This keeps a group directly above its members.
void AddLines(const std::vector<StatementLine>& lines, int depth, const FailedSubjects& failed,
              std::vector<ViewRow>& rows) {
    for (const StatementLine& line : lines) {
        ViewRow row;
        row.Depth = depth;
        row.Label = line.Label;
        row.Group = !line.IsItem();
        row.Failed = failed.contains(&line);
        // A group without its Amount attribute totals zero, except the balance sheet's
        // sections, which never carry one; both print without a figure.
        row.Amount = line.Amount;
        // Only items get a zero filled in, so a blank figure always means a group.
        if (line.IsItem() && !row.Amount) {
            row.Amount = 0;
        }
        rows.push_back(std::move(row));
        AddLines(line.Lines, depth + 1, failed, rows);
    }
}

ViewSection StatementSection(std::string title, const Statement& statement,
                             const FailedSubjects& failed) {
    ViewSection section{std::move(title), {}};
    AddLines(statement.Lines, 0, failed, section.Rows);
    return section;
}

ViewSection EquitySection(const std::vector<EquityColumn>& columns, const FailedSubjects& failed) {
    ViewSection section{"株主資本等変動計算書", {}};
    for (const EquityColumn& column : columns) {
        // The column's heading row carries no amount and is the only row of the column that can be
        // marked failed. The rows below it leave Failed at its default.
        section.Rows.push_back({0, column.Item, std::nullopt, {}, true, failed.contains(&column)});
        section.Rows.push_back({1, "前期末残高", column.Opening, {}, false});
        for (const EquityColumn::Change& change : column.Changes) {
            section.Rows.push_back({2, change.Reason, change.Amount, {}, false});
        }
        // A column without a written total of changes prints 0 here.
        section.Rows.push_back({1, "当期変動額合計", column.TotalChanges.value_or(0), {}, false});
        section.Rows.push_back({1, "当期末残高", column.Closing, {}, false});
    }
    return section;
}

// A note item's place in the notes table and its caption; the element name for an element
// the table does not know, which then goes last.
std::pair<int, std::string> NoteItem(const std::string& element) {
    // Scans the whole table on each call, and the sort comparator below calls it twice per
    // comparison.
    for (const TChukihyoRendoRec& rec : ChukihyoRendoTable()) {
        if (rec.XbrlKey == element) {
            return {rec.Seq, rec.Caption.empty() ? element : rec.Caption};
        }
    }
    // The largest int makes unknown elements sort after every element the table knows.
    return {std::numeric_limits<int>::max(), element};
}

// The notes in the order of the notes table: each top entry with the entries below it.
ViewSection NotesSection(const std::vector<NoteEntry>& notes) {
    std::vector<std::vector<const NoteEntry*>> items;
    for (const NoteEntry& note : notes) {
        // Each depth-0 entry starts a new item. Entries that come before any depth-0 entry form
        // one item led by the first of them, so no item is ever empty.
        if (note.Depth == 0 || items.empty()) {
            items.emplace_back();
        }
        items.back().push_back(&note);
    }
    const auto byTable = [](const NoteEntry* left, const NoteEntry* right) {
        return NoteItem(left->Element).first < NoteItem(right->Element).first;
    };
    for (auto& item : items) {
        // Starting at begin() + 1 keeps the top entry first and sorts only the entries below it.
        // The stable sort leaves entries with equal places, unknown ones included, in file order.
        std::stable_sort(item.begin() + 1, item.end(), byTable);
    }
    // Items are then ordered by their top entry alone.
    std::stable_sort(items.begin(), items.end(), [&](const auto& left, const auto& right) {
        return byTable(left.front(), right.front());
    });
    ViewSection section{"個別注記表", {}};
    for (const auto& item : items) {
        for (const NoteEntry* note : item) {
            const std::string caption = NoteItem(note->Element).second;
            // A note without lines becomes one group row. Otherwise only its first line carries
            // the caption and the group flag.
            if (note->Lines.empty()) {
                section.Rows.push_back({note->Depth, caption, std::nullopt, {}, true});
                continue;
            }
            for (std::size_t i = 0; i < note->Lines.size(); ++i) {
                section.Rows.push_back({note->Depth, i == 0 ? caption : std::string(), std::nullopt,
                                        note->Lines[i], i == 0});
            }
        }
    }
    return section;
}

void AddOfficers(const std::string& heading, const std::string& date,
                 const std::vector<Appropriation::Officer>& officers, std::vector<ViewRow>& rows) {
    // The heading row with its report date is added even when no officer follows it.
    rows.push_back({0, heading, std::nullopt, date, true});
    for (const Appropriation::Officer& officer : officers) {
        // An officer with both title and name empty is skipped.
        if (!officer.Title.empty() || !officer.Name.empty()) {
            rows.push_back({1, officer.Title, std::nullopt, officer.Name, false});
        }
    }
}

ViewSection AppropriationSection(const Appropriation& appropriation, const FailedSubjects& failed) {
    // Only the exact title "損失" selects the loss-treatment heading; any other title, empty
    // included, gives the profit appropriation heading.
    ViewSection section{appropriation.Title == "損失" ? "損失処理計算書" : "利益処分計算書", {}};
    AddLines(appropriation.Amounts, 0, failed, section.Rows);
    AddOfficers("理事会（報告日）", appropriation.DirectorsDate, appropriation.Directors,
                section.Rows);
    AddOfficers("監事（報告日）", appropriation.AuditorsDate, appropriation.Auditors, section.Rows);
    return section;
}

std::string DateText(const std::string& yyyymmdd) {
    // Only eight-character strings are split. For example, 12345678 becomes 1234/56/78, and any
    // other length is returned unchanged.
    if (yyyymmdd.size() != 8) {
        return yyyymmdd;
    }
    return yyyymmdd.substr(0, 4) + "/" + yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2);
}

} // namespace

std::vector<ViewSection> BuildView(const IntermediateFile& file,
                                   const std::vector<CheckResult>& checks) {
    FailedSubjects failed;
    for (const CheckResult& check : checks) {
        // Warnings and checks without a subject mark no row.
        if (check.State == CheckState::Failed && check.Subject != nullptr) {
            failed.insert(check.Subject);
        }
    }
    std::vector<ViewSection> sections;
    sections.push_back(StatementSection("貸借対照表", file.BalanceSheet, failed));
    sections.push_back(StatementSection("損益計算書", file.IncomeStatement, failed));
    sections.push_back(StatementSection("製造原価報告書", file.Manufacturing, failed));
    if (file.Equity) {
        sections.push_back(EquitySection(*file.Equity, failed));
    }
    if (file.Notes) {
        sections.push_back(NotesSection(*file.Notes));
    }
    if (file.Appropriation) {
        sections.push_back(AppropriationSection(*file.Appropriation, failed));
    }
    return sections;
}

std::vector<CheckGroup> GroupChecks(const std::vector<CheckResult>& checks) {
    // Both the order of this table and its titles decide the order and headings of the groups.
    constexpr std::pair<CheckPart, const char*> kParts[] = {
        {CheckPart::Format, "様式"},
        {CheckPart::BalanceSheet, "貸借対照表"},
        {CheckPart::IncomeStatement, "損益計算書"},
        {CheckPart::Manufacturing, "製造原価報告書"},
        {CheckPart::Equity, "株主資本等変動計算書"},
        {CheckPart::Notes, "個別注記表"},
        {CheckPart::Appropriation, "利益処分計算書"},
    };
    // Sorts failures first, then warnings, then passed checks, then shown figures.
    const auto rank = [](CheckState state) {
        switch (state) {
        case CheckState::Failed:
            return 0;
        case CheckState::Warning:
            return 1;
        case CheckState::Passed:
            return 2;
        case CheckState::Shown:
            break;
        }
        return 3;
    };
    std::vector<CheckGroup> groups;
    for (const auto& [part, title] : kParts) {
        CheckGroup group{title, {}};
        for (const CheckResult& check : checks) {
            if (check.Part == part) {
                // The group keeps pointers into checks, so that vector must outlive the returned
                // groups.
                group.Checks.push_back(&check);
            }
        }
        // Being stable, the sort keeps the review's order among checks in the same state.
        std::stable_sort(group.Checks.begin(), group.Checks.end(),
                         [&](const CheckResult* left, const CheckResult* right) {
                             return rank(left->State) < rank(right->State);
                         });
        // A part with no checks gets no group.
        if (!group.Checks.empty()) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

std::string CheckFiguresText(const CheckResult& check) {
    // HasFigures is true only when Detail is empty, so a check that has a Detail shows that text
    // in place of numbers.
    if (!check.HasFigures()) {
        return check.Detail;
    }
    // Failed and warned checks show the written figure, the computed figure and their difference.
    // Other states show only the written figure.
    if (check.State == CheckState::Failed || check.State == CheckState::Warning) {
        return "記載 " + FormatYen(check.Written) + "  計算 " + FormatYen(check.Expected) +
               "  差額 " + FormatYen(check.Difference());
    }
    return FormatYen(check.Written);
}

std::string FormatYen(Yen amount) {
    // Negating in unsigned arithmetic avoids overflow for the most negative Yen value.
    const unsigned long long magnitude = amount < 0 ? 0ULL - static_cast<unsigned long long>(amount)
                                                    : static_cast<unsigned long long>(amount);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    // The first group takes the leftover digits. For 1234567, with 7 digits, lead is 1, so commas
    // go before index 1 and index 4, giving 1,234,567.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return amount < 0 ? "-" + grouped : grouped;
}

std::string FiscalYearText(const IntermediateFile& file) {
    return DateText(file.YearFrom) + " - " + DateText(file.YearTo);
}

std::string FileHeading(const IntermediateFile& file) {
    return file.Company + "  " + FiscalYearText(file);
}

const char* StateWord(CheckState state) {
    switch (state) {
    case CheckState::Passed:
        return "一致";
    case CheckState::Failed:
        return "不一致";
    case CheckState::Warning:
        return "注意";
    case CheckState::Shown:
        break;
    }
    return "参考";
}

std::string ChecksSummary(const std::vector<CheckResult>& checks) {
    int passed = 0;
    int failed = 0;
    int warned = 0;
    int shown = 0;
    for (const CheckResult& check : checks) {
        (check.State == CheckState::Passed    ? passed
         : check.State == CheckState::Failed  ? failed
         : check.State == CheckState::Warning ? warned
                                              : shown) += 1;
    }
    return "検算: 一致 " + std::to_string(passed) + "、不一致 " + std::to_string(failed) +
           "、注意 " + std::to_string(warned) + "、参考 " + std::to_string(shown);
}

} // namespace zr::review
