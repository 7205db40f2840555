/*
 * Checks how the balance-sheet block is built from statement lines: which lines become items,
 * their signs, how captions are trimmed, which group element each item lands in, and where the
 * walk stops. Each fixture test adds account and total lines through the StatementLinesTest
 * helpers, calls MakeBalanceSheet and compares the block rendered as XML. The parameterised cases
 * check which net-asset codes each data kind keeps.
 */
#include "StatementLinesFixture.h"
#include "export/DataExportError.h"

namespace zr::test {
namespace {

using BalanceSheet = StatementLinesTest;

TEST_F(BalanceSheet, GroupsItemsSignsAndCaptionsOfACorporation) {
    // Spaces inside names are removed, full-width and half-width alike, so this label and the
    // offset account below come out without them.
    Account("1100", 10, "現金　預金", 1, 1250000);
    // A zero-balance account writes no Item.
    Account("1100", 20, "小口現金", 1, 0);
    // Accounts with attribute 2 or 4 are written negated: 5000 becomes -5000, while attributes 1
    // and 3 keep their sign.
    Account("1100", 30, "貸倒引当金", 2, 5000);
    // Group labels lose their brackets or closing total word, so this total labels CurrentAssets
    // with its own amount.
    Total(TotalGroup::CurrentAssets, "1390", "【流動資産】", 1245000);
    Total(TotalGroup::TotalAssets, "1900", "資産の部合計", 1245000);
    Account("2100", 10, "買掛金", 3, 300000);
    Account("2100", 20, "仮払 相殺", 4, 5000);
    Total(TotalGroup::CurrentLiabilities, "2180", "流動負債合計", 295000);
    // A zero total still writes its group element, empty and without Amount.
    Total(TotalGroup::NoncurrentLiabilities, "2280", "固定負債合計", 0);
    Total(TotalGroup::TotalLiabilities, "2800", "負債の部合計", 295000);
    Account("3100", 10, "資本金", 3, 1000000);
    // This account is left out of the block.
    Account("3410", 10, "医療法人の科目", 3, 700);
    // Under net assets, totals such as capital surplus and shareholders' equity are written as
    // plain Items rather than group elements.
    Total(TotalGroup::CapitalSurplus, "3280", "【資本　剰余金】", 200000);
    Account("3400", 10, "自己株式", 4, 5000);
    // The total takes the attribute of the last account added into it.
    Total(TotalGroup::ShareholdersEquity, "3480", "【株主資本】", 1195000).TAISHAKU = 4;
    Total(TotalGroup::TotalNetAssets, "3800", "純資産の部合計", 1195000);

    make.MakeBalanceSheet();

    EXPECT_EQ(make.Status, kBuildDone);
    EXPECT_EQ(BlockXml(make.BalanceSheet),
              "<Block>"
              "<Assets Label=\"資産の部\">"
              "<CurrentAssets Label=\"流動資産\" Amount=\"1245000\">"
              "<Item Label=\"現金預金\">1250000</Item>"
              "<Item Label=\"貸倒引当金\">-5000</Item>"
              "</CurrentAssets></Assets>"
              "<Liabilities Label=\"負債の部\">"
              "<CurrentLiabilities Label=\"流動負債\" Amount=\"295000\">"
              "<Item Label=\"買掛金\">300000</Item>"
              "<Item Label=\"仮払相殺\">-5000</Item>"
              "</CurrentLiabilities>"
              "<NoncurrentLiabilities Label=\"固定負債\"/>"
              "</Liabilities>"
              "<NetAssets Label=\"純資産の部\">"
              "<Item Label=\"資本金\">1000000</Item>"
              "<Item Label=\"資本剰余金\">200000</Item>"
              "<Item Label=\"自己株式\">-5000</Item>"
              "<Item Label=\"株主資本\">1195000</Item>"
              "</NetAssets>"
              "</Block>");
}

// The walk stops at the first income-statement code, so the lines after 4100 are never reached and
// the block keeps only the asset heading.
TEST_F(BalanceSheet, EndsAtTheFirstIncomeStatementCode) {
    Total(TotalGroup::TotalAssets, "1900", "資産の部合計", 100);
    Account("4100", 10, "売上高", 3, 500);
    Account("1100", 10, "現金", 1, 100);
    Account("1200", 10, "", 1, 100); // would stop the export if it were visited

    make.MakeBalanceSheet();

    EXPECT_EQ(BlockXml(make.BalanceSheet), "<Block><Assets Label=\"資産の部\"/></Block>");
}

// Users number their accounts from 1, so an account's key ("14000015") can sort ahead of its
// group's ("1400002"): it still belongs to the group of its code.
TEST_F(BalanceSheet, AnItemSortingAheadOfItsGroupIsWrittenInTheGroupOfItsCode) {
    // The tangible group's items are written in line-number order, 1 then 15 then 20, and under
    // PropertyPlantAndEquipment although its total is added after them.
    Total(TotalGroup::TotalAssets, "1900", "資産の部合計", 179);
    Total(TotalGroup::CurrentAssets, "1390", "流動資産合計", 100);
    Account("1100", 5, "現金", 1, 100);
    Total(TotalGroup::NoncurrentAssets, "1790", "固定資産合計", 79);
    Account("1400", 15, "建物", 1, 70);
    Account("1400", 1, "構築物", 1, 4);
    Account("1400", 20, "土地", 1, 1);
    Total(TotalGroup::TangibleAssets, "1580", "有形固定資産合計", 75);
    Account("1600", 10, "ソフトウェア", 1, 9);
    Total(TotalGroup::IntangibleAssets, "1680", "無形固定資産合計", 9);

    make.MakeBalanceSheet();

    EXPECT_EQ(BlockXml(make.BalanceSheet),
              "<Block><Assets Label=\"資産の部\">"
              "<CurrentAssets Label=\"流動資産\" Amount=\"100\">"
              "<Item Label=\"現金\">100</Item></CurrentAssets>"
              "<NoncurrentAssets Label=\"固定資産\" Amount=\"79\">"
              "<PropertyPlantAndEquipment Label=\"有形固定資産\" Amount=\"75\">"
              "<Item Label=\"構築物\">4</Item>"
              "<Item Label=\"建物\">70</Item>"
              "<Item Label=\"土地\">1</Item></PropertyPlantAndEquipment>"
              "<IntangibleAssets Label=\"無形固定資産\" Amount=\"9\">"
              "<Item Label=\"ソフトウェア\">9</Item></IntangibleAssets>"
              "</NoncurrentAssets></Assets></Block>");
}

// Without a group of its own in the block, an item goes under the nearest group it lies in.
TEST_F(BalanceSheet, AnItemWithoutItsGroupStaysInTheNearestGroupOrAtTheTop) {
    // With no current-assets total the cash item sits at the top of the block, while the building
    // goes under the noncurrent group added before it.
    Account("1100", 5, "現金", 1, 100);
    Total(TotalGroup::NoncurrentAssets, "1790", "固定資産合計", 70);
    Account("1400", 15, "建物", 1, 70);

    make.MakeBalanceSheet();

    EXPECT_EQ(BlockXml(make.BalanceSheet), "<Block><Item Label=\"現金\">100</Item>"
                                           "<NoncurrentAssets Label=\"固定資産\" Amount=\"70\">"
                                           "<Item Label=\"建物\">70</Item></NoncurrentAssets>"
                                           "</Block>");
}

class MedicalBalanceSheet : public StatementLinesTest {
protected:
    // Data kind 3, the medical corporation layout.
    MedicalBalanceSheet() : StatementLinesTest(3) {}
};

// Line numbers of medical corporations take three digits and a "0": line 5 sorts behind its
// group there.
TEST_F(MedicalBalanceSheet, KeysKeepLowLineNumbersBehindTheirGroup) {
    Total(TotalGroup::CurrentAssets, "1390", "流動資産合計", 100);
    Account("1100", 5, "現金", 1, 100);

    make.MakeBalanceSheet();

    ASSERT_EQ(make.BalanceSheet.size(), 2u);
    // The key is the code, the line number padded to three digits and a "0": "1100" + "005" + "0".
    // Index 1 because the total is entry 0.
    EXPECT_EQ(make.BalanceSheet[1].SortKey, "11000050");
    EXPECT_EQ(BlockXml(make.BalanceSheet), "<Block><CurrentAssets Label=\"流動資産\" "
                                           "Amount=\"100\"><Item Label=\"現金\">100</Item>"
                                           "</CurrentAssets></Block>");
}

// One data kind, one account code, and whether its single account should reach the block.
struct NetAssetsCase {
    int dataKind;
    const char* code;
    bool shown;
};

class NetAssetsItems : public ::testing::TestWithParam<NetAssetsCase> {};

TEST_P(NetAssetsItems, FollowTheCodesOfTheDataKind) {
    StatementLayout layout;
    THojinZeiDataMake make(layout);
    make.DataKind = GetParam().dataKind;
    make.Lines.assign(500, TBALANCE{});
    TBALANCE& line = make.Lines[60];
    line.GROUPM1 = GetParam().code;
    line.KNAME = "純資産の科目";
    line.TAISHAKU = 3;
    line.ZANDAKA = Amount::FromYen(1000);
    make.Order.push_back({line.GROUPM1, 60});

    make.MakeBalanceSheet();

    EXPECT_EQ(!make.BalanceSheet.empty(), GetParam().shown);
}

// Kind 1 keeps 3340, 3600 and 3480 but drops 3410 and 3170; kind 3 keeps 3170, 3460, 3470 and 3580
// but drops 3475 and 3600; kind 2 writes nothing, even for cash.
INSTANTIATE_TEST_SUITE_P(
    , NetAssetsItems,
    ::testing::Values(NetAssetsCase{1, "3340", true}, NetAssetsCase{1, "3600", true},
                      NetAssetsCase{1, "3410", false}, NetAssetsCase{1, "3170", false},
                      NetAssetsCase{3, "3170", true}, NetAssetsCase{3, "3460", true},
                      NetAssetsCase{3, "3470", true}, NetAssetsCase{3, "3475", false},
                      NetAssetsCase{3, "3600", false}, NetAssetsCase{1, "3480", true},
                      NetAssetsCase{3, "3580", true}, NetAssetsCase{2, "1100", false},
                      NetAssetsCase{2, "3100", false}));

} // namespace
} // namespace zr::test
