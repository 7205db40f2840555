#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Columns a UTF-8 text takes on a terminal: two for East Asian wide and full-width characters,
// one for the rest (half-width katakana included).
int DisplayWidth(std::string_view text);

enum class Align { Left, Right };

// text with blanks on the side align leaves free, up to width columns; text as it is when it
// is that wide already.
std::string Pad(std::string_view text, int width, Align align);

// A table for a terminal, in columns as wide as their widest cell as the terminal shows it (a
// full-width character takes two columns), two blanks apart. Every command's table is one.
class TextTable {
public:
    struct Column {
        std::string Heading;
        Align Alignment = Align::Left;
    };

    explicit TextTable(std::vector<Column> columns);

    // A row of one cell per column (missing cells are empty).
    void AddRow(std::vector<std::string> cells);

    // The heading's line, then one line per row in the order added; no line ends in blanks.
    std::vector<std::string> Lines() const;
    // The headings, then each row's cells: the same table unaligned, for a script.
    std::vector<std::vector<std::string>> Cells() const;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace zr
