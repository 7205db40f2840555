/*
 * Splits a line into parts one run at a time. Split walks the text with a single position and
 * hands quoted runs to ExtractQuoted. Between parts it skips blanks (only for the comma) and at
 * most one delimiter. Parts are kept in order in parts_, which Item reads by index.
 */
#include "export/MojiBunkatu.h"

namespace zr {
namespace {

constexpr char kQuote = '"';

bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 1 to 32 count as blanks; a zero byte does not, so it stays inside a part.
    return byte >= 1 && byte <= ' ';
}

// The quoted part starting at text[pos]; pos ends behind the closing quote (or the text).
std::string ExtractQuoted(std::string_view text, std::size_t& pos) {
    std::string part;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] != kQuote) {
            part += text[pos++];
        } else if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
            part += kQuote;
            pos += 2;
        } else {
            ++pos;
            break;
        }
    }
    // With no closing quote the part runs to the end of the text, and pos then equals its size.
    return part;
}

} // namespace

void TMojiBunkatu::Split(std::string_view text) {
    parts_.clear();
    const bool commaText = delimiter_ == ',';
    const auto skipBlanks = [&](std::size_t& pos) {
        while (commaText && pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
    };

    std::size_t pos = 0;
    skipBlanks(pos);
    while (pos < text.size()) {
        if (text[pos] == kQuote) {
            parts_.push_back(ExtractQuoted(text, pos));
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != delimiter_ &&
                   !(commaText && IsBlank(text[pos]))) {
                ++pos;
            }
            parts_.emplace_back(text.substr(start, pos - start));
        }
        skipBlanks(pos);
        if (pos < text.size() && text[pos] == delimiter_) {
            // Example with the comma: "a,,b ," gives "a", then "" for the empty run between the
            // commas, then "b", and a last "" for the closing comma.
            if (pos + 1 == text.size()) {
                parts_.emplace_back(); // a delimiter at the very end opens one more, empty part
            }
            ++pos;
            skipBlanks(pos);
        }
    }
    if (parts_.empty()) {
        parts_.emplace_back();
    }
}

std::string TMojiBunkatu::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return {};
    }
    return parts_[static_cast<std::size_t>(index)];
}

} // namespace zr
