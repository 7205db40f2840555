#pragma once

#include <string>

namespace zr::review {

// Text for a terminal that many columns wide (at least 40): captions indented by their depth,
// figures flush right, widths counted as the terminal shows them.
class TextWriter {
public:
    explicit TextWriter(int columns);

    // A caption at the left and a figure flush right, or on two lines when both do not fit.
    void Line(int depth, const std::string& label, const std::string& figure);
    // A caption followed by its text on the same line, or the text indented below it when both
    // do not fit.
    void Labelled(int depth, const std::string& label, const std::string& text);
    // A blank line, the title, and a rule as wide as the text.
    void Heading(const std::string& title);
    void Raw(const std::string& text) { out_ += text + '\n'; }
    std::string Take() { return std::move(out_); }

    // The blanks that indent a caption of that depth.
    static std::string Indent(int depth);

private:
    int columns_;
    std::string out_;
};

} // namespace zr::review
