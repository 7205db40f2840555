#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zr::review {

// Only the digits 0 to 9, at least one.
bool IsDecimal(std::string_view text);

// "yyyymmdd" (BASIC) or "yyyy-mm-dd" (the officers' and the notes' dates) of a real day.
std::optional<std::chrono::year_month_day> DateOf(std::string text, bool dashed);

// The same day a year later (a year from 29 February ends on 1 March): a fiscal year starting
// on day ends before it.
std::chrono::sys_days YearAfter(std::chrono::year_month_day day);

} // namespace zr::review
