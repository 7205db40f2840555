/*
 * Builds terminal text in one string buffer that each method extends by whole lines ending in a
 * newline, and Take hands over. Widths are measured with DisplayWidth and padded with Pad, so wide
 * characters count as the terminal shows them.
 */
#include "review/TextWriter.h"

#include "platform/TextTable.h"

#include <algorithm>

namespace zr::review {
namespace {

constexpr int kIndent = 2;
constexpr int kNarrowest = 40;

} // namespace

// A narrower request is raised to the minimum, so a call with 20 columns writes 40-column lines
// and rules.
TextWriter::TextWriter(int columns) : columns_(std::max(columns, kNarrowest)) {}

std::string TextWriter::Indent(int depth) {
    // A negative depth is clamped to no indent rather than a negative string length.
    return std::string(static_cast<std::size_t>(std::max(depth * kIndent, 0)), ' ');
}

void TextWriter::Line(int depth, const std::string& label, const std::string& figure) {
    const std::string left = Indent(depth) + label;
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

void TextWriter::Labelled(int depth, const std::string& label, const std::string& text) {
    const std::string left = Indent(depth) + label;
    // Without a caption the text is indented one level deeper, as the wrapped text of a captioned
    // line would be.
    if (label.empty()) {
        out_ += Indent(depth + 1) + text + '\n';
    } else if (DisplayWidth(left) + 2 + DisplayWidth(text) <= columns_) {
        out_ += left + "  " + text + '\n';
    } else {
        out_ += left + '\n' + Indent(depth + 1) + text + '\n';
    }
}

void TextWriter::Heading(const std::string& title) {
    out_ += '\n' + title + '\n' + std::string(static_cast<std::size_t>(columns_), '-') + '\n';
}

} // namespace zr::review
