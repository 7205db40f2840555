/*
 * Tests the text helpers of this program: trimming and space removal with both blank kinds, width
 * fitting that keeps double-byte characters whole, and the conversion of dates and amounts to and
 * from setting text. Each table-driven test runs its cases under SCOPED_TRACE, so a failure names
 * the input that caused it.
 */
#include "data/text/WideText.h"

#include "data/settings/SettingText.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(WideTextTest, TrimWideAndRemoveSpacesHandleBlanksAndIdeographicSpaces) {
    struct Case {
        const char* text;
        const char* trimmed;
        const char* withoutSpaces;
    };
    // TrimWide also strips a tab at the edge, as the second case shows. RemoveSpaces keeps every
    // tab and drops only ASCII and ideographic spaces, wherever they stand.
    const Case cases[] = {
        {"　 現金 　", "現金", "現金"},
        {" 　\t売掛金　 ", "売掛金", "\t売掛金"},
        {"販売費 及び　一般管理費", "販売費 及び　一般管理費", "販売費及び一般管理費"},
        {" 株式 会社　タブレル　", "株式 会社　タブレル", "株式会社タブレル"},
        {"a\tb", "a\tb", "a\tb"},
        {"　", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimWide(c.text), c.trimmed);
        EXPECT_EQ(RemoveSpaces(c.text), c.withoutSpaces);
    }
}

// Widths count CP932 bytes: a kanji is two, a half-width katakana one.
TEST(WideTextTest, FitLeftAndFitRightNeverSplitADoubleByteCharacter) {
    struct Case {
        const char* text;
        int width;
        const char* left;
        const char* right;
    };
    // A double-byte character that would not fit is left out, and a blank takes its place. For 現金
    // at width 3, FitLeft keeps 現 (2 bytes) plus one blank. FitRight keeps 金 with the blank in
    // front. For ｶﾌﾞ㈱ (1+1+1+2 bytes) at width 4, FitLeft stops before ㈱, while FitRight drops ｶ
    // from the front.
    const Case cases[] = {
        {"現金", 6, "現金  ", "  現金"},
        {"現金", 4, "現金", "現金"},
        {"現金", 3, "現 ", " 金"},
        {"現金", 1, " ", " "},
        {"A現金B", 4, "A現 ", " 金B"},
        {"ｶﾌﾞ㈱", 4, "ｶﾌﾞ ", "ﾌﾞ㈱"},
        {"abc", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
        EXPECT_EQ(FitLeft(c.text, c.width), c.left);
        EXPECT_EQ(FitRight(c.text, c.width), c.right);
    }
}

TEST(SettingTextTest, DatesAndAmountsOfSettingTexts) {
    // Hour 7 and minute 5 appear only in format 1 as 07:05. Format 2 gives a two-digit year and
    // format 4 a four-digit one. A default Timestamp formats as empty text.
    const fb::Timestamp when{Date::FromYmd(2024, 3, 9), 7, 5, 30, 0};
    EXPECT_EQ(FormatDateText(2, when), "24/03/09");
    EXPECT_EQ(FormatDateText(4, when), "2024/03/09");
    EXPECT_EQ(FormatDateText(1, when), "2024/03/09 07:05");
    EXPECT_EQ(FormatDateText(4, fb::Timestamp{}), "");

    // TextToDate accepts a month and day without leading zeros. It gives a null date for a day
    // that does not exist. TextToAmount skips thousands separators and gives a default Amount for
    // text that is not a number.
    EXPECT_EQ(TextToDate("2024/3/9"), Date::FromYmd(2024, 3, 9));
    EXPECT_TRUE(TextToDate("2024/02/30").IsNull());
    EXPECT_EQ(TextToAmount("1,250,000"), Amount::FromYen(1250000));
    EXPECT_EQ(TextToAmount("abc"), Amount());
}

} // namespace
} // namespace zr
