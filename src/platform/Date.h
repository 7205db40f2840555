#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// A calendar date. Serial numbers count days since 1899-12-30, so serial 0 is the "no date"
// that settings and the accounting data use.
class Date {
public:
    constexpr Date() = default; // serial 0
    explicit constexpr Date(std::chrono::year_month_day ymd) : ymd_(ymd) {}
    // Throws std::invalid_argument for a date that does not exist.
    static Date FromYmd(int year, int month, int day);
    static Date FromSerial(int serial);
    static Date Today();

    // "yyyy/mm/dd" (one-digit month and day accepted); nullopt when not a real date.
    static std::optional<Date> ParseSlashed(std::string_view text);
    // "yyyymmdd"; nullopt when not a real date.
    static std::optional<Date> ParseCompact(std::string_view text);

    static int DaysInMonth(int year, int month);

    int Serial() const;
    bool IsNull() const { return Serial() == 0; }
    int Year() const { return static_cast<int>(ymd_.year()); }
    int Month() const { return static_cast<int>(static_cast<unsigned>(ymd_.month())); }
    int Day() const { return static_cast<int>(static_cast<unsigned>(ymd_.day())); }
    std::chrono::year_month_day Ymd() const { return ymd_; }

    std::string FormatSlashed() const; // yyyy/mm/dd
    std::string FormatCompact() const; // yyyymmdd
    std::string FormatDashed() const;  // yyyy-mm-dd

    Date AddDays(int days) const;
    // Moves by whole months; the day is limited to the length of the target month.
    Date AddMonths(int months) const;

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date& a, const Date& b) { return a.ymd_ <=> b.ymd_; }

private:
    std::chrono::year_month_day ymd_{std::chrono::year{1899}, std::chrono::month{12},
                                     std::chrono::day{30}};
};

// The day on which the month monthIndex months after the first month of a period starting on
// periodStart closes, under closing day closingDay (1 to 28, or 99 for the month end). A month
// that closes on the 20th but starts on the 21st ends in the following calendar month. nullopt
// for any other closing day.
std::optional<Date> ClosingDateOfMonth(const Date& periodStart, int closingDay, int monthIndex);

} // namespace zr
