/*
 * Converts settings text to a typed SettingValue by its type word, and back. The parsers are
 * tolerant: bad text falls back to zero, false or the null date instead of failing. Formatting
 * follows the kind of value the variant holds.
 */
#include "data/settings/SettingValue.h"

#include "data/settings/SettingText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace zr {
namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    // toupper needs values in the unsigned char range; a plain char above 127 would be negative.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// Trims spaces only; a text of nothing but spaces becomes empty.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::int32_t IntOrZero(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Takes optional surrounding spaces and one leading +. Leftover characters, empty text or a
    // value outside int32 (from_chars reports result_out_of_range) give 0: " 42 " is 42, "+7" is
    // 7, "12a" is 0.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

double RealOrZero(std::string_view text) {
    const std::string copy(Trimmed(text));
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod must consume the whole trimmed text: "1.5" is 1.5, while "1.5x" and "" are 0.
    return !copy.empty() && end == copy.c_str() + copy.size() ? value : 0.0;
}

} // namespace

SettingValue SettingFromText(std::string_view type, std::string_view text) {
    if (type == kSettingText) {
        return std::string(text);
    }
    if (type == kSettingBool) {
        // Only TRUE in any letter case counts, and the text is not trimmed, so " TRUE" reads
        // false.
        return Upper(text) == "TRUE";
    }
    if (type == kSettingDate) {
        return TextToDate(Trimmed(text));
    }
    if (type == kSettingInt) {
        return IntOrZero(text);
    }
    if (type == kSettingAmount) {
        return TextToAmount(Trimmed(text));
    }
    if (type == kSettingReal) {
        return RealOrZero(text);
    }
    return std::string(kSettingTypeError);
}

std::optional<std::string> SettingToText(std::string_view type, const SettingValue& value) {
    // type only has to be a known word; the text follows the kind the variant holds, so a bool
    // under 整数 is written as TRUE.
    const bool known = type == kSettingText || type == kSettingBool || type == kSettingDate ||
                       type == kSettingInt || type == kSettingAmount || type == kSettingReal;
    if (!known) {
        return std::nullopt;
    }
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "TRUE" : "FALSE";
            } else if constexpr (std::is_same_v<T, Date>) {
                return v.IsNull() ? std::string() : v.FormatSlashed();
            } else if constexpr (std::is_same_v<T, Amount>) {
                return v.ToText();
            } else if constexpr (std::is_same_v<T, double>) {
                // to_string prints six decimals, then trailing zeros and a bare point are dropped:
                // 2.5 gives "2.500000" and then "2.5", 3.0 gives "3", and values below 0.0000005
                // print "0".
                std::string text = std::to_string(v);
                text.erase(text.find_last_not_of('0') + 1);
                if (!text.empty() && text.back() == '.') {
                    text.pop_back();
                }
                return text;
            } else {
                return std::to_string(v);
            }
        },
        value);
}

std::int32_t SettingInt(const SettingValue& value) {
    const auto* v = std::get_if<std::int32_t>(&value);
    return v != nullptr ? *v : 0;
}

std::string SettingString(const SettingValue& value) {
    const auto* v = std::get_if<std::string>(&value);
    return v != nullptr ? *v : std::string();
}

} // namespace zr
