/*
 * Measures UTF-8 text in terminal columns and lays out tables from those widths. AddRow makes each
 * row one cell per column. Lines sizes every column to its widest cell or heading, pads each cell
 * by the column's alignment, joins the cells with two blanks and trims the blanks at the line's
 * end. Cells returns the same heading and rows with no padding.
 */
#include "platform/TextTable.h"

#include <algorithm>

namespace zr {
namespace {

// East Asian Width W and F (Unicode's EastAsianWidth.txt), by the blocks a Japanese text uses.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x2460 && c <= 0x24FF) ||
           (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

int DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead byte's marker bits are masked off, and each continuation byte adds six bits.
        // For example, "日" is E6 97 A5: the length is 3 and the mask 0x0F leaves 0x6, which gives
        // 0x197 and then 0x65E5. That is inside 0x4E00–0x9FFF, so the character counts 2.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // A sequence cut short by the end of the text is decoded from the bytes present, and i +=
        // length then ends the loop.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        width += IsWide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

std::string Pad(std::string_view text, int width, Align align) {
    // The count is clamped at 0, so text wider than width comes back unchanged. For example, "日本"
    // (width 4) padded to 6 on the right gives "  日本".
    const std::string blanks(static_cast<std::size_t>(std::max(width - DisplayWidth(text), 0)),
                             ' ');
    return align == Align::Left ? std::string(text) + blanks : blanks + std::string(text);
}

TextTable::TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
    // Extra cells are dropped and missing ones become empty, so every row has exactly
    // columns_.size() cells for Lines to index widths and columns_.
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

std::vector<std::vector<std::string>> TextTable::Cells() const {
    std::vector<std::vector<std::string>> cells{{}};
    for (const Column& column : columns_) {
        cells.front().push_back(column.Heading);
    }
    cells.insert(cells.end(), rows_.begin(), rows_.end());
    return cells;
}

std::vector<std::string> TextTable::Lines() const {
    const std::vector<std::string> heading = Cells().front();
    std::vector<int> widths(columns_.size(), 0);
    for (const auto& cells : rows_) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
        }
    }
    for (std::size_t i = 0; i < heading.size(); ++i) {
        widths[i] = std::max(widths[i], DisplayWidth(heading[i]));
    }
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i == 0 ? "" : "  ") + Pad(cells[i], widths[i], columns_[i].Alignment);
        }
        // Removes the left-aligned last column's padding; a line of blanks alone becomes empty,
        // since npos + 1 wraps to 0.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    std::vector<std::string> lines{line(heading)};
    for (const auto& cells : rows_) {
        lines.push_back(line(cells));
    }
    return lines;
}

} // namespace zr
