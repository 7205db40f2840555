/*
 * Checks Load, which reads total definitions and account rows from the fake source into lines and
 * sort keys. Total lines get names, headings and visibility. Account rows get per-period changes
 * in ZOUGEN and running balances in RUIKEI, and settings in facts can move bills, regroup
 * sole-proprietor accounts or rename totals. Other tests check which stored procedure runs for
 * each layout mode and scope kind, and the loop over a department group. They also cover the
 * updates before wide layouts and how database failures are shown, rolled back and raised. KeyOf,
 * SlotOf and Position read a slot's key, an account's slot and a slot's sorted position.
 */
#include "StatementFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zr {
namespace {

using test::AccountRow;
using test::OrdinaryDataSet;
using test::ParamText;

// A Load without account rows still fills every total line. Slots 2 to 4 get the hidden key and no
// group codes.
TEST(LoadTrialBalance, TotalLinesTakeTheirNamesHeadingsAndVisibilityFromAccTotalName) {
    OrdinaryDataSet data;
    data.Load();
    const std::vector<TBALANCE>& l = data.lines;
    EXPECT_EQ(l[5].KNAME, "【流動資産】");
    EXPECT_EQ(l[6].KNAME, "（有形固定資産）");
    EXPECT_EQ(l[19].KNAME, "資本剰余金");
    EXPECT_EQ(l[11].KNAME, "資産の部合計"); // a heading text that no rule uses
    EXPECT_EQ(l[36].KNAME, "売上総利益");
    // Slots 29 and 35 share one name.
    EXPECT_EQ(l[29].KNAME, l[35].KNAME);
    EXPECT_EQ(l[11].BSPL, "B");
    EXPECT_EQ(l[28].BSPL, "P");
    EXPECT_EQ(l[27].GROUPM1, "3900");
    for (int slot : {2, 3, 4}) {
        EXPECT_EQ(data.KeyOf(slot), kHiddenKey) << slot;
        EXPECT_TRUE(l[slot].GROUPM1.empty() && l[slot].GROUPM2.empty()) << slot;
    }
    // A closing-only total shows in the closing statements.
    EXPECT_EQ(data.KeyOf(25), "360/");
}

// ZOUGEN[0] holds the opening 1000 and ZOUGEN[1] period 1's net 500 - 200 = 300. RUIKEI therefore
// reaches 1300 and stays there to 16. The key is the group 1100 followed by SUBREC as two digits.
// The 9900 row gets no slot, so the liability follows at 52 with 800 - 300 = 500.
TEST(LoadTrialBalance, AccountRowsFillPeriodsRunningBalancesAndKeys) {
    OrdinaryDataSet data;
    TrialBalanceRow asset = AccountRow("1100", "101", 1, "B", 1000);
    asset.SUBREC = 3;
    asset.KAR[0] = Amount::FromYen(500);
    asset.KAS[0] = Amount::FromYen(200);
    TrialBalanceRow liability = AccountRow("2100", "201", 3, "B");
    liability.KAR[0] = Amount::FromYen(300);
    liability.KAS[0] = Amount::FromYen(800);
    data.source.Rows = {asset, AccountRow("9900", "999", 1, "B", 5), liability};
    data.Load();

    const TBALANCE& a = data.lines[51];
    EXPECT_EQ(a.KCODE, "101");
    EXPECT_EQ(a.ZOUGEN[0], Amount::FromYen(1000));
    EXPECT_EQ(a.ZOUGEN[1], Amount::FromYen(300));
    EXPECT_EQ(a.RUIKEI[1], Amount::FromYen(1300));
    EXPECT_EQ(a.RUIKEI[16], Amount::FromYen(1300));
    EXPECT_EQ(a.KAISIZAN2, Amount::FromYen(1000));
    EXPECT_EQ(data.KeyOf(51), "110003");
    EXPECT_EQ(data.lines[52].KCODE, "201"); // the 9900 row is skipped
    EXPECT_EQ(data.lines[52].ZOUGEN[1], Amount::FromYen(500));
    EXPECT_EQ(data.SlotOf("999"), -1);
    EXPECT_EQ(data.source.Events.back(), "commit snapshot");
}

// GENKA_HWORD3 names the cost heading at slot 31 in brackets. The headings at 5, 9 and 6 must sort
// before the accounts they head.
TEST(LoadTrialBalance, ClosingHeadingsSortAheadOfTheirAccounts) {
    OrdinaryDataSet data;
    data.facts.GENKA_HWORD3 = "材料費";
    data.source.Rows = {AccountRow("1100", "101", 1, "B"), AccountRow("1200", "121", 1, "B"),
                        AccountRow("1400", "141", 1, "B"), AccountRow("3220", "322", 3, "B")};
    data.Load();
    const int heading = data.Position(5);
    for (const char* kcode : {"101", "121"}) {
        EXPECT_LT(heading, data.Position(data.SlotOf(kcode))) << kcode;
    }
    // '-' and '/' are both below '0', and '-' is below '/'.
    EXPECT_LT(data.Position(9), data.Position(6));                  // 140- before 140/
    EXPECT_LT(data.Position(6), data.Position(data.SlotOf("141"))); // 140/ before 1400
    EXPECT_EQ(data.lines[18].KNAME, "その他資本剰余金");
    EXPECT_EQ(data.lines[18].GROUPM2, "3270");
    EXPECT_EQ(data.lines[21].GROUPM1, "3330");
    EXPECT_EQ(data.lines[31].KNAME, "【材料費】");
}

// Load(20) passes scope kind 20. The cost totals keep the TotalNames text as given, slots 25 and 5
// get plain four-digit keys, and the current-assets total keeps its unbracketed name.
TEST(LoadTrialBalance, VariantTwentyKeepsPlainCostNames) {
    OrdinaryDataSet data;
    data.facts.TotalNames.G5580 = "材料費計";
    data.facts.TotalNames.G5688 = "外注費計";
    data.Load(20);
    EXPECT_EQ(data.lines[31].KNAME, "材料費計");
    EXPECT_EQ(data.lines[46].KNAME, "外注費計");
    EXPECT_EQ(data.KeyOf(25), "3680");
    EXPECT_EQ(data.KeyOf(5), "1390");
    EXPECT_EQ(data.lines[5].KNAME, "流動資産合計");
}

// With DATATYPE 2 an income account's group code is rewritten from CODETYPE and MSTREC. Code type
// 1 with MSTREC 98 turns 4100 into 7100 and 6100 into 7200, while 97 turns 7100 back into 4100.
// Type 2 uses 64 and 63, and type 4 uses 79 and 78. The key follows the new group plus SUBREC
// "07".
TEST(LoadTrialBalance, SoleProprietorAccountsAreRegroupedByTheirNumber) {
    const struct {
        int codeType;
        const char* groupm1;
        int mstrec;
        const char* expected;
    } cases[] = {
        {1, "4100", 98, "7100"}, {1, "4100", 97, "4100"}, {1, "6100", 98, "7200"},
        {1, "7100", 97, "4100"}, {1, "7200", 98, "7200"}, {2, "6100", 64, "7200"},
        {2, "7200", 63, "6100"}, {2, "4100", 99, "4100"}, {4, "6100", 79, "7200"},
        {4, "7100", 78, "4100"}, {3, "4100", 99, "4100"},
    };
    for (const auto& c : cases) {
        OrdinaryDataSet data;
        data.facts.DATATYPE = 2;
        data.facts.CODETYPE = c.codeType;
        TrialBalanceRow row = AccountRow(c.groupm1, "500", 1, "P");
        row.MSTREC = c.mstrec;
        row.SUBREC = 7;
        data.source.Rows = {row};
        data.Load();
        EXPECT_EQ(data.lines[51].GROUPM1, c.expected) << c.codeType << " " << c.groupm1;
        EXPECT_EQ(data.KeyOf(51), std::string(c.expected) + "07");
    }
}

struct BillsDataSet : OrdinaryDataSet {
    // Turns on bill offsetting and names the receivable, discounted and endorsed accounts by
    // KCODE.
    BillsDataSet() {
        facts.KessanTegataSousai = 1;
        facts.BillsReceivableCode = "R";
        facts.DiscountedBillsCode = "D";
        facts.EndorsedBillsCode = "E";
    }
};

// Bills kept against the receivable are credit-nature, whether the chart files them beside the
// assets (2) or among the credit accounts (3): either way they lower the receivable.
TEST(LoadTrialBalance, DiscountedAndEndorsedBillsMoveToTheirSlotsOffsetAgainstReceivables) {
    // The receivable opens at 1000 - 400 - 50 = 550 and period 1 adds 300, giving 850. The
    // discounted bills' period-2 credit of 100 lowers it to 750 and raises slot 48 to 500. The
    // discounted account's own slot is zeroed and hidden, and Calc then shows the same figures as
    // balances.
    for (const int billsNature : {2, 3}) {
        SCOPED_TRACE(billsNature);
        BillsDataSet data;
        TrialBalanceRow receivable = AccountRow("1130", "R", 1, "B", 1000);
        receivable.KAR[0] = Amount::FromYen(300);
        TrialBalanceRow discounted = AccountRow("1130", "D", billsNature, "B", 400);
        discounted.KAS[1] = Amount::FromYen(100);
        TrialBalanceRow endorsed = AccountRow("1130", "E", billsNature, "B", 50);
        data.source.Rows = {receivable, discounted, endorsed};
        data.Load();

        const int r = data.SlotOf("R");
        const TBALANCE& bills = data.lines[r];
        EXPECT_EQ(bills.KAISIZAN, Amount::FromYen(1000 - 400 - 50));
        EXPECT_EQ(bills.RUIKEI[0], Amount::FromYen(550));
        EXPECT_EQ(bills.RUIKEI[1], Amount::FromYen(850));
        EXPECT_EQ(bills.RUIKEI[16], Amount::FromYen(750));
        EXPECT_EQ(data.lines[48].KCODE, "D");
        EXPECT_EQ(data.lines[48].RUIKEI[16], Amount::FromYen(500));
        EXPECT_EQ(data.lines[49].KCODE, "E");
        const TBALANCE& old = data.lines[data.SlotOf("D")];
        EXPECT_TRUE(old.KAISIZAN.IsZero());
        EXPECT_TRUE(old.RUIKEI[16].IsZero());
        EXPECT_EQ(data.KeyOf(data.SlotOf("D")), kHiddenKey);

        data.Calc(7, 1, 16);
        EXPECT_EQ(data.lines[r].ZANDAKA, Amount::FromYen(750));
        EXPECT_EQ(data.lines[48].ZANDAKA, Amount::FromYen(500));
        EXPECT_EQ(data.lines[49].ZANDAKA, Amount::FromYen(50));
    }
}

// An account named both discounted and endorsed moves to slot 48 only and is subtracted once: 1000
// - 400 = 600.
TEST(LoadTrialBalance, BillsOnOneAccountMoveOnce) {
    BillsDataSet data;
    data.facts.EndorsedBillsCode = "D";
    data.source.Rows = {AccountRow("1130", "R", 1, "B", 1000),
                        AccountRow("1130", "D", 3, "B", 400)};
    data.Load();
    EXPECT_EQ(data.lines[48].KCODE, "D");
    EXPECT_TRUE(data.lines[49].KCODE.empty());
    EXPECT_EQ(data.lines[data.SlotOf("R")].KAISIZAN, Amount::FromYen(600));
}

// KISHU1 and ZANM fill the previous-year periods in reverse order. ZANM[15] lands at -15, giving a
// running 700 + 100 = 800, and ZANM[0] lands at 0, giving 850. From KAISINO 2 on, KISHU0 and ZANP
// fill the n periods before the start at 10 each, for example n = 8 for KAISINO 7. The first KAR
// then lands at n + 1.
TEST(LoadTrialBalance, PreviousYearAndPreStartColumnsFillTheirPeriods) {
    const struct {
        int kaisino;
        int periodsBefore;
    } cases[] = {{1, 0}, {2, 1}, {4, 4}, {7, 8}, {12, 14}};
    for (const auto& c : cases) {
        OrdinaryDataSet data;
        data.facts.KAISINO = c.kaisino;
        TrialBalanceRow row = AccountRow("1100", "101", 1, "B", 1000);
        row.KISHU1 = Amount::FromYen(700);
        row.ZANM[15] = Amount::FromYen(100);
        row.ZANM[0] = Amount::FromYen(50);
        row.KISHU0 = Amount::FromYen(900);
        row.ZANP.fill(Amount::FromYen(10));
        row.KAR.fill(Amount::FromYen(1));
        data.source.Rows = {row};
        data.Load(30);
        const TBALANCE& line = data.lines[51];
        EXPECT_EQ(line.ZOUGEN[-15], Amount::FromYen(100));
        EXPECT_EQ(line.RUIKEI[-15], Amount::FromYen(800));
        EXPECT_EQ(line.RUIKEI[0], Amount::FromYen(850));
        const int n = c.periodsBefore;
        if (n > 0) {
            EXPECT_EQ(line.KISHU0, Amount::FromYen(900)) << c.kaisino;
            EXPECT_EQ(line.ZOUGEN[n], Amount::FromYen(10)) << c.kaisino;
            EXPECT_EQ(line.RUIKEI[n], Amount::FromYen(900 + 10 * n)) << c.kaisino;
        } else {
            EXPECT_TRUE(line.KISHU0.IsZero());
        }
        EXPECT_EQ(line.ZOUGEN[n + 1], Amount::FromYen(1)) << c.kaisino;
    }
}

// 600 accounts exceed the ordinary layout's 500 slots. lines and order grow to 651 entries,
// putting the last account at 51 + 599 = 650, and Calc counts all 600 on slot 37.
TEST(LoadTrialBalance, MoreAccountsThanSlotsAreAllLoaded) {
    OrdinaryDataSet data;
    for (int i = 0; i < 600; ++i) {
        data.source.Rows.push_back(AccountRow("6100", "K" + std::to_string(i), 1, "P", i));
    }
    data.Load();
    ASSERT_EQ(data.lines.size(), 651u);
    ASSERT_EQ(data.order.size(), 651u);
    const int last = data.SlotOf("K599");
    EXPECT_EQ(last, 650);
    EXPECT_EQ(data.KeyOf(last), "610000");
    EXPECT_NE(data.order.back().Key, "610000");
    data.Calc(7, 1, 16);
    EXPECT_EQ(data.lines[37].KENSU, 600);
}

TEST(LoadTrialBalance, DataErrorsAreShownOnceAndRaisedLikeAllOthers) {
    // Lines filled up to a database failure are no figures of the data set: the caller must
    // not go on with them.
    OrdinaryDataSet data;
    // Opening the procedure fails. The error is shown once with the procedure name, the snapshot
    // transaction rolls back, and the same error is raised.
    data.source.FailOnOpen = true;
    EXPECT_THROW(data.Load(), test::FakeDataError);
    ASSERT_EQ(data.source.ShownErrors.size(), 1u);
    EXPECT_EQ(data.source.ShownErrors[0], "試算表読込: SP_SISANHYO_KESSAN,lost connection");
    EXPECT_EQ(data.source.Events.back(), "rollback snapshot");

    OrdinaryDataSet broken;
    // A total row claiming ARRAYNUM 51, the first account slot, makes Load throw
    // std::runtime_error after rolling back.
    broken.source.TotalRows[0].ARRAYNUM = 51;
    EXPECT_THROW(broken.Load(), std::runtime_error);
    EXPECT_EQ(broken.source.Events.back(), "rollback snapshot");
}

// Each layout mode and scope kind must run its procedure exactly once with the named parameter
// bound. The department code goes to BCODE, and the closing layout binds ZENTAX as -1 or 1 in its
// two cases.
TEST(LoadTrialBalance, EachLayoutAndScopeRunsItsStatementWithBoundValues) {
    const struct {
        int layoutMode;
        int scopeKind;
        const char* department;
        int previousYear;
        const char* procedure;
        const char* boundName;
        const char* boundValue;
    } cases[] = {
        {LayoutMode::Closing, 10, "dummy", 0, "SP_SISANHYO_KESSAN(", "ZENTAX", "-1"},
        {LayoutMode::Closing, 30, "dummy", 1, "SP_SISANHYO_KESSAN(", "ZENTAX", "1"},
        {LayoutMode::Plain, 0, "D1", 0, "SP_SISANHYO_BUMONGOKEI(", "BCODE", "D1"},
        {LayoutMode::Plain, 0, "", 0, "SP_SISANHYO( :TAX, '' ,'' )", "TAX", "1"},
        {LayoutMode::A4, 2, "", 0, "SP_SISANHYO_A4( :TAX, :SCODE", "SCODE", "dummy"},
        {LayoutMode::A3, 1, "", 0, "SP_SISANHYO_A3(:TAX, '', :SITENGROUP)", "SITENGROUP", "dummy"},
    };
    for (const auto& c : cases) {
        OrdinaryDataSet data;
        data.Load(c.scopeKind, c.layoutMode, c.department, c.previousYear);
        const std::vector<SqlCall> runs = data.source.CallsWith(c.procedure);
        ASSERT_EQ(runs.size(), 1u) << c.procedure;
        EXPECT_EQ(ParamText(runs[0], c.boundName), c.boundValue) << c.procedure;
    }
}

// Group G1 is read once through GROUPLIST, and the load then runs for B1 and B2 into the same
// lines at 51 and 52. The Integers hook answers 1 only to queries naming ACCDEF1 and 0 to the
// rest.
TEST(LoadTrialBalance, DepartmentGroupRunsOnceForEachDepartmentIntoTheSameLines) {
    OrdinaryDataSet data;
    data.source.Strings = {"B1", "B2"};
    data.source.RowsByDepartment["B1"] = {AccountRow("1100", "101", 1, "B", 1)};
    data.source.RowsByDepartment["B2"] = {AccountRow("1100", "102", 1, "B", 2)};
    data.source.Integers = [](const SqlCall& call) -> std::optional<std::int32_t> {
        return call.Sql.find("ACCDEF1") != std::string::npos ? 1 : 0;
    };
    data.Load(4, LayoutMode::Plain, "G1");
    ASSERT_EQ(data.source.CallsWith("GROUPLIST").size(), 1u);
    EXPECT_EQ(ParamText(data.source.CallsWith("GROUPLIST")[0], "GCODE"), "G1");
    EXPECT_EQ(data.SlotOf("101"), 51);
    EXPECT_EQ(data.SlotOf("102"), 52);
    // With department accounting the balance-sheet and extraordinary totals are hidden.
    for (int slot : {1, 11, 27, 42, 45}) {
        EXPECT_EQ(data.KeyOf(slot), kHiddenKey) << slot;
    }
    EXPECT_EQ(data.KeyOf(28), "4800");
}

// A4 and A3 each run two updates on their own table. On A3 the first covers short names used more
// than once and the second those used once, and neither touches the A4 column.
TEST(LoadTrialBalance, WideLayoutsClearDuplicateShortNamesFirst) {
    OrdinaryDataSet a4;
    a4.Load(0, LayoutMode::A4, "");
    ASSERT_EQ(a4.source.CallsWith("UPDATE \"EXTERA4\"").size(), 2u);
    OrdinaryDataSet a3;
    a3.Load(0, LayoutMode::A3, "");
    const std::vector<SqlCall> updates = a3.source.CallsWith("UPDATE \"EXTERA3\"");
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_NE(updates[0].Sql.find("COUNT(*) > 1"), std::string::npos);
    EXPECT_EQ(updates[0].Sql.find("EXT1_A4"), std::string::npos);
    EXPECT_NE(updates[1].Sql.find("COUNT( * ) = 1"), std::string::npos);
}

} // namespace
} // namespace zr
