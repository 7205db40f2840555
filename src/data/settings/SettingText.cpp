/*
 * Converts between settings text and dates or amounts, leaving parsing and slashed formatting to
 * Date and Amount.
 */
#include "data/settings/SettingText.h"

#include <cstdio>

namespace zr {

std::string FormatDateText(int kind, const fb::Timestamp& when) {
    const Date& date = when.date;
    if (date.IsNull()) {
        return {};
    }
    char text[48];
    if (kind == 2) {
        // Year() % 100 keeps the last two digits, zero-padded, so year 2005 prints as 05.
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.Year() % 100, date.Month(),
                      date.Day());
    } else if (kind == 4) {
        return date.FormatSlashed();
    } else {
        std::snprintf(text, sizeof text, "%s %02d:%02d", date.FormatSlashed().c_str(), when.hour,
                      when.minute);
    }
    return text;
}

Amount TextToAmount(std::string_view text) {
    return Amount::ParseOrZero(text);
}

Date TextToDate(std::string_view text) {
    // Text that does not parse gives a default Date, the null date.
    return Date::ParseSlashed(text).value_or(Date());
}

} // namespace zr
