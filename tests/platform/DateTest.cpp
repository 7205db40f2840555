/*
 * Checks the zr::Date value type: conversion between year/month/day and a day serial that is 0 on
 * 1899/12/30, refusal of days that do not exist, the three text formats and their two parsers,
 * month and day arithmetic, ClosingDateOfMonth, month lengths and ordering.
 */
#include "platform/Date.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zr {
namespace {

// Each row is checked both ways, FromYmd then Serial, and FromSerial back to an equal Date. For
// example, 1900/03/01 is 61: 1900/01/01 is 2, February 1 is 33, and February 1900 has 28 days. A
// serial that counted a 29 February 1900 would give 62. Days before 1899/12/30 take negative
// serials.
TEST(Date, SerialNumbers) {
    const struct {
        int year, month, day, serial;
    } cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const Date date = Date::FromYmd(c.year, c.month, c.day);
        EXPECT_EQ(date.Serial(), c.serial);
        EXPECT_EQ(Date::FromSerial(c.serial), date);
    }
    // A default Date is null and still reports serial 0, the same serial the table gives
    // 1899/12/30.
    EXPECT_TRUE(Date().IsNull());
    EXPECT_EQ(Date().Serial(), 0);
    EXPECT_FALSE(Date::FromYmd(1900, 1, 1).IsNull());
}

// Impossible days throw std::invalid_argument rather than rolling into the next month. The rows
// cover 29 February in a common year, months 13 and 0, and 31 April. 2000 passes because a
// multiple of 400 is a leap year.
TEST(Date, RefusesDaysThatDoNotExist) {
    EXPECT_THROW(Date::FromYmd(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(Date::FromYmd(2024, 13, 1), std::invalid_argument);
    EXPECT_THROW(Date::FromYmd(2024, 4, 31), std::invalid_argument);
    EXPECT_THROW(Date::FromYmd(2024, 0, 1), std::invalid_argument);
    EXPECT_NO_THROW(Date::FromYmd(2000, 2, 29));
}

// Every format pads month and day to two digits and the year to four, as 987 becomes 0987.
TEST(Date, Formats) {
    const Date date = Date::FromYmd(2024, 3, 5);
    EXPECT_EQ(date.FormatSlashed(), "2024/03/05");
    EXPECT_EQ(date.FormatCompact(), "20240305");
    EXPECT_EQ(date.FormatDashed(), "2024-03-05");
    EXPECT_EQ(Date::FromYmd(987, 12, 31).FormatSlashed(), "0987/12/31");
}

// ParseSlashed signals refusal with an empty optional, never an exception. The table shows it
// takes one- or two-digit month and day but exactly four year digits. It refuses surrounding
// blanks, extra or missing separators, signs and dashes, and it checks that the day exists.
TEST(Date, ParsesSlashedText) {
    const struct {
        const char* text;
        // -1 can serve as the marker because every accepted row has a serial of 0 or more.
        int serial; // -1: refused
    } cases[] = {
        {"2024/03/05", Date::FromYmd(2024, 3, 5).Serial()},
        {"2024/3/5", Date::FromYmd(2024, 3, 5).Serial()},
        {"2024/12/31", Date::FromYmd(2024, 12, 31).Serial()},
        {"1899/12/30", 0},
        {"2024/02/30", -1},
        {"2023/2/29", -1},
        {"2024/13/01", -1},
        {"2024/00/10", -1},
        {"24/03/05", -1},
        {"2024/003/05", -1},
        {"2024/03/05 ", -1},
        {" 2024/03/05", -1},
        {"2024/03/05/", -1},
        {"2024-03-05", -1},
        {"2024/03/", -1},
        {"2024//05", -1},
        {"2024/+3/05", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = Date::ParseSlashed(c.text);
        if (c.serial < 0) {
            EXPECT_FALSE(date.has_value());
        } else {
            ASSERT_TRUE(date.has_value());
            EXPECT_EQ(date->Serial(), c.serial);
        }
    }
}

// ParseCompact wants exactly eight digits that form a real day. Seven or nine digits, separators,
// blanks, a sign or month 13 all give nullopt.
TEST(Date, ParsesCompactText) {
    EXPECT_EQ(Date::ParseCompact("20240229"), Date::FromYmd(2024, 2, 29));
    for (const char* text :
         {"20230229", "2024031", "202403051", "2024-3-5", "2024 305", "+2024035", "20241301", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Date::ParseCompact(text).has_value());
    }
}

// AddMonths moves the month, then clamps the day to that month's length. So 31 January plus one
// month is 29 February in 2024 and 28 February in 2023. Going -18 months from 2024/08/31 lands in
// February 2023, where the day is clamped to 28.
TEST(Date, AddMonthsKeepsTheDayInsideTheMonth) {
    const struct {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        {"2024/01/31", 1, "2024/02/29"},  {"2023/01/31", 1, "2023/02/28"},
        {"2024/03/31", -1, "2024/02/29"}, {"2024/05/31", 1, "2024/06/30"},
        {"2024/11/15", 2, "2025/01/15"},  {"2024/01/15", -1, "2023/12/15"},
        {"2024/02/29", 12, "2025/02/28"}, {"2024/08/31", -18, "2023/02/28"},
        {"2024/06/10", 0, "2024/06/10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " + " + std::to_string(c.months));
        // The dereference relies on every from text being a valid slashed date.
        EXPECT_EQ(Date::ParseSlashed(c.from)->AddMonths(c.months).FormatSlashed(), c.to);
    }
}

TEST(Date, AddDaysCrossesMonthsAndYears) {
    EXPECT_EQ(Date::FromYmd(2024, 2, 28).AddDays(1), Date::FromYmd(2024, 2, 29));
    EXPECT_EQ(Date::FromYmd(2024, 12, 31).AddDays(1), Date::FromYmd(2025, 1, 1));
    EXPECT_EQ(Date::FromYmd(2025, 3, 1).AddDays(-1), Date::FromYmd(2025, 2, 28));
}

// Closing day 99 closes at the month's end, so April plus 10 months ends on the last day of
// February. A start after the closing day pushes the first close into the next month: 04/21 with
// day 20 closes 05/20. 01/31 with day 28 first closes 02/28, so month 1 is 03/28. Days 0 and 29
// give no date, while 20, 28 and 99 do.
TEST(Date, ClosingDateOfMonthFollowsTheClosingDay) {
    const struct {
        const char* start;
        int closingDay;
        int month;
        const char* closes; // "" when the closing day is refused
    } cases[] = {
        {"2024/04/01", 99, 0, "2024/04/30"},
        {"2024/04/01", 99, 10, "2025/02/28"}, // February of a common year
        {"2023/04/01", 99, 10, "2024/02/29"}, // and of a leap year
        {"2024/04/01", 20, 2, "2024/06/20"},
        {"2024/04/21", 20, 0, "2024/05/20"}, // a month from the 21st closes in the next one
        {"2024/04/21", 20, 11, "2025/04/20"},
        {"2024/01/31", 28, 1, "2024/03/28"},
        {"2024/04/01", 0, 3, ""},
        {"2024/04/01", 29, 3, ""},
    };
    for (const auto& c : cases) {
        const auto closes = ClosingDateOfMonth(*Date::ParseSlashed(c.start), c.closingDay, c.month);
        // A refused closing day turns into "" so it can be compared in the same column as real
        // dates.
        EXPECT_EQ(closes ? closes->FormatSlashed() : "", c.closes)
            << c.start << " day " << c.closingDay << " month " << c.month;
    }
}

// 1900 is a common year and 2000 a leap year, which covers both century rules.
TEST(Date, DaysInMonth) {
    EXPECT_EQ(Date::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(Date::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(Date::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(Date::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(Date::DaysInMonth(2024, 4), 30);
    EXPECT_EQ(Date::DaysInMonth(2024, 12), 31);
}

// Ordering follows the calendar across year and month boundaries.
TEST(Date, OrdersByDay) {
    EXPECT_LT(Date::FromYmd(2023, 12, 31), Date::FromYmd(2024, 1, 1));
    EXPECT_GT(Date::FromYmd(2024, 2, 1), Date::FromYmd(2024, 1, 31));
}

} // namespace
} // namespace zr
