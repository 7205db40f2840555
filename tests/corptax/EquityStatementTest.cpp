/*
 * Tests MakeEquityStatement and WriteEquityStatement. MakeEquityStatement builds the equity
 * statement from the ini assignments, the balance lines of the equity groups, the data set's
 * change records and the net income. WriteEquityStatement writes the result as an XML block. The
 * fixture replaces the change records with six of its own and adds a second account in group 3320.
 * It fills balance lines by hand in slots 60 to 66 and the net income slot, and lists each line in
 * order under its group code plus sub-record. WriteSettings writes the assignments, and Make
 * builds over a range of periods into statement. Post marks a posting in one period, which decides
 * whether an account's records count for part of the year.
 */
#include "corptax/EquityStatement.h"

#include "EquityFixture.h"
#include "acclib/StatementLayout.h"
#include "export/DataExportError.h"
#include "export/XmlSaveDoc.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace zr {
namespace {

using test::ReadBytes;
using test::WriteBytes;

constexpr const char* kDoNotAssign = "※※　割り当てしない　※※";

// The demo corporation with change records of its own and a second account in group 3320;
// statement lines made by hand in the slots the loader would use.
class EquityStatementTest : public test::DataSetTest {
protected:
    void SetUp() override {
        // The base SetUp creates dm, which the statements below need.
        test::DataSetTest::SetUp();
        Sql("DELETE FROM KES_HENDOUKAMOKU");
        Sql("INSERT INTO EXTERKS(REC,KGROUP,SUBREC,KNAME1) VALUES(9001,'3320',2,'配当 積立金')");
        Sql("INSERT INTO KAMOKUMST(KCODE,USERCODE,KNAME,TAISHAKU,BSPL,GROUPM1,GROUPM2,MSTREC,"
            "SUBREC,EXT1_KS) VALUES('Z9001','Z9001','配当積立金',3,'B','3320','3320',12,2,9001)");
        const char* changes[] = {"1,'3340',1,-500000", "2,'3340',1,-100000", "2,'3300',1,100000",
                                 "3,'3320',1,500000",  "3,'3340',1,-500000", "9,'3340',1,777"};
        for (const char* values : changes) {
            Sql(std::string("INSERT INTO KES_HENDOUKAMOKU(REC,GROUPM1,SUBREC,KINGAKU) VALUES(") +
                values + ")");
        }
        workCopy = folder.Path() / "ZnRendo.ini";

        // lines is indexed by layout slot, so it is sized to the slot count before any slot is
        // written.
        lines.resize(static_cast<std::size_t>(layout.GetSlotCount()));
        AddLine(60, "3100", 1, 10000000, 10000000);
        AddLine(61, "3150", 1, 0, 400000);
        AddLine(62, "3300", 1, 1000000, 1100000);
        AddLine(63, "3320", 1, 2000000, 2500000);
        AddLine(64, "3320", 2, 300000, 300000);
        AddLine(65, "3340", 1, 5000000, 7000000);
        AddLine(66, "3400", 1, -200000, -200000);
        // The net income sits in the layout's own slot. Its 3,100,000 becomes the 当期純利益 change of
        // retained earnings.
        const int netIncome = layout.Slot(TotalGroup::NetIncome);
        lines[static_cast<std::size_t>(netIncome)].GROUPM1 = "8400";
        lines[static_cast<std::size_t>(netIncome)].ZANDAKA = Amount::FromYen(3100000);
        order.push_back({"\xDF", 0});
    }

    // The order key is the group code plus the sub-record, e.g. 33202 for slot 64. This is also
    // the suffix of that account's HJ21_Kamoku_ key.
    void AddLine(int slot, const std::string& code, int subRec, std::int64_t opening,
                 std::int64_t closing) {
        TBALANCE& line = lines[static_cast<std::size_t>(slot)];
        line.GROUPM1 = code;
        line.SUBREC = subRec;
        line.ZENZAN = Amount::FromYen(opening);
        line.ZANDAKA = Amount::FromYen(closing);
        order.push_back({code + std::to_string(subRec), slot});
    }

    // The assignments as the wizard saves them, with some keys changed (an empty value leaves
    // the key out).
    void WriteSettings(const std::map<std::string, std::string>& changed = {}) {
        std::map<std::string, std::string> keys = {
            {"HJ21_Kamoku_31001", "資本金"},      {"HJ21_Kamoku_31501", "資本金"},
            {"HJ21_Kamoku_33001", "利益準備金"},  {"HJ21_Kamoku_33201", "別途積立金"},
            {"HJ21_Kamoku_33202", "配当積立金"},  {"HJ21_Kamoku_33401", "繰越利益剰余金"},
            {"HJ21_Kamoku_34001", kDoNotAssign},  {"HJ21_Jiyuu_1", "剰余金の配当"},
            {"HJ21_Jiyuu_2", "利益準備金の積立"}, {"HJ21_Jiyuu_3", "別途積立金の積立"},
            {"HJ21_Jiyuu_4", "当期純利益"},
        };
        for (const auto& [key, value] : changed) {
            keys[key] = value;
        }
        std::string text = "[HJ_株主資本等変動計算書]\r\nSakuseiKubun=1\r\n";
        for (const auto& [key, value] : keys) {
            if (!value.empty()) {
                text += key + "=" + value + "\r\n";
            }
        }
        WriteBytes(workCopy, Utf8ToCp932(text));
    }

    // Periods are numbered 1 to 16, so the defaults cover the whole year.
    int Make(int firstPeriod = 1, int lastPeriod = 16) {
        return MakeEquityStatement(*dm, workCopy, layout, lines, order, firstPeriod, lastPeriod,
                                   statement);
    }

    // A posting of the line's account in a period (1 to 16).
    void Post(int slot, int period) {
        // A single 1,000-yen value in the period's KASI cell marks the account as posted in that
        // period.
        lines[static_cast<std::size_t>(slot)].KASI[period] = Amount::FromYen(1000);
    }

    const THojinZeiKabunusiSisanItemValue* FindItem(const std::string& name) const {
        for (const auto& item : statement.Items) {
            if (item.ItemName == name) {
                return &item;
            }
        }
        return nullptr;
    }

    // Each change is written as source>reason=amount; in list order. An empty source shows as a
    // bare >.
    std::string Changes(const std::string& name) const {
        std::string text;
        for (const auto& change : FindItem(name)->Changes) {
            text += change.SourceName + ">" + change.ReasonName + "=" + change.Amount.FormatHash() +
                    ";";
        }
        return text;
    }

    StatementLayout layout;
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> order;
    std::filesystem::path workCopy;
    TEquityStatement statement;
};

TEST_F(EquityStatementTest, ChangesAreCollectedPerItemAndTheNetIncomeJoinsTheRetainedEarnings) {
    WriteSettings();
    // kEquityBuilt with no message means every assignment resolved.
    EXPECT_EQ(Make(), kEquityBuilt);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(statement.SakuseiKubun, 1);

    std::string names;
    for (const auto& item : statement.Items) {
        names += item.ItemName + ";";
    }
    EXPECT_EQ(names, "資本金;利益準備金;別途積立金;配当積立金;繰越利益剰余金;")
        << "an account assigned not to be assigned contributes nothing";

    const auto* capital = FindItem("資本金");
    EXPECT_EQ(capital->KamokuName, "新株式申込証拠金") << "two accounts sum into one item";
    EXPECT_EQ(capital->BalanceEndPreviousPeriod, Amount::FromYen(10000000));
    EXPECT_EQ(capital->BalanceEndCurrentPeriod, Amount::FromYen(10400000));
    EXPECT_EQ(capital->TotalChanges, Amount::FromYen(400000)) << "no records: closing - opening";

    EXPECT_EQ(Changes("利益準備金"), "利益準備金の積立>利益準備金の積立=100000;");
    EXPECT_EQ(Changes("別途積立金"), "別途積立金の積立>別途積立金の積立=500000;");
    EXPECT_EQ(FindItem("配当積立金")->BalanceEndPreviousPeriod, Amount::FromYen(300000))
        << "the second line of a group belongs to the group's second account";
    EXPECT_TRUE(FindItem("配当積立金")->Changes.empty());

    // Record 9 is no reason of the data set and is ignored; record 4 brings the net income.
    EXPECT_EQ(Changes("繰越利益剰余金"), "剰余金の配当>剰余金の配当=-500000;"
                                         "利益準備金の積立>利益準備金の積立=-100000;"
                                         "別途積立金の積立>別途積立金の積立=-500000;"
                                         ">当期純利益=3100000;");
    // Retained earnings: -500,000 - 100,000 - 500,000 + 3,100,000 = 2,000,000. This equals the
    // closing minus opening, 7,000,000 - 5,000,000.
    EXPECT_EQ(FindItem("繰越利益剰余金")->TotalChanges, Amount::FromYen(2000000));
    for (const auto& item : statement.Items) {
        EXPECT_TRUE(item.HasData) << item.ItemName;
    }
}

// The records hold the year's totals: for a part of the year they count where the account's
// postings all lie inside the part, and not where all lie outside it.
TEST_F(EquityStatementTest, APartOfTheYearTakesTheRecordsOfAccountsPostedOnlyInsideIt) {
    WriteSettings();
    Post(62, 3);  // legal reserve: appropriated in the third period
    Post(63, 10); // voluntary reserve: in the tenth
    Post(65, 3);  // retained earnings: in the third
    // For periods 1 to 8, record 2 of the legal reserve, posted in period 3, stays. The voluntary
    // reserve, posted in period 10, loses record 3, and its total falls back to 2,500,000 -
    // 2,000,000. Retained earnings, posted in period 3, keep all three records.
    EXPECT_EQ(Make(1, 8), kEquityBuilt);

    EXPECT_EQ(Changes("利益準備金"), "利益準備金の積立>利益準備金の積立=100000;");
    const auto* reserve = FindItem("別途積立金");
    EXPECT_TRUE(reserve->Changes.empty());
    EXPECT_EQ(reserve->TotalChanges, Amount::FromYen(500000)) << "closing - opening";
    EXPECT_EQ(Changes("繰越利益剰余金"), "剰余金の配当>剰余金の配当=-500000;"
                                         "利益準備金の積立>利益準備金の積立=-100000;"
                                         "別途積立金の積立>別途積立金の積立=-500000;"
                                         ">当期純利益=3100000;");

    // For 9 to 16 the choice reverses: the legal reserve loses its record and the voluntary
    // reserve keeps it.
    EXPECT_EQ(Make(9, 16), kEquityBuilt);
    EXPECT_TRUE(FindItem("利益準備金")->Changes.empty());
    EXPECT_EQ(Changes("別途積立金"), "別途積立金の積立>別途積立金の積立=500000;");
    EXPECT_EQ(Changes("繰越利益剰余金"), ">当期純利益=3100000;")
        << "the period's net income joins the retained earnings whatever the records";
}

TEST_F(EquityStatementTest, AnAccountPostedInsideAndOutsideThePartStopsWithItsName) {
    WriteSettings();
    Post(64, 2); // the second voluntary reserve has no records: its postings do not matter
    Post(64, 12);
    // Retained earnings posted in periods 3 and 12 straddle the 1 to 8 boundary, so their records
    // can be neither taken nor left out, and the build throws the equity error naming the account.
    Post(65, 3);
    Post(65, 12);
    try {
        Make(1, 8);
        FAIL() << "the statement was made";
    } catch (const EDataExportError& error) {
        EXPECT_EQ(error.ErrorCode, kExportErrorEquity);
        const std::string text = error.what();
        EXPECT_NE(text.find("勘定科目: 繰越利益剰余金"), std::string::npos) << text;
        EXPECT_NE(text.find("「株主資本等変動計算書を作成する」"), std::string::npos) << text;
    }
    EXPECT_EQ(Make(1, 16), kEquityBuilt) << "the whole year takes every record";
}

TEST_F(EquityStatementTest, ReasonsThatCannotBeReadEndTheStatementAfterTheirMessage) {
    // Built from the accounts alone, every change would land under no reason at all.
    WriteSettings();
    // Dropping the reason table makes the build return kEquityLoadFailed after one database error
    // message. Items stay empty and no transaction is left open.
    Sql("DROP TABLE KES_HENDOUKEISAN");
    EXPECT_EQ(Make(), kEquityLoadFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.starts_with("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r")) << ui.messages[0].text;
    EXPECT_TRUE(statement.Items.empty());
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

TEST_F(EquityStatementTest, AnUnassignedReasonIsCollectedAsDoNotAssignAndFailsTheCheck) {
    // The empty value leaves HJ21_Jiyuu_3 out of the file. Record 3's changes are then still
    // collected, under the do-not-assign label. The build returns kEquityCheckFailed after one
    // warning giving the account, reason and amount of the 別途積立金 change.
    WriteSettings({{"HJ21_Jiyuu_3", ""}});
    EXPECT_EQ(Make(), kEquityCheckFailed);
    EXPECT_EQ(Changes("別途積立金"), std::string("別途積立金の積立>") + kDoNotAssign + "=500000;");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    const std::string& text = ui.messages[0].text;
    EXPECT_TRUE(text.starts_with("株主資本等変動計算書の[勘定科目]または[変動事由]の割り当てが"
                                 "正しく行われていません。\r"))
        << text;
    EXPECT_TRUE(text.ends_with("[エラー割り当て項目の情報 (財務 → ゼノム)]\r"
                               "勘定科目: 別途積立金 → 別途積立金\r"
                               "変動事由: 別途積立金の積立 → ※※　割り当てしない　※※\r"
                               "金額: 500000 円"))
        << text;
}

TEST_F(EquityStatementTest, AFreeItemTakesNoChangeRecords) {
    // The retained earnings mapped to a free item: their records and the net income stay out.
    WriteSettings({{"HJ21_Kamoku_33401", "積立金"}});
    // Without records or net income, the free item's total falls back to closing minus opening:
    // 7,000,000 - 5,000,000 = 2,000,000.
    EXPECT_EQ(Make(), kEquityBuilt);
    ASSERT_NE(FindItem("積立金"), nullptr);
    EXPECT_TRUE(FindItem("積立金")->Changes.empty());
    EXPECT_EQ(FindItem("積立金")->TotalChanges, Amount::FromYen(2000000));
}

TEST_F(EquityStatementTest, NoStatementWhenTheSettingsSayNotToMakeOne) {
    WriteBytes(workCopy, Utf8ToCp932("[HJ_株主資本等変動計算書]\r\nSakuseiKubun=0\r\n"));
    // The item placed beforehand shows that Items is cleared, not merely left alone, while the
    // build still reports success.
    statement.Items.push_back({});
    EXPECT_EQ(Make(), kEquityBuilt);
    EXPECT_EQ(statement.SakuseiKubun, 0);
    EXPECT_TRUE(statement.Items.empty());
}

// Items are written in list order, each with its opening balance, its total and its closing
// balance. A zero total, as for 配当積立金, is written as an empty element, and the net income appears
// as an ordinary reason.
TEST_F(EquityStatementTest, TheBlockListsItemsWithDataInOrder) {
    WriteSettings();
    ASSERT_EQ(Make(), kEquityBuilt);
    statement.Items.push_back({});
    statement.Items.back().ItemName = "資本準備金"; // no data: not written

    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");
    XmlNode data = doc.AddNode(nullptr, "DATA");
    WriteEquityStatement(doc, data, statement);
    const auto file = folder.Path() / "equity.xml";
    doc.SaveToFile(file);
    const std::string xml = Cp932ToUtf8(ReadBytes(file));
    const std::string capital =
        "<ChangesNetAssetsItem><AccountList>資本金</AccountList>"
        "<BalanceEndPreviousPeriod>10000000</BalanceEndPreviousPeriod>"
        "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod>400000"
        "</TotalChangesItemsDuringPeriod></ChangesItemsDuringPeriod>"
        "<BalanceEndCurrentPeriod>10400000</BalanceEndCurrentPeriod></ChangesNetAssetsItem>";
    const std::string reserve =
        "<ChangesNetAssetsItem><AccountList>配当積立金</AccountList>"
        "<BalanceEndPreviousPeriod>300000</BalanceEndPreviousPeriod>"
        "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod/></ChangesItemsDuringPeriod>"
        "<BalanceEndCurrentPeriod>300000</BalanceEndCurrentPeriod></ChangesNetAssetsItem>";
    const std::string retained =
        "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod>2000000"
        "</TotalChangesItemsDuringPeriod>"
        "<ChangesItem><Reason>剰余金の配当</Reason><Amount>-500000</Amount></ChangesItem>"
        "<ChangesItem><Reason>利益準備金の積立</Reason><Amount>-100000</Amount></ChangesItem>"
        "<ChangesItem><Reason>別途積立金の積立</Reason><Amount>-500000</Amount></ChangesItem>"
        "<ChangesItem><Reason>当期純利益</Reason><Amount>3100000</Amount></ChangesItem>"
        "</ChangesItemsDuringPeriod>";
    EXPECT_NE(xml.find("<DATA><StatementChangesNetAssets><Select>1</Select>" + capital +
                       "<ChangesNetAssetsItem><AccountList>利益準備金</AccountList>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(reserve), std::string::npos) << xml;
    EXPECT_NE(xml.find(retained), std::string::npos) << xml;
    EXPECT_EQ(xml.find("資本準備金"), std::string::npos);
}

} // namespace
} // namespace zr
