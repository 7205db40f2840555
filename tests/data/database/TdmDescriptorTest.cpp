/*
 * Unit tests for the pure helpers behind the account information, none of which touches a
 * database. They cover period slot numbering, month counts under a closing day, the previous-year
 * dates DerivePeriods fills in, and data and code type labels. They also cover Japanese era
 * formatting and the text form of typed settings. Each test feeds a table of cases through one
 * function and names the input on failure; the DerivePeriods numbers agree with the StartPeriodNo,
 * EndPeriodNo and MonthCount tables.
 */
#include "data/database/AccInfoDerive.h"
#include "data/database/EraTable.h"
#include "data/settings/SettingValue.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(PeriodSlots, StartPeriodSkipsTheAdjustmentSlotAfterEachQuarter) {
    // Slots run 0 to 14 with one adjustment slot after each quarter: slot = (KAISINO − 1) +
    // (KAISINO − 1) / 3, so 10 gives 9 + 3 = 12; 0 and 13 give 0.
    const std::pair<int, int> cases[] = {{1, 0},  {3, 2},   {4, 4},   {6, 6}, {7, 8},
                                         {9, 10}, {10, 12}, {12, 14}, {0, 0}, {13, 0}};
    for (const auto& [kaisino, slot] : cases) {
        EXPECT_EQ(StartPeriodNo(kaisino), slot) << "KAISINO " << kaisino;
    }
}

TEST(PeriodSlots, MonthCountMovesBothDatesToTheirClosingDate) {
    struct Case {
        Date from, to;
        int sime;
        int months;
    };
    // The result is the number of months between the two closing dates. Under SIME 20, 2018-03-21
    // closes on 2018-04-20 and so counts 11 to 2019-03-20, while 2018-03-20 closes that same day
    // and counts 12.
    const Case cases[] = {
        {Date::FromYmd(2018, 4, 1), Date::FromYmd(2019, 3, 31), 99, 11},
        {Date::FromYmd(2018, 4, 1), Date::FromYmd(2018, 4, 30), 99, 0},
        // Closing day 20: the 21st already belongs to the next month's period.
        {Date::FromYmd(2018, 3, 21), Date::FromYmd(2019, 3, 20), 20, 11},
        {Date::FromYmd(2018, 3, 20), Date::FromYmd(2019, 3, 20), 20, 12},
        // January 31st under closing day 28 closes on February 28th.
        {Date::FromYmd(2019, 1, 31), Date::FromYmd(2019, 2, 28), 28, 0},
        // A closing day of 30 moves nothing.
        {Date::FromYmd(2018, 4, 30), Date::FromYmd(2018, 5, 1), 30, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonthCount(c.from, c.to, c.sime), c.months)
            << c.from.FormatSlashed() << " - " << c.to.FormatSlashed() << " SIME " << c.sime;
    }
}

TEST(PeriodSlots, EndPeriodOfShortAndFullYears) {
    // End slots use the same spacing: months + 1 + months / 3, so 8 gives 9 + 2 = 11 and 11 gives
    // 12 + 3 = 15; both 12 and −1 give −1.
    const std::pair<int, int> cases[] = {{0, 1},  {2, 3},   {3, 5},   {5, 7},  {8, 11},
                                         {9, 13}, {11, 15}, {12, -1}, {-1, -1}};
    for (const auto& [months, slot] : cases) {
        EXPECT_EQ(EndPeriodNo(months), slot) << months << " months";
    }
}

TEST(PeriodSlots, PreviousYearsFromStoredStartsOrTwelveMonthsBack) {
    TACCINF info;
    info.KISHU = Date::FromYmd(2018, 4, 1);
    info.KIMATU = Date::FromYmd(2019, 3, 31);
    info.KAISI = Date::FromYmd(2018, 10, 1);
    info.SIME = 99;
    info.KAISINO = 7;
    // KAISINO 7 gives start slot 8, the 11-month year gives end slot 15, and April to October
    // counts 6. Without zKISHU the previous years are the same dates twelve and twenty-four months
    // back.
    DerivePeriods(info);
    EXPECT_EQ(info.StartPeriodNo, 8);
    EXPECT_EQ(info.EndPeriodNo, 15);
    EXPECT_EQ(info.KaisiMonths, 6);
    EXPECT_EQ(info.KimatuMonths, 11);
    EXPECT_EQ(info.PrevKISHU, Date::FromYmd(2017, 4, 1));
    EXPECT_EQ(info.PrevKIMATU, Date::FromYmd(2018, 3, 31));
    EXPECT_EQ(info.PrevPrevKISHU, Date::FromYmd(2016, 4, 1));
    EXPECT_EQ(info.PrevPrevKIMATU, Date::FromYmd(2017, 3, 31));

    // A short previous year is known only from the stored start.
    info.zKISHU = Date::FromYmd(2017, 10, 1);
    // zKISHU takes the place of the twelve-month rule for PrevKISHU. PrevPrevKISHU is then twelve
    // months before it, and PrevPrevKIMATU is the day before PrevKISHU.
    DerivePeriods(info);
    EXPECT_EQ(info.PrevKISHU, Date::FromYmd(2017, 10, 1));
    EXPECT_EQ(info.PrevPrevKISHU, Date::FromYmd(2016, 10, 1));
    EXPECT_EQ(info.PrevPrevKIMATU, Date::FromYmd(2017, 9, 30));
}

TEST(TypeLabels, KnownKindsAndSchemes) {
    struct Case {
        int dataType, codeType;
        const char* combined;
        bool medicalGeneral;
    };
    // Only data type 2 accepts several code types, and only it shows the code type in the combined
    // label.
    const Case cases[] = {
        {1, 1, "法人", false},         {2, 1, "個人／一般", false},
        {2, 2, "個人／不動産", false}, {2, 3, "個人／クリニック", false},
        {2, 4, "個人／農業", false},   {3, 1, "医療法人", true},
    };
    for (const Case& c : cases) {
        TACCINF info;
        info.DATATYPE = c.dataType;
        info.CODETYPE = c.codeType;
        ASSERT_NO_THROW(SetTypeLabels(info)) << c.combined;
        EXPECT_EQ(CombinedTypeLabel(info), c.combined);
        EXPECT_EQ(info.MedicalGeneral, c.medicalGeneral) << c.combined;
    }
}

TEST(TypeLabels, RefusedCombinationsNameTheValue) {
    struct Case {
        int dataType, codeType;
        const char* message;
    };
    // Each refusal names the rejected value in its message. Pairs (1,2) and (3,2) both name
    // CodeType=2 yet use different wording, and an unknown data type names DataType.
    const Case cases[] = {
        {1, 2, "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)"},
        {2, 5, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)"},
        {3, 2, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"},
        {4, 1, "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=4)"},
    };
    for (const Case& c : cases) {
        TACCINF info;
        info.DATATYPE = c.dataType;
        info.CODETYPE = c.codeType;
        try {
            SetTypeLabels(info);
            ADD_FAILURE() << "accepted " << c.dataType << "/" << c.codeType;
        } catch (const EAccInfoError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(EraTable, BuiltInErasIncludeReiwa) {
    TEraTable eras;
    eras.Assign(TEraTable::BuiltIn());
    struct Case {
        Date date;
        const char* text;
    };
    // 1989-01-07 is the last day shown under the earlier era and 1989-01-08 the first of the next,
    // which starts again at year 01.
    const Case cases[] = {
        {Date::FromYmd(2019, 4, 30), "平成 31/04/30"},
        {Date::FromYmd(2019, 5, 1), "令和 01/05/01"},
        {Date::FromYmd(2024, 3, 31), "令和 06/03/31"},
        {Date::FromYmd(1989, 1, 7), "昭和 64/01/07"},
        {Date::FromYmd(1989, 1, 8), "平成 01/01/08"},
        {Date::FromYmd(1900, 1, 1), "明治 33/01/01"},
        // Dates up to the serial day 0 (1899-12-30) keep the Gregorian year and no era.
        {Date::FromYmd(1899, 12, 30), " 1899/12/30"},
        {Date::FromYmd(1868, 9, 8), " 1868/09/08"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eras.Format(c.date), c.text);
    }
    // A default-constructed Date converts to no era.
    EXPECT_EQ(eras.Convert(Date()).Era, "");
}

TEST(EraTable, DatesForPeopleInTheWesternCalendarOrByEra) {
    TEraTable eras;
    eras.Assign(TEraTable::BuiltIn());
    struct Case {
        Date date;
        DatePattern pattern;
        const TEraTable* eras;
        const char* text;
    };
    const Date april = Date::FromYmd(2024, 4, 1);
    // Without a table the Western year is used, two digits of it for ShortYearMonth. With a table
    // ShortYearMonth gives the same text as YearMonth, and a date before every era falls back to a
    // full Western date, day included, even for YearMonth.
    const Case cases[] = {
        {april, DatePattern::YearMonthDay, nullptr, "2024年 4月 1日"},
        {april, DatePattern::YearMonth, nullptr, "2024年 4月"},
        {Date::FromYmd(2009, 11, 30), DatePattern::ShortYearMonth, nullptr, "09年11月"},
        {april, DatePattern::YearMonthDay, &eras, "令和  6年 4月 1日"},
        {april, DatePattern::YearMonth, &eras, "令和  6年 4月"},
        {april, DatePattern::ShortYearMonth, &eras, "令和  6年 4月"},
        {Date::FromYmd(1989, 1, 7), DatePattern::YearMonthDay, &eras, "昭和 64年 1月 7日"},
        // Before every era the date keeps its Western form.
        {Date::FromYmd(1868, 9, 7), DatePattern::YearMonth, &eras, "1868年09月07日"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatJapaneseDate(c.date, c.pattern, c.eras), c.text) << c.date.FormatSlashed();
    }
}

TEST(SettingValue, TextReadByTypeWord) {
    // TRUE is read in any letter case; "1" is not a true value and reads as false.
    EXPECT_EQ(std::get<bool>(SettingFromText(kSettingBool, "true")), true);
    EXPECT_EQ(std::get<bool>(SettingFromText(kSettingBool, "TRUE")), true);
    EXPECT_EQ(std::get<bool>(SettingFromText(kSettingBool, "1")), false);
    EXPECT_EQ(std::get<std::int32_t>(SettingFromText(kSettingInt, "12")), 12);
    // Integer text that does not parse completely reads as 0 instead of failing.
    EXPECT_EQ(std::get<std::int32_t>(SettingFromText(kSettingInt, " ")), 0);
    EXPECT_EQ(std::get<std::int32_t>(SettingFromText(kSettingInt, "12a")), 0);
    EXPECT_EQ(std::get<Date>(SettingFromText(kSettingDate, "2019/05/01")),
              Date::FromYmd(2019, 5, 1));
    // "0" reads as a null date.
    EXPECT_TRUE(std::get<Date>(SettingFromText(kSettingDate, "0")).IsNull());
    // Amounts carry four decimals in their raw form: 1250.5 is 12505000.
    EXPECT_EQ(std::get<Amount>(SettingFromText(kSettingAmount, "1250.5")),
              Amount::FromRaw(12505000));
    // An unknown type word yields kSettingTypeError as a string value rather than an exception.
    EXPECT_EQ(std::get<std::string>(SettingFromText("色", "x")), kSettingTypeError);
}

TEST(SettingValue, StoredTextOfEachType) {
    EXPECT_EQ(SettingToText(kSettingBool, true), "TRUE");
    EXPECT_EQ(SettingToText(kSettingBool, false), "FALSE");
    // A null date is stored as empty text.
    EXPECT_EQ(SettingToText(kSettingDate, Date()), "");
    EXPECT_EQ(SettingToText(kSettingDate, Date::FromYmd(2019, 5, 1)), "2019/05/01");
    EXPECT_EQ(SettingToText(kSettingInt, std::int32_t{-3}), "-3");
    EXPECT_EQ(SettingToText(kSettingAmount, Amount::FromRaw(12505000)), "1250.5");
    // Writing with an unknown type yields no text at all, whereas reading with one yields
    // kSettingTypeError.
    EXPECT_EQ(SettingToText("色", std::string("x")), std::nullopt);
}

} // namespace
} // namespace zr
