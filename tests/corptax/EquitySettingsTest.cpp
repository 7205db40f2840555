/*
 * Checks THojinZeiKabunusiSihonHendouKeisansyo, which keeps two item lists, Kamoku and Jiyuu; each
 * item carries an assigned target name and index. The tests cover saving and loading those
 * assignments to an ini file, automatic assignment by name, and the warning naming the first
 * unassigned item. They also cover loading both lists from a data set through the DataSetTest
 * fixture. Fresh gives the save and load tests identical lists, because loading fills in the items
 * already present rather than creating them.
 */
#include "EquityFixture.h"
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <string>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

THojinZeiWariateItem Item(const std::string& key, const std::string& name) {
    THojinZeiWariateItem item;
    item.Key = key;
    item.Name = name;
    return item;
}

// Two accounts and two reasons as LoadKamoku and LoadJiyuu leave them.
Keisansyo Fresh() {
    Keisansyo settings;
    settings.Kamoku = {Item("31001", "資本金"), Item("33401", "繰越利益剰余金")};
    settings.Jiyuu = {Item("1", "剰余金の配当"), Item("4", "当期純利益")};
    return settings;
}

// An assignment is stored as the target name under HJ21_Kamoku_ or HJ21_Jiyuu_ plus the item's
// Key. Loading turns the name back into its index in the fixed list: 0 saves as 資本金, and 繰越利益剰余金
// loads back as 62.
TEST(EquitySettings, AssignmentsSurviveASaveAndALoad) {
    TestFolder folder;
    const auto file = folder.Path() / "ZnRendo.ini";
    Keisansyo saved = Fresh();
    saved.SakuseiKubun = 0;
    saved.Kamoku[0].WariateIndex = 0;
    saved.Kamoku[1].WariateIndex = 62;
    saved.Jiyuu[1].WariateIndex = 8;
    saved.SaveSettings(file);

    Keisansyo loaded = Fresh();
    loaded.LoadSettings(file);
    EXPECT_EQ(loaded.SakuseiKubun, 0);
    EXPECT_EQ(loaded.Kamoku[0].WariateName, "資本金");
    EXPECT_EQ(loaded.Kamoku[1].WariateName, "繰越利益剰余金");
    EXPECT_EQ(loaded.Kamoku[1].WariateIndex, 62);
    EXPECT_EQ(loaded.Jiyuu[0].WariateIndex, -1) << "an unassigned reason is not written";
    EXPECT_EQ(loaded.Jiyuu[1].WariateName, "当期純利益");
    EXPECT_EQ(loaded.Jiyuu[1].WariateIndex, 8);
}

// SaveSettings touches only its own keys. The other section stays, and no key is added for an
// unassigned item. A key already present for an unassigned reason is kept as it was. A fresh
// object's SakuseiKubun, never set here, is written as 1.
TEST(EquitySettings, SavingKeepsOtherContentAndKeysOfUnassignedItems) {
    TestFolder folder;
    const auto file = folder.Path() / "ZnRendo.ini";
    // The settings file is kept in CP932, so the test writes its own content in that encoding.
    WriteBytes(file, Utf8ToCp932("[他の設定]\r\nA=1\r\n[HJ_株主資本等変動計算書]\r\n"
                                 "HJ21_Jiyuu_1=剰余金の配当\r\n"));
    Keisansyo settings = Fresh();
    settings.Kamoku[0].WariateIndex = 0;
    settings.SaveSettings(file);

    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("他の設定", "A"), "1");
    EXPECT_EQ(ini.ReadString("HJ_株主資本等変動計算書", "SakuseiKubun"), "1");
    EXPECT_EQ(ini.ReadString("HJ_株主資本等変動計算書", "HJ21_Kamoku_31001"), "資本金");
    EXPECT_EQ(ini.ReadString("HJ_株主資本等変動計算書", "HJ21_Jiyuu_1"), "剰余金の配当");
    EXPECT_FALSE(ini.KeyExists("HJ_株主資本等変動計算書", "HJ21_Kamoku_33401"));
}

// A name outside the fixed target list is not taken. 資本金等 leaves the fresh account at -1, while
// 繰越利益剰余金 matches as 62.
TEST(EquitySettings, ReadingAcceptsOnlyNamesOfTheFixedLists) {
    TestFolder folder;
    const auto file = folder.Path() / "ZnRendo.ini";
    WriteBytes(file, Utf8ToCp932("[HJ_株主資本等変動計算書]\r\nSakuseiKubun=x\r\n"
                                 "HJ21_Kamoku_31001=資本金等\r\n"
                                 "HJ21_Kamoku_33401=繰越利益剰余金\r\n"
                                 "HJ21_Jiyuu_1=配当\r\n"));
    Keisansyo settings = Fresh();
    settings.SakuseiKubun = 0;
    settings.Jiyuu[0].WariateName = "剰余金の配当";
    settings.Jiyuu[0].WariateIndex = 3;
    settings.LoadSettings(file);
    EXPECT_EQ(settings.SakuseiKubun, 1) << "a value that is no number reads as 1";
    EXPECT_EQ(settings.Kamoku[0].WariateIndex, -1);
    EXPECT_EQ(settings.Kamoku[1].WariateIndex, 62);
    EXPECT_EQ(settings.Jiyuu[0].WariateIndex, 3) << "an unknown value leaves the entry alone";

    Keisansyo missing = Fresh();
    missing.SakuseiKubun = 0;
    // A file that does not exist also resets SakuseiKubun to 1.
    missing.LoadSettings(folder.Path() / "none.ini");
    EXPECT_EQ(missing.SakuseiKubun, 1);
}

TEST(EquitySettings, AutoAssignFindsTheEntrySpeltLikeTheNameElseDoesNotAssign) {
    Keisansyo settings;
    settings.Kamoku = {Item("31001", "資 本　金"), Item("33201", "特別積立金A"),
                       Item("33401", "繰越利益剰余金")};
    settings.Kamoku[2].WariateName = "利益剰余金合計";
    settings.Kamoku[2].WariateIndex = 63;
    settings.Jiyuu = {Item("4", "当期純損失金額"), Item("7", "当期　純利益"), Item("9", "増資")};
    settings.Jiyuu[2].WariateName = "　";
    settings.AutoAssign();

    EXPECT_EQ(settings.Kamoku[0].WariateIndex, 0);
    EXPECT_EQ(settings.Kamoku[0].WariateName, "資本金");
    EXPECT_EQ(settings.Kamoku[1].WariateIndex, Keisansyo::kItemDoNotAssign);
    EXPECT_EQ(settings.Kamoku[1].WariateName, "※※　割り当てしない　※※");
    EXPECT_EQ(settings.Kamoku[2].WariateIndex, 63) << "an assignment made by the user stays";
    EXPECT_EQ(settings.Jiyuu[0].WariateName, "当期純利益");
    EXPECT_EQ(settings.Jiyuu[0].WariateIndex, 8);
    EXPECT_EQ(settings.Jiyuu[1].WariateIndex, 8);
    EXPECT_EQ(settings.Jiyuu[2].WariateIndex, Keisansyo::kReasonDoNotAssign)
        << "a name of spaces only counts as unassigned";
}

// After AutoAssign every item has a name, so the warning is empty. With names cleared, the warning
// names a Kamoku item before any Jiyuu item, and shows the name without its spaces.
TEST(EquitySettings, TheFirstItemWithoutAssignmentIsNamedAccountsBeforeReasons) {
    Keisansyo settings = Fresh();
    settings.Kamoku[0].Name = "資 本　金";
    settings.AutoAssign();
    EXPECT_EQ(settings.UnassignedWarning(), "");

    settings.Jiyuu[0].WariateName.clear();
    settings.Kamoku[0].WariateName.clear();
    EXPECT_EQ(settings.UnassignedWarning(),
              "[勘定科目]リストで\"資本金\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");
    settings.Kamoku[0].WariateName = "資本金";
    EXPECT_EQ(settings.UnassignedWarning(),
              "[変動事由]リストで\"剰余金の配当\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");
}

class EquityLoad : public test::DataSetTest {};

// LoadKamoku takes only accounts of groups 3000 to 3999, with OrderKey set and no assignment (-1).
// LoadJiyuu reads the data set's five reasons. A successful load shows no message.
TEST_F(EquityLoad, AccountsAndReasonsOfTheDataSet) {
    Keisansyo settings;
    ASSERT_TRUE(settings.LoadKamoku(*dm));
    ASSERT_TRUE(settings.LoadJiyuu(*dm));
    ASSERT_GE(settings.Kamoku.size(), 2u);
    EXPECT_EQ(settings.Kamoku.front().Key, "31001");
    EXPECT_EQ(settings.Kamoku.front().Name, "資本金");
    EXPECT_EQ(settings.Kamoku.front().OrderKey, "31001");
    EXPECT_EQ(settings.Kamoku.front().WariateIndex, -1);
    for (const THojinZeiWariateItem& item : settings.Kamoku) {
        EXPECT_TRUE(item.KGroup >= "3000" && item.KGroup < "4000") << item.Key;
    }
    ASSERT_EQ(settings.Jiyuu.size(), 5u);
    EXPECT_EQ(settings.Jiyuu[3].Key, "4");
    EXPECT_EQ(settings.Jiyuu[3].Name, "当期純利益");
    EXPECT_TRUE(ui.messages.empty());
}

// Subs 2 to 57 add 56 accounts, of which sub 4 is skipped. That gives 55 added plus the original,
// 56 in group 3320. Their OrderKey is the group code followed by a running count from 1 in list
// order, so the twelfth is 332012.
TEST_F(EquityLoad, MoreThanFiftyAccountsAreAllKeptWithRunningNumbersPerGroup) {
    // 56 more accounts in group 3320: sub-record 3 has a blank short name and is named from its
    // account, sub-record 4 has no name at all and is skipped.
    for (int sub = 2; sub <= 57; ++sub) {
        const std::string rec = std::to_string(9000 + sub);
        const std::string shortName = sub == 3 || sub == 4 ? " " : "積立金 " + std::to_string(sub);
        const std::string name = sub == 4 ? "　" : "任意積立金" + std::to_string(sub);
        // Each account gets an EXTERKS row holding its short name and a KAMOKUMST row in group
        // 3320, whose EXT1_KS carries the same REC.
        Sql("INSERT INTO EXTERKS(REC,KGROUP,SUBREC,KNAME1) VALUES(" + rec + ",'3320'," +
            std::to_string(sub) + ",'" + shortName + "')");
        Sql("INSERT INTO KAMOKUMST(KCODE,USERCODE,KNAME,TAISHAKU,BSPL,GROUPM1,GROUPM2,MSTREC,"
            "SUBREC,EXT1_KS) VALUES('Z" +
            rec + "','Z" + rec + "','" + name + "',3,'B','3320','3320',1," + std::to_string(sub) +
            "," + rec + ")");
    }
    Keisansyo settings;
    ASSERT_TRUE(settings.LoadKamoku(*dm));
    int inGroup = 0;
    for (const THojinZeiWariateItem& item : settings.Kamoku) {
        if (item.KGroup != "3320") {
            continue;
        }
        ++inGroup;
        EXPECT_EQ(item.OrderKey, "3320" + std::to_string(inGroup));
        if (item.SubRec == 3) {
            EXPECT_EQ(item.Name, "任意積立金3");
        }
        EXPECT_NE(item.SubRec, 4);
    }
    EXPECT_EQ(inGroup, 56) << "the original account and 55 added ones";
    EXPECT_GT(settings.Kamoku.size(), 60u);
    const auto last = settings.Kamoku.back();
    // The list carries on past the large group up to group 3600.
    EXPECT_EQ(last.KGroup, "3600");
}

// With both tables dropped, LoadJiyuu returns false, shows one database error message ending in
// two line breaks, and leaves no transaction open.
TEST_F(EquityLoad, ADatabaseErrorIsShownAndReported) {
    Sql("DROP TABLE KES_HENDOUKAMOKU");
    Sql("DROP TABLE KES_HENDOUKEISAN");
    Keisansyo settings;
    EXPECT_FALSE(settings.LoadJiyuu(*dm));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.starts_with("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r")) << ui.messages[0].text;
    EXPECT_TRUE(ui.messages[0].text.ends_with("\r\r"));
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

} // namespace
} // namespace zr
