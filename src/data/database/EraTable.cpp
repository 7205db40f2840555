/*
 * Turns Gregorian dates into Japanese era form and writes them as text. Convert walks eras_ from
 * the front and takes the first era that starts on or before the date, so the table must stay
 * newest first. Format and FormatJapaneseDate both build their text from Convert's result.
 */
#include "data/database/EraTable.h"

#include <cstdio>

namespace zr {

// The order matters: with an older era listed first, Convert would pick it for every later date.
std::vector<TGengoRec> TEraTable::BuiltIn() {
    return {
        {"令和", "R", Date::FromYmd(2019, 5, 1), 2019},
        {"平成", "H", Date::FromYmd(1989, 1, 8), 1989},
        {"昭和", "S", Date::FromYmd(1926, 12, 25), 1926},
        {"大正", "T", Date::FromYmd(1912, 7, 30), 1912},
        {"明治", "M", Date::FromYmd(1868, 9, 8), 1868},
    };
}

TEraDate TEraTable::Convert(const Date& date) const {
    TEraDate result{{}, {}, date.Year(), date.Month(), date.Day()};
    // A date whose serial is zero or less gets no era and keeps its Gregorian year, month and day.
    if (date.Serial() <= 0) {
        return result;
    }
    for (const TGengoRec& era : eras_) {
        if (era.Start <= date) {
            result.Era = era.Name;
            result.Sign = era.Sign;
            // Example: 2019-04-30 falls before 令和's 2019-05-01, so 平成 matches and Year = 2019 -
            // 1989 + 1 = 31; 2019-05-01 gives 令和 year 1.
            result.Year = date.Year() - era.FirstYear + 1;
            break;
        }
    }
    return result;
}

std::string TEraTable::Format(const Date& date) const {
    const TEraDate era = Convert(date);
    char numbers[32];
    // %.2d pads to at least two digits, so 平成 1 becomes " 01/01/08" after the name; a date before
    // every era gives no name and a four-digit year after the leading space.
    std::snprintf(numbers, sizeof numbers, " %.2d/%.2d/%.2d", era.Year, era.Month, era.Day);
    return era.Era + numbers;
}

std::string FormatJapaneseDate(const Date& date, DatePattern pattern, const TEraTable* eras) {
    char text[64];
    if (eras != nullptr) {
        const TEraDate era = eras->Convert(date);
        // A date no era covers is written in full, with zero padding, even for the month-only
        // patterns.
        if (era.Era.empty()) {
            std::snprintf(text, sizeof text, "%.4d年%.2d月%.2d日", date.Year(), date.Month(),
                          date.Day());
        } else if (pattern == DatePattern::YearMonthDay) {
            std::snprintf(text, sizeof text, "%s %2d年%2d月%2d日", era.Era.c_str(), era.Year,
                          era.Month, era.Day);
        } else {
            std::snprintf(text, sizeof text, "%s %2d年%2d月", era.Era.c_str(), era.Year, era.Month);
        }
        return text;
    }
    switch (pattern) {
    case DatePattern::YearMonthDay:
        std::snprintf(text, sizeof text, "%4d年%2d月%2d日", date.Year(), date.Month(), date.Day());
        break;
    case DatePattern::YearMonth:
        std::snprintf(text, sizeof text, "%4d年%2d月", date.Year(), date.Month());
        break;
    case DatePattern::ShortYearMonth:
        // Only the last two digits, zero padded: 2005 gives "05年", while %2d pads the month with a
        // space, so May gives " 5月".
        std::snprintf(text, sizeof text, "%.2d年%2d月", date.Year() % 100, date.Month());
        break;
    }
    return text;
}

} // namespace zr
