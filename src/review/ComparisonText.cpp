#include "platform/TextTable.h"
#include "review/ComparisonView.h"
#include "review/StatementView.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zr::review {
namespace {

constexpr int kIndent = 2;
constexpr int kNarrowest = 60;
constexpr const char* kFlagMark = "* ";
constexpr const char* kNoMark = "  ";

using Figures = std::array<std::string, 4>; // 当期, 前期, 増減, 増減率

Figures FiguresOf(const ComparedLine& line) {
    const auto yen = [](const std::optional<Yen>& amount) {
        return amount ? FormatYen(*amount) : std::string();
    };
    if (!line.Current && !line.Previous) {
        return {};
    }
    return {yen(line.Current), yen(line.Previous), FormatYen(line.Change()),
            FormatPercent(line.ChangePercent())};
}

// The caption with which way it moved where that is news: a flagged line, a line of one year.
std::string LabelOf(const ComparedLine& line, bool withMove) {
    return withMove || line.OneYearOnly() ? line.Label + "（" + FlagReason(line) + "）"
                                          : line.Label;
}

std::string Spaces(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// Lines of a caption and four right-aligned figure columns, each as wide as its widest figure.
class ComparisonTable {
public:
    ComparisonTable(const Comparison& comparison, int columns)
        : columns_(std::max(columns, kNarrowest)) {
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
        int figuresWidth = 0;
        for (const int width : widths_) {
            figuresWidth += 2 + width;
        }
        captionWidth_ = columns_ - figuresWidth;
    }

    void Header() { Row(kNoMark, "", {"当期", "前期", "増減", "増減率"}); }

    // The caption and its figures on one line, or the figures on the next line when the
    // caption takes their room.
    void Row(const char* mark, const std::string& caption, const Figures& figures) {
        const std::string left = mark + caption;
        const int leftWidth = DisplayWidth(left);
        if (figures[0].empty() && figures[1].empty()) {
            out_ += left + '\n';
            return;
        }
        std::string right;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            right += Spaces(2 + widths_[i] - DisplayWidth(figures[i])) + figures[i];
        }
        if (leftWidth <= captionWidth_) {
            out_ += left + Spaces(captionWidth_ - leftWidth) + right + '\n';
        } else {
            out_ += left + '\n' + Spaces(captionWidth_) + right + '\n';
        }
    }

    void Heading(const std::string& title) {
        out_ += '\n' + title + '\n' + std::string(static_cast<std::size_t>(columns_), '-') + '\n';
    }
    void Raw(const std::string& text) { out_ += text + '\n'; }
    std::string Take() { return std::move(out_); }

private:
    int columns_;
    std::array<int, 4> widths_{};
    int captionWidth_ = 0;
    std::string out_;
};

} // namespace

std::string RenderComparisonText(const Comparison& comparison, int columns) {
    ComparisonTable table(comparison, columns);
    table.Raw(comparison.Company);
    table.Raw("当期 " + comparison.CurrentYear);
    table.Raw("前期 " + comparison.PreviousYear);
    const std::vector<Comparison::FlaggedLine> flagged = comparison.Flagged();
    table.Heading("確認したい増減 " + std::to_string(flagged.size()) + "件");
    table.Raw(RuleText(comparison.Rule));
    if (flagged.empty()) {
        table.Raw("（該当なし）");
    } else {
        table.Header();
        const ComparedStatement* statement = nullptr;
        for (const Comparison::FlaggedLine& entry : flagged) {
            if (entry.Statement != statement) {
                statement = entry.Statement;
                table.Raw(statement->Title);
            }
            table.Row(kFlagMark, Spaces(kIndent) + LabelOf(*entry.Line, true),
                      FiguresOf(*entry.Line));
        }
    }
    for (const ComparedStatement& statement : comparison.Statements) {
        table.Heading(statement.Title);
        if (statement.Lines.empty()) {
            table.Raw("（記載なし）");
            continue;
        }
        table.Header();
        for (const ComparedLine& line : statement.Lines) {
            table.Row(line.Flagged ? kFlagMark : kNoMark,
                      Spaces(line.Depth * kIndent) + LabelOf(line, line.Flagged), FiguresOf(line));
        }
    }
    return table.Take();
}

std::string RuleText(const ComparisonRule& rule) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "増減率 ±%g%% 以上、かつ 総資産（貸借対照表）・売上高（損益計算書、製造原価報告書）"
        "の %g%% 以上の増減と、片方の年にだけある行",
        rule.ChangePercent, rule.MaterialPercent);
    return text;
}

} // namespace zr::review
