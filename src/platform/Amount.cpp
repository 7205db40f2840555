/*
 * Fixed-point money amounts stored as an int64 count of ten-thousandths of a yen. ParseOrZero
 * reads text with optional blanks, sign, yen sign, thousands separators and decimals, and returns
 * zero for anything it cannot read. Parsing rounds a fifth decimal, and RoundedYen rounds halves
 * away from zero. The formatters either give whole yen or exact text.
 */
#include "platform/Amount.h"

#include <algorithm>
#include <limits>

namespace zr {
namespace {

// Four decimals are kept, matching the existing comment's value x 10000 scale.
constexpr int kDecimals = 4;

// Only spaces and tabs are trimmed; a blank between the sign and the digits makes parsing fail.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// The yen sign as the accounting product writes it: a CP932 backslash decodes to "\".
bool ConsumeCurrencySign(std::string_view& text) {
    return ConsumePrefix(text, "\\") || ConsumePrefix(text, "\u00A5");
}

bool ConsumeSign(std::string_view& text, bool& negative) {
    if (ConsumePrefix(text, "-")) {
        negative = true;
        return true;
    }
    return ConsumePrefix(text, "+");
}

// value = value * 10 + digit, false on overflow.
bool AppendDigit(std::int64_t& value, char digit) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const int d = digit - '0';
    // The check is rearranged so that it cannot overflow itself. With value 922337203685477580,
    // the digit 7 passes and gives the int64 maximum, while 8 fails because (max-8)/10 is
    // 922337203685477579.
    if (value > (kMax - d) / 10) {
        return false;
    }
    value = value * 10 + d;
    return true;
}

// Parses an unsigned decimal with optional thousands separators into value x 10000; false when
// the text is not such a number or does not fit.
bool ParseUnsigned(std::string_view text, std::int64_t& raw) {
    std::int64_t whole = 0;
    bool anyDigit = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char c = text[i];
        if (c == ',') {
            // A separator stands only between digits.
            if (!anyDigit || i + 1 >= text.size() || !IsDigit(text[i + 1])) {
                return false;
            }
            continue;
        }
        if (!IsDigit(c) || !AppendDigit(whole, c)) {
            return false;
        }
        anyDigit = true;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size()) {
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            if (!IsDigit(c)) {
                return false;
            }
            anyDigit = true;
            // For "1.23456" the first four decimals give 2345, the 6 sets roundUp, and the raw
            // value becomes 12346; digits after the fifth are only checked to be digits.
            if (fractionDigits < kDecimals) {
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            } else if (fractionDigits == kDecimals) {
                roundUp = c >= '5';
                ++fractionDigits;
            }
        }
    }
    // ".5" gives 5000 and "1." gives 10000, but ".", "" and "-" alone fail.
    if (!anyDigit) {
        return false;
    }
    // Short fractions are padded on the right, so "1.5" gives a fraction of 5000, not 5.
    for (int d = std::min(fractionDigits, kDecimals); d < kDecimals; ++d) {
        fraction *= 10;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // This checks that whole*kScale + fraction + roundUp stays at or below the int64 maximum
    // before computing it.
    if (whole > (kMax - fraction - (roundUp ? 1 : 0)) / Amount::kScale) {
        return false;
    }
    raw = whole * Amount::kScale + fraction + (roundUp ? 1 : 0);
    return true;
}

} // namespace

std::int64_t Amount::RoundedYen() const {
    // C++ division truncates toward zero, so -25000 gives whole -2 and rest -5000, which rounds
    // down to -3; 24999 gives 2 and 25000 gives 3.
    const std::int64_t whole = raw_ / kScale;
    const std::int64_t rest = raw_ % kScale;
    if (rest >= kScale / 2) {
        return whole + 1;
    }
    if (rest <= -kScale / 2) {
        return whole - 1;
    }
    return whole;
}

Amount Amount::ParseOrZero(std::string_view text) {
    text = TrimBlanks(text);
    // Both "-\1,000" and "\-1,000" occur; one sign and one currency sign at most.
    bool negative = false;
    // "-\1,000" takes the leading sign; "\-1,000" takes the sign after the currency sign. A second
    // sign, as in "--1", leaves "-1" for ParseUnsigned, which fails, so the result is zero.
    const bool signFirst = ConsumeSign(text, negative);
    const bool currency = ConsumeCurrencySign(text);
    if (currency && !signFirst) {
        ConsumeSign(text, negative);
    }
    std::int64_t raw = 0;
    if (!ParseUnsigned(text, raw)) {
        // Any unreadable text yields zero rather than an error.
        return Amount();
    }
    return Amount(negative ? -raw : raw);
}

std::string Amount::FormatHash() const {
    const std::int64_t yen = RoundedYen();
    // An amount below half a yen in either direction gives an empty string instead of "0".
    return yen == 0 ? std::string() : std::to_string(yen);
}

std::string Amount::Format0() const {
    return std::to_string(RoundedYen());
}

std::string Amount::ToText() const {
    // Work on the magnitude as unsigned so the smallest int64 has a text too.
    const bool negative = raw_ < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    std::string text = std::to_string(magnitude / kScale);
    const std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        // Adding kScale pads the fraction to four digits: 500 becomes "10500", then "0500", and
        // after the trailing zeros are cut it becomes "05", so 10500 prints as "1.05".
        std::string digits = std::to_string(fraction + kScale).substr(1);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += '.' + digits;
    }
    return negative ? '-' + text : text;
}

} // namespace zr
