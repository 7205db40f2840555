/*
 * Turns the fiscal-year and reporting-date texts of an intermediate file into calendar days and
 * finds where a one-year span ends. DateOf removes the dashes of the dashed form, then requires
 * exactly eight digits that name a real day; YearAfter gives the bound that a fiscal year's end
 * must stay before.
 */
#include "review/FileDates.h"

#include <algorithm>

namespace zr::review {

bool IsDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::chrono::year_month_day> DateOf(std::string text, bool dashed) {
    if (dashed) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
            return std::nullopt;
        }
        // "2024-03-31" becomes "20240331", so both forms go through the same eight-digit parse
        // below.
        text = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    }
    if (text.size() != 8 || !IsDecimal(text)) {
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (char c : std::string_view(text).substr(at, length)) {
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)),
                                          std::chrono::month(static_cast<unsigned>(number(4, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(6, 2)))};
    // ok() refuses days the calendar lacks, such as 20230229 or month 13; four digits keep the
    // year within 0 to 9999, which std::chrono::year holds.
    if (!day.ok()) {
        return std::nullopt;
    }
    return day;
}

std::chrono::sys_days YearAfter(std::chrono::year_month_day day) {
    // Starting from day 1 keeps the date valid before the days are added back: 2024-02-29 gives
    // 2025-02-01 plus 28 days, 2025-03-01; 2024-04-01 gives 2025-04-01.
    const std::chrono::year_month_day next{day.year() + std::chrono::years(1), day.month(),
                                           std::chrono::day(1)};
    return std::chrono::sys_days(next) + std::chrono::days(static_cast<unsigned>(day.day()) - 1);
}

} // namespace zr::review
