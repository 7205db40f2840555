/*
 * Renders a Comparison as plain text for a terminal through a TextWriter. ComparisonTable measures
 * every line's figures once, at construction. The flagged list and all the statements therefore
 * share one set of column widths. RenderComparisonText writes the company, both years, the
 * warnings and the rule. It then writes the flagged lines under their statements' titles, and each
 * statement in full.
 */
#include "platform/TextTable.h"
#include "review/ComparisonView.h"
#include "review/StatementView.h"
#include "review/TextWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zr::review {
namespace {

// Room for a caption beside the four figures.
constexpr int kNarrowest = 60;
// Both marks are two characters wide, so captions start in the same column whether marked or not.
constexpr const char* kFlagMark = "* ";
constexpr const char* kNoMark = "  ";

using Figures = std::array<std::string, 4>; // 当期, 前期, 増減, 増減率

Figures FiguresOf(const ComparedLine& line) {
    const auto yen = [](const std::optional<Yen>& amount) {
        return amount ? FormatYen(*amount) : std::string();
    };
    // No figure in either year gives four empty strings, and Row then writes the caption alone.
    if (!line.Current && !line.Previous) {
        return {};
    }
    // A missing year leaves its column empty, while the change and the percent are always written.
    return {yen(line.Current), yen(line.Previous), FormatYen(line.Change()),
            FormatPercent(line.ChangePercent())};
}

// The caption with which way it moved where that is news: a flagged line, a line of one year.
std::string LabelOf(const ComparedLine& line, bool withMove) {
    // Example: a cash line of this year only reads 現金（当期のみ） whether flagged or not.
    return withMove || line.OneYearOnly() ? line.Label + "（" + MoveWord(line) + "）"
                                          : line.Label;
}

// The four figures of each line in columns as wide as their widest figure, written through a
// TextWriter: flush right beside the caption, or on the next line when the caption takes their
// room.
class ComparisonTable {
public:
    ComparisonTable(const Comparison& comparison, int columns)
        : writer_(std::max(columns, kNarrowest)) {
        // Widths start from the header words, so a header never outgrows its column.
        widths_ = {DisplayWidth("当期"), DisplayWidth("前期"), DisplayWidth("増減"),
                   DisplayWidth("増減率")};
        for (const ComparedStatement& statement : comparison.Statements) {
            for (const ComparedLine& line : statement.Lines) {
                const Figures figures = FiguresOf(line);
                for (std::size_t i = 0; i < figures.size(); ++i) {
                    widths_[i] = std::max(widths_[i], DisplayWidth(figures[i]));
                }
            }
        }
    }

    void Header() { Row(kNoMark, "", {"当期", "前期", "増減", "増減率"}); }

    void Row(const char* mark, const std::string& caption, const Figures& figures) {
        std::string right;
        // Figures are written only when a year has one. Header passes 当期 and 前期, so it always gets
        // its columns.
        if (!figures[0].empty() || !figures[1].empty()) {
            for (std::size_t i = 0; i < figures.size(); ++i) {
                // Two spaces go before each column, and every figure is padded to its column's
                // width.
                right += "  " + Pad(figures[i], widths_[i], Align::Right);
            }
        }
        writer_.Line(0, mark + caption, right);
    }

    TextWriter& Writer() { return writer_; }

private:
    TextWriter writer_;
    std::array<int, 4> widths_{};
};

} // namespace

std::string RenderComparisonText(const Comparison& comparison, int columns) {
    ComparisonTable table(comparison, columns);
    TextWriter& text = table.Writer();
    text.Raw(comparison.Company);
    text.Raw("当期 " + comparison.CurrentYear + "  " + comparison.Company);
    text.Raw("前期 " + comparison.PreviousYear + "  " + comparison.PreviousCompany);
    for (const ComparisonWarning warning : comparison.Warnings) {
        text.Raw("注意: " + WarningText(warning));
    }
    const std::vector<Comparison::FlaggedLine> flagged = comparison.Flagged();
    text.Heading("確認したい増減 " + std::to_string(flagged.size()) + "件");
    text.Raw(RuleText(comparison.Rule));
    if (comparison.HasDeductions()) {
        text.Raw(kDeductionsText);
    }
    if (flagged.empty()) {
        text.Raw("（該当なし）");
    } else {
        table.Header();
        // The flagged list is in the order of the statements, so each title is written once,
        // before its first line.
        const ComparedStatement* statement = nullptr;
        for (const Comparison::FlaggedLine& entry : flagged) {
            if (entry.Statement != statement) {
                statement = entry.Statement;
                text.Raw(statement->Title);
            }
            // Flagged lines are indented one level under their statement's title, whatever their
            // depth, and always name their move.
            table.Row(kFlagMark, TextWriter::Indent(1) + LabelOf(*entry.Line, true),
                      FiguresOf(*entry.Line));
        }
    }
    for (const ComparedStatement& statement : comparison.Statements) {
        text.Heading(statement.Title);
        if (statement.Lines.empty()) {
            text.Raw("（記載なし）");
            continue;
        }
        table.Header();
        for (const ComparedLine& line : statement.Lines) {
            // Full statements are indented by depth and marked only when flagged.
            table.Row(line.Flagged ? kFlagMark : kNoMark,
                      TextWriter::Indent(line.Depth) + LabelOf(line, line.Flagged),
                      FiguresOf(line));
        }
    }
    return text.Take();
}

const char* const kDeductionsText =
    "減価償却累計額・貸倒引当金・割引手形・裏書手形・自己株式は、差し引く残高で示す";

std::string RuleText(const ComparisonRule& rule) {
    char text[256];
    // %g drops trailing zeros: a rule of 20.0 and 1.0 reads 20% and 1%.
    std::snprintf(
        text, sizeof text,
        "増減率 ±%g%% 以上、かつ 総資産（貸借対照表）・売上高（損益計算書、製造原価報告書）"
        "の %g%% 以上の増減と、片方の年にだけある行",
        rule.ChangePercent, rule.MaterialPercent);
    return text;
}

} // namespace zr::review
