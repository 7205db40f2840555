/*
 * Tests the terminal layout of text tables. DisplayWidth gives the columns a UTF-8 text takes, and
 * Pad fills a text out to a width. TextTable sizes each column from the display widths of its
 * cells and heading.
 */
#include "platform/TextTable.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

TEST(TextTable, CountsWideCharactersTwice) {
    // Wide and fullwidth characters take two columns, halfwidth katakana one. For example, 研究開発費
    // (10) + ～ (2) + 試作 (4) + ① (2) = 18.
    const std::pair<const char*, int> cases[] = {{"", 0},
                                                 {"abc", 3},
                                                 {"流動資産", 8},
                                                 {"ｶﾌﾞｼｷ", 5},
                                                 {"（製）", 6},
                                                 {"研究開発費～試作①", 18},
                                                 {"善野　太郎", 10},
                                                 {"2018/04/01 ～ 2019/03/31", 24}};
    for (const auto& [text, width] : cases) {
        EXPECT_EQ(DisplayWidth(text), width) << text;
    }
}

// Columns as wide as their widest cell on a terminal, text or heading, two blanks apart; an
// amount stands right; no line ends in blanks.
TEST(TextTable, AlignsCellsByTheColumnsTheyTake) {
    // 会社名 is 20 columns wide from its longest cell. Amount is 6 wide from its heading, so the
    // 5-wide 1,234 gets one leading blank after the two-blank gap.
    TextTable table({{"Code"}, {"会社名"}, {"Amount", Align::Right}, {"Note"}});
    table.AddRow({"0001", "株式会社ゼノム製作所", "1,234", ""});
    table.AddRow({"0004", "ABC", "-", "x"});
    table.AddRow({"0005"});
    EXPECT_EQ(table.Lines(), (std::vector<std::string>{
                                 "Code  会社名                Amount  Note",
                                 "0001  株式会社ゼノム製作所   1,234",
                                 "0004  ABC                        -  x",
                                 "0005",
                             }));
    EXPECT_EQ(table.Cells().front(),
              (std::vector<std::string>{"Code", "会社名", "Amount", "Note"}));
    EXPECT_EQ(table.Cells().at(3), (std::vector<std::string>{"0005", "", "", ""}));
}

TEST(TextTable, PadsToAWidthAndLeavesAWiderTextWhole) {
    EXPECT_EQ(Pad("資産", 6, Align::Left), "資産  ");
    EXPECT_EQ(Pad("資産", 6, Align::Right), "  資産");
    // A text wider than the width is neither cut nor padded.
    EXPECT_EQ(Pad("資産合計", 6, Align::Right), "資産合計");
}

} // namespace
} // namespace zr::test
