#include "review/TextView.h"

#include "review/StatementView.h"

#include <algorithm>

namespace zr::review {
namespace {

constexpr int kIndent = 2;
constexpr int kNarrowest = 40;

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x2460 && c <= 0x24FF) ||
           (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x20000 && c <= 0x3FFFD);
}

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
            out_ += left + Spaces(columns_ - leftWidth - figureWidth) + figure + '\n';
        } else {
            out_ += left + '\n' + Spaces(columns_ - figureWidth) + figure + '\n';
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

int DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        width += IsWide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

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
