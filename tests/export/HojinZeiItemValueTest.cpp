/*
 * Tests WriteItemBlock, which turns a flat list of lines with levels into nested XML under a named
 * block element. A group line opens an element with its own tag and takes the lines of the next
 * level. An item line becomes an Item element with its amount as text. The tests either compare
 * the whole saved CP932 file or expect invalid_argument when a line has no open parent.
 */
#include "export/HojinZeiItemValue.h"

#include "platform/Cp932.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Builds a REPORT document with one DATA node, writes the block into it and returns the saved
// bytes. These are read before the temporary folder goes away at return.
std::string WriteBlock(const THojinZeiItemValues& lines) {
    test::TestFolder folder;
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");
    WriteItemBlock(doc, doc.AddNode(nullptr, "DATA"), "BalanceSheet", lines);
    doc.SaveToFile(folder.Path() / "out.xml");
    return test::ReadBytes(folder.Path() / "out.xml");
}

// The declaration and REPORT root are wrapped around the UTF-8 body, which is converted to CP932
// as the document saves it.
std::string Expected(const std::string& utf8Data) {
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<REPORT>" + Utf8ToCp932(utf8Data) +
           "</REPORT>\n";
}

// The third field false makes a group line. An empty amount leaves out the Amount attribute, as
// 流動資産 shows below.
THojinZeiItemValue Group(int level, std::string tag, std::string label, std::string amount = {}) {
    return {"1000000", level, false, std::move(tag), std::move(label), std::move(amount)};
}

// The third field true makes an item line, always tagged Item.
THojinZeiItemValue Item(int level, std::string label, std::string amount) {
    return {"10000001", level, true, "Item", std::move(label), std::move(amount)};
}

TEST(ItemBlock, NestsLinesUnderTheLastGroupOfTheLevelAbove) {
    const THojinZeiItemValues lines{
        Group(0, "Assets", "資産の部", "1250005"),
        Group(1, "CurrentAssets", "流動資産"),
        Item(2, "現金 & 預金", "1250000"),
        Item(2, "売掛金", "-300"),
        Group(1, "FixedAssets", "固定資産", "5"),
        Item(2, "建物", "5"),
        Item(1, "その他", "300"),
        Group(0, "Liabilities", "負債の部"),
        Item(1, "未払金", "7"),
    };
    // その他 at level 1 closes FixedAssets and goes straight into Assets, and Liabilities at level 0
    // closes Assets. The & in a label appears escaped twice, as for every TXmlSaveDoc text.
    EXPECT_EQ(WriteBlock(lines),
              Expected("<DATA><BalanceSheet>"
                       "<Assets Label=\"資産の部\" Amount=\"1250005\">"
                       "<CurrentAssets Label=\"流動資産\">"
                       "<Item Label=\"現金 &amp;amp; 預金\">1250000</Item>"
                       "<Item Label=\"売掛金\">-300</Item></CurrentAssets>"
                       "<FixedAssets Label=\"固定資産\" Amount=\"5\"><Item Label=\"建物\">5</Item>"
                       "</FixedAssets><Item Label=\"その他\">300</Item></Assets>"
                       "<Liabilities Label=\"負債の部\"><Item Label=\"未払金\">7</Item>"
                       "</Liabilities></BalanceSheet></DATA>"));
}

TEST(ItemBlock, AnEmptyListStillWritesTheBlock) {
    // An empty list still writes the block, as a self-closed element.
    EXPECT_EQ(WriteBlock({}), Expected("<DATA><BalanceSheet/></DATA>"));
}

// Groups use levels 0 to 7, and an item may sit at level 8 below the deepest group.
TEST(ItemBlock, UsesAllEightGroupLevelsWithItemsBelowTheDeepest) {
    THojinZeiItemValues lines;
    std::string inner = "<Item Label=\"i\">1</Item>";
    for (int level = 0; level < 8; ++level) {
        lines.push_back(Group(level, "G" + std::to_string(level), "g"));
    }
    lines.push_back(Item(8, "i", "1"));
    for (int level = 7; level >= 0; --level) {
        const std::string tag = "G" + std::to_string(level);
        inner = "<" + tag + " Label=\"g\">" + inner + "</" + tag + ">";
    }
    EXPECT_EQ(WriteBlock(lines),
              Expected("<DATA><BalanceSheet>" + inner + "</BalanceSheet></DATA>"));
}

TEST(ItemBlock, RefusesALineWithoutAnOpenParentGroup) {
    THojinZeiItemValues eightGroups;
    for (int level = 0; level < 8; ++level) {
        eightGroups.push_back(Group(level, "G", "g"));
    }
    struct Case {
        const char* what;
        THojinZeiItemValues lines;
    };
    const auto with = [](THojinZeiItemValues lines, const THojinZeiItemValue& last) {
        lines.push_back(last);
        return lines;
    };
    // Each line needs an open group exactly one level above. Every listed case breaks that rule:
    // an item at level 1 first, a jump from 0 to 2, a group already closed by a later line at its
    // level or above, a group at level 8, an item at 9 and a negative level.
    const Case cases[] = {
        {"first line below level 0", {Item(1, "a", "1")}},
        {"a level skipped", {Group(0, "G", "g"), Item(2, "a", "1")}},
        {"group closed by a later item of its level",
         {Group(0, "G", "g"), Group(1, "H", "h"), Item(1, "a", "1"), Item(2, "b", "2")}},
        {"group closed by a later group of a lower level",
         {Group(0, "G", "g"), Group(1, "H", "h"), Group(0, "K", "k"), Item(2, "b", "2")}},
        {"group beyond the eighth level", with(eightGroups, Group(8, "G", "g"))},
        {"item beyond the ninth level", with(eightGroups, Item(9, "a", "1"))},
        {"negative level", {Item(-1, "a", "1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(WriteBlock(c.lines), std::invalid_argument);
    }
}

} // namespace
} // namespace zr
