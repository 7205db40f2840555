#include "review/TextView.h"

#include "platform/TextTable.h"
#include "review/StatementView.h"

#include <algorithm>

namespace zr::review {
namespace {

constexpr int kIndent = 2;
constexpr int kNarrowest = 40;

std::string Spaces(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

class TextWriter {
public:
    explicit TextWriter(int columns) : columns_(std::max(columns, kNarrowest)) {}

    // A caption at the left and a figure flush right, or on two lines when both do not fit.
    void Line(int depth, const std::string& label, const std::string& figure) {
        const std::string left = Spaces(depth * kIndent) + label;
        const int leftWidth = DisplayWidth(left);
        const int figureWidth = DisplayWidth(figure);
        if (figure.empty()) {
            out_ += left + '\n';
        } else if (leftWidth + 2 + figureWidth <= columns_) {
            out_ += left + Pad(figure, columns_ - leftWidth, Align::Right) + '\n';
        } else {
            out_ += left + '\n' + Pad(figure, columns_, Align::Right) + '\n';
        }
    }
    // A caption followed by its text on the same line, or the text indented below it when both
    // do not fit.
    void Labelled(int depth, const std::string& label, const std::string& text) {
        const std::string left = Spaces(depth * kIndent) + label;
        if (label.empty()) {
            out_ += Spaces((depth + 1) * kIndent) + text + '\n';
        } else if (DisplayWidth(left) + 2 + DisplayWidth(text) <= columns_) {
            out_ += left + "  " + text + '\n';
        } else {
            out_ += left + '\n' + Spaces((depth + 1) * kIndent) + text + '\n';
        }
    }
    void Heading(const std::string& title) {
        out_ += '\n' + title + '\n' + std::string(static_cast<std::size_t>(columns_), '-') + '\n';
    }
    void Raw(const std::string& text) { out_ += text + '\n'; }
    std::string Take() { return std::move(out_); }

private:
    int columns_;
    std::string out_;
};

constexpr const char* kFailedMark = "  【不一致】";

void CheckLine(TextWriter& writer, const CheckResult& check) {
    const std::string caption = std::string("[") + StateWord(check.State) + "] " + check.Title;
    if (check.HasFigures()) {
        writer.Line(1, caption, CheckFiguresText(check));
    } else {
        writer.Labelled(1, caption, CheckFiguresText(check));
    }
}

} // namespace

std::string RenderText(const IntermediateFile& file, const std::vector<CheckResult>& checks,
                       int columns) {
    TextWriter writer(columns);
    writer.Raw(FileHeading(file));
    for (const ViewSection& section : BuildView(file, checks)) {
        writer.Heading(section.Title);
        if (section.Rows.empty()) {
            writer.Raw("（記載なし）");
        }
        for (const ViewRow& row : section.Rows) {
            const std::string label = row.Failed ? row.Label + kFailedMark : row.Label;
            if (!row.Text.empty()) {
                writer.Labelled(row.Depth, label, row.Text);
            } else {
                writer.Line(row.Depth, label, row.Amount ? FormatYen(*row.Amount) : "");
            }
        }
    }
    writer.Heading("検算");
    for (const CheckGroup& group : GroupChecks(checks)) {
        writer.Raw(group.Title);
        for (const CheckResult* check : group.Checks) {
            CheckLine(writer, *check);
        }
    }
    writer.Raw(ChecksSummary(checks));
    return writer.Take();
}

std::string RenderCheckSummary(const std::vector<CheckResult>& checks, int columns) {
    TextWriter writer(columns);
    writer.Raw(ChecksSummary(checks));
    for (const CheckGroup& group : GroupChecks(checks)) {
        for (const CheckResult* check : group.Checks) {
            if (check->State == CheckState::Failed || check->State == CheckState::Warning) {
                CheckLine(writer, *check);
            }
        }
    }
    return writer.Take();
}

} // namespace zr::review
