/*
 * Implements Date on std::chrono::year_month_day, with serial numbers counted as days from
 * 1899-12-30 so that serial arithmetic, AddDays and Serial share one epoch. Parsers return nullopt
 * for text that is not a real date, while FromYmd throws. ClosingDateOfMonth builds on AddMonths
 * and DaysInMonth.
 */
#include "platform/Date.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace zr {
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days(year{1899} / December / day{30});

// Reads exactly the digits of text as a number; false for anything else.
bool ReadDigits(std::string_view text, int& value) {
    // The digit check comes first because from_chars would accept a leading minus sign for int; a
    // run too large for int fails with result_out_of_range.
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::optional<Date> MakeDate(int y, int m, int d) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    // ok() rejects dates such as month 13 or 2023-02-29.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return Date(ymd);
}

std::string Format(const Date& date, const char* pattern) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, pattern, date.Year(), date.Month(), date.Day());
    return buffer;
}

} // namespace

Date Date::FromYmd(int year, int month, int day) {
    const auto date = MakeDate(year, month, day);
    if (!date) {
        throw std::invalid_argument("No such date: " + std::to_string(year) + "-" +
                                    std::to_string(month) + "-" + std::to_string(day));
    }
    return *date;
}

Date Date::FromSerial(int serial) {
    // Serial 45000 adds 45000 days to 1899-12-30, giving 2023-03-15.
    return Date(year_month_day(kEpoch + days{serial}));
}

Date Date::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The machine's local calendar day, not UTC, read through the reentrant localtime_r.
    localtime_r(&now, &local);
    return FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<Date> Date::ParseSlashed(std::string_view text) {
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    // Both slashes must be present; a third slash stays in the day text and fails the checks
    // below.
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view yearText = text.substr(0, first);
    const std::string_view monthText = text.substr(first + 1, second - first - 1);
    const std::string_view dayText = text.substr(second + 1);
    int y = 0;
    int m = 0;
    int d = 0;
    // "2024/3/5" passes with month "3" and day "5"; "24/03/05" fails on the year length; an empty
    // month fails in ReadDigits.
    if (yearText.size() != 4 || monthText.size() > 2 || dayText.size() > 2 ||
        !ReadDigits(yearText, y) || !ReadDigits(monthText, m) || !ReadDigits(dayText, d)) {
        return std::nullopt;
    }
    return MakeDate(y, m, d);
}

std::optional<Date> Date::ParseCompact(std::string_view text) {
    int y = 0;
    int m = 0;
    int d = 0;
    if (text.size() != 8 || !ReadDigits(text.substr(0, 4), y) ||
        !ReadDigits(text.substr(4, 2), m) || !ReadDigits(text.substr(6, 2), d)) {
        return std::nullopt;
    }
    return MakeDate(y, m, d);
}

int Date::DaysInMonth(int year, int month) {
    // February 2024 gives 29, February 2023 gives 28.
    const year_month_day_last last{std::chrono::year{year} /
                                   std::chrono::month{static_cast<unsigned>(month)} /
                                   std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int Date::Serial() const {
    return static_cast<int>((sys_days(ymd_) - kEpoch).count());
}

std::string Date::FormatSlashed() const {
    return Format(*this, "%04d/%02d/%02d");
}
std::string Date::FormatCompact() const {
    return Format(*this, "%04d%02d%02d");
}
std::string Date::FormatDashed() const {
    return Format(*this, "%04d-%02d-%02d");
}

Date Date::AddDays(int days) const {
    return FromSerial(Serial() + days);
}

Date Date::AddMonths(int months) const {
    // Adding months to a year_month rolls the year: 2024-11 plus 3 months is 2025-02.
    const year_month target = ymd_.year() / ymd_.month() + std::chrono::months{months};
    const day lastDay = (target / last).day();
    // The day is clamped to the target month, so 2024-01-31 plus one month is 2024-02-29.
    return Date(target / (ymd_.day() < lastDay ? ymd_.day() : lastDay));
}

std::optional<Date> ClosingDateOfMonth(const Date& periodStart, int closingDay, int monthIndex) {
    constexpr int kMonthEnd = 99;
    if (!(closingDay >= 1 && closingDay <= 28) && closingDay != kMonthEnd) {
        return std::nullopt;
    }
    // When the closing day comes before the start day, each period month closes in the next
    // calendar month. For example, a period starting 2024-04-21 with closing day 20 and index 0
    // moves to May and gives 2024-05-20.
    const int shift = closingDay < periodStart.Day() ? 1 : 0;
    const Date moved = periodStart.AddMonths(monthIndex + shift);
    const int day =
        closingDay == kMonthEnd ? Date::DaysInMonth(moved.Year(), moved.Month()) : closingDay;
    // Cannot throw: days 1 to 28 exist in every month, and 99 has been replaced by the month's
    // length.
    return Date::FromYmd(moved.Year(), moved.Month(), day);
}

} // namespace zr
