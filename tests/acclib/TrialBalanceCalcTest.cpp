/*
 * Drives the trial-balance calculation through the OrdinaryDataSet fixture. Each test fills source
 * rows and calls Load to build the lines. It then calls Calc with a range kind and a first and
 * last period, and reads the results by slot. Slots below 51 hold totals, and accounts fill slots
 * from 51 in the order their rows were given. Calc may run repeatedly on one loaded set, each run
 * replacing the figures. The final test builds a small company from a journal and checks the
 * totals against figures recomputed from that journal.
 */
#include "StatementFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace zr {
namespace {

using test::AccountRow;
using test::OrdinaryDataSet;

Amount Yen(std::int64_t yen) {
    return Amount::FromYen(yen);
}

// AccountRow takes the group code, account code, attribute, B/P flag and opening. Attribute 1
// lines read debit minus credit; attributes 2 and 3 read the other way.
TEST(CalcTrialBalance, RangeFiguresFollowTheAttribute) {
    OrdinaryDataSet data;
    TrialBalanceRow asset = AccountRow("1100", "101", 1, "B", 1000);
    asset.KAR[0] = Yen(500);
    asset.KAS[0] = Yen(200);
    TrialBalanceRow liability = AccountRow("2100", "201", 3, "B");
    liability.KAR[1] = Yen(300);
    liability.KAS[1] = Yen(800);
    data.source.Rows = {asset, liability, AccountRow("1400", "141", 1, "B", 1000),
                        AccountRow("1410", "142", 2, "B", 400)};
    data.Load();

    data.Calc(0, 2, 3);
    // Calc(0, 2, 3) covers periods 2 and 3. The asset's opening for that range is 1000 plus period
    // 1's net 500 - 200, giving 1300.
    EXPECT_EQ(data.lines[51].ZENZAN, Yen(1300));
    EXPECT_EQ(data.lines[12].ZANDAKA, Yen(500)); // current liabilities
    // The building's 1000 less accumulated depreciation of 400 (attribute 2) leaves 600. The
    // liability's period-2 credit 800 less debit 300 gives 500 on slot 12.
    EXPECT_EQ(data.lines[6].ZANDAKA, Yen(600));  // depreciation counts against its total

    // Running period 1 alone replaces the previous results: opening 1000, debit 500, credit 200,
    // balance 1300.
    data.Calc(0, 1, 1);
    const TBALANCE& a = data.lines[51];
    EXPECT_EQ(a.ZENZAN, Yen(1000));
    EXPECT_EQ(a.KARIKEI, Yen(500));
    EXPECT_EQ(a.KASIKEI, Yen(200));
    EXPECT_EQ(a.ZANDAKA, Yen(1300));
    EXPECT_TRUE(data.lines[12].ZANDAKA.IsZero()); // the liability moved in period 2 only
}

// Each case loads one account and requires it to be counted in exactly one total slot below 51, or
// in none. Neighbouring codes show the bounds are exclusive. For example, 1120 reaches no total
// while 1119 reaches 1 and 1121 reaches 2; 8399 reaches 45 while 8400 reaches none.
TEST(CalcTrialBalance, GroupCodesFindTheirTotalByExclusiveBounds) {
    const struct {
        const char* code;
        int total; // 0: added nowhere
    } cases[] = {
        {"1120", 0},  {"1121", 2}, {"1119", 1}, {"5829", 34}, {"5830", 36},
        {"5687", 46}, {"5688", 0}, {"3340", 0}, {"3379", 0},  {"0999", 0},
        {"8399", 45}, {"8400", 0}, {"1180", 0},
    };
    for (const auto& c : cases) {
        OrdinaryDataSet data;
        data.source.Rows = {AccountRow(c.code, "1", 1, "B", 10)};
        data.Load();
        data.Calc(7, 1, 16);
        int kensu = 0;
        // Summing KENSU over every total slot catches an account counted in two totals as well as
        // one counted in none.
        for (int slot = 0; slot < 51; ++slot) {
            kensu += data.lines[slot].KENSU;
        }
        if (c.total == 0) {
            EXPECT_EQ(kensu, 0) << c.code;
        } else {
            EXPECT_EQ(data.lines[c.total].KENSU, 1) << c.code;
            EXPECT_EQ(kensu, 1) << c.code;
        }
    }
}

// Range kind 2 ignores the 1 to 16 passed in and uses periods 5 to 8. Sales credits sum to
// 5+6+7+8. The income line opens at zero, while cash opens at 100 plus periods 1 to 4 (110). Cash
// ends at 100 + 36, 36 being 1 through 8.
TEST(CalcTrialBalance, RangeKindTwoIsTheSecondQuarterWhateverWasPassed) {
    OrdinaryDataSet data;
    TrialBalanceRow sales = AccountRow("4100", "401", 3, "P");
    TrialBalanceRow cash = AccountRow("1100", "101", 1, "B", 100);
    for (int k = 0; k < 16; ++k) {
        sales.KAS[k] = Yen(k + 1);
        cash.KAR[k] = Yen(k + 1);
    }
    data.source.Rows = {sales, cash};
    data.Load();
    data.Calc(2, 1, 16);
    EXPECT_EQ(data.lines[51].KASIKEI, Yen(5 + 6 + 7 + 8));
    EXPECT_TRUE(data.lines[51].ZENZAN.IsZero());
    EXPECT_EQ(data.lines[52].ZENZAN, Yen(100 + 1 + 2 + 3 + 4));
    EXPECT_EQ(data.lines[52].ZANDAKA, Yen(100 + 36));
}

// The cases show an income account's opening is cleared exactly when the first period is later
// than KAISINO. For example, KAISINO 4 keeps the opening for starts 2 and 4 and clears it for 5.
TEST(CalcTrialBalance, RangeKindSevenClearsIncomeOpeningsByTheStartMonth) {
    const struct {
        int kaisino;
        int first;
        bool cleared;
    } cases[] = {{1, 5, true},  {1, 1, false}, {1, 2, true},   {4, 5, true},
                 {4, 4, false}, {4, 2, false}, {10, 11, true}, {10, 9, false}};
    for (const auto& c : cases) {
        OrdinaryDataSet data;
        data.facts.KAISINO = c.kaisino;
        TrialBalanceRow sales = AccountRow("4100", "401", 3, "P", 50);
        sales.KAS[0] = Yen(7);
        data.source.Rows = {sales};
        data.Load();
        data.Calc(7, c.first, 16);
        // A kept opening is the row's 50 when starting at period 1. From a later start it also
        // carries period 1's credit of 7, giving 57.
        const Amount expected = c.cleared ? Amount() : (c.first > 1 ? Yen(57) : Yen(50));
        EXPECT_EQ(data.lines[51].ZENZAN, expected) << c.kaisino << " " << c.first;
    }
}

// A refused range throws std::out_of_range and keeps the previous run's slot 51 at 10. Only range
// kind 0 with first period 0 also shows a message. Kind 1 over 0 to 99 and kind 7 over 16 to 16
// pass.
TEST(CalcTrialBalance, PeriodsOutsideTheYearAreRefusedBeforeAnythingChanges) {
    const struct {
        int rangeKind;
        int first;
        int last;
        bool refused;
        bool message;
    } cases[] = {
        {0, 0, 16, true, true},  {7, 1, 17, true, false},  {7, 0, 16, true, false},
        {-1, 5, 0, true, false}, {1, 0, 99, false, false}, {7, 16, 16, false, false},
    };
    for (const auto& c : cases) {
        // The recording UI gathers the messages shown during this case, and they are counted at
        // the end.
        test::InstalledRecordingUi ui;
        OrdinaryDataSet data;
        data.source.Rows = {AccountRow("1100", "101", 1, "B", 10)};
        data.Load();
        data.Calc(7, 1, 16);
        if (c.refused) {
            EXPECT_THROW(data.Calc(c.rangeKind, c.first, c.last), std::out_of_range) << c.first;
            EXPECT_EQ(data.lines[51].ZANDAKA, Yen(10));
        } else {
            EXPECT_NO_THROW(data.Calc(c.rangeKind, c.first, c.last));
        }
        EXPECT_EQ(ui.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            // The message text is compared byte for byte.
            EXPECT_EQ(ui.messages[0].text, "期間番号は「1～16」です。 [0-16]");
        }
    }
}

// Range kind -1 fills KOUSEIHI. The lone sales line is 100, and 200 of expenses against sales of 1
// is capped at 9999. Expenses of -200 are capped at -999. Cash 300 of assets 400 gives 75, and
// both side totals (slots 11 and 27) show 100.
TEST(CalcTrialBalance, RatiosAreLimitedAndTheBaseLinesShowOneHundred) {
    OrdinaryDataSet data;
    data.source.Rows = {
        AccountRow("4100", "401", 3, "P", 1), AccountRow("6100", "601", 1, "P", 200),
        AccountRow("6110", "602", 1, "P", -200), AccountRow("1100", "101", 1, "B", 300),
        AccountRow("1200", "121", 1, "B", 100)};
    data.Load();
    data.Calc(-1, 1, 16);
    EXPECT_EQ(data.lines[51].KOUSEIHI, Yen(100));
    EXPECT_EQ(data.lines[52].KOUSEIHI, Yen(9999));
    EXPECT_EQ(data.lines[53].KOUSEIHI, Yen(-999));
    EXPECT_EQ(data.lines[54].KOUSEIHI, Yen(75));
    EXPECT_EQ(data.lines[11].KOUSEIHI, Yen(100));
    EXPECT_EQ(data.lines[27].KOUSEIHI, Yen(100));
}

// Sales 1000 against purchases 1200 make slot 36 -200, so slots 36 and 38 take the names the code
// gives a negative total. KingakuPlus 1 appends a suffix to those names. The sales heading at 28
// keeps its bracketed name, and the run ends by committing.
TEST(CalcTrialBalance, ProfitLinesAreNamedByTheirSign) {
    for (int kingakuPlus : {0, 1}) {
        OrdinaryDataSet data;
        data.facts.KingakuPlus = kingakuPlus;
        data.source.Rows = {AccountRow("4100", "401", 3, "P", 1000),
                            AccountRow("5300", "531", 1, "P", 1200)};
        data.Load();
        data.Calc(7, 1, 16);
        const std::string suffix = kingakuPlus == 1 ? "金額" : "";
        EXPECT_EQ(data.lines[36].ZANDAKA, Yen(-200));
        EXPECT_EQ(data.lines[36].KNAME, "売上総損失" + suffix);
        EXPECT_EQ(data.lines[38].KNAME, "営業損失" + suffix);
        EXPECT_EQ(data.lines[28].KNAME, "【売上高】"); // not a signed total
        EXPECT_EQ(data.source.Events.back(), "commit data");
    }
}

// A failure while reading names during Calc is reported once with the procedure and table. The
// data transaction is then rolled back and the exception reaches the caller.
TEST(CalcTrialBalance, AFailingNameLookUpIsReportedRolledBackAndRaised) {
    OrdinaryDataSet data;
    data.Load();
    data.source.FailOnNames = true;
    EXPECT_THROW(data.Calc(7, 1, 16), test::FakeDataError);
    ASSERT_EQ(data.source.ReportedErrors.size(), 1u);
    EXPECT_EQ(data.source.ReportedErrors[0], "pcBalanceSheet_Calcu: ACCTOTALNAME,locked");
    EXPECT_EQ(data.source.Events.back(), "rollback data");
}

// With KAISINO 4 the balance sheet opens from KISHU0: cash 800, loan 300, capital 400. That leaves
// 800 - 300 - 400 = 100 carried into retained earnings. This 100 appears on the retained earnings
// account at 54 and on slot 22, and slot 26 totals 400 + 100 = 500.
TEST(CalcTrialBalance, LateStartBringsTheBalanceSheetForwardFromTheYearOpening) {
    OrdinaryDataSet data;
    data.facts.KAISINO = 4;
    data.facts.RetainedEarningsCode = "334";
    TrialBalanceRow cash = AccountRow("1100", "101", 1, "B", 1000);
    cash.KISHU0 = Yen(800);
    TrialBalanceRow loan = AccountRow("2200", "221", 3, "B", 350);
    loan.KISHU0 = Yen(300);
    TrialBalanceRow capital = AccountRow("3100", "311", 3, "B", 400);
    capital.KISHU0 = Yen(400);
    data.source.Rows = {cash, loan, capital, AccountRow("3340", "334", 3, "B")};
    data.Load();
    data.Calc(7, 1, 16);
    EXPECT_EQ(data.lines[51].ZENZAN, Yen(800));
    EXPECT_EQ(data.lines[11].ZENZAN, Yen(800));
    EXPECT_EQ(data.lines[15].ZENZAN, Yen(300));
    EXPECT_EQ(data.lines[16].ZENZAN, Yen(400));
    EXPECT_EQ(data.lines[54].ZENZAN, Yen(100));
    EXPECT_EQ(data.lines[22].ZENZAN, Yen(100));
    EXPECT_EQ(data.lines[26].ZENZAN, Yen(500));
    // Slot 45's credit equals the retained earnings balance less the 100 brought forward, which is
    // its growth within the range.
    EXPECT_EQ(data.lines[45].KASIKEI, data.lines[54].ZANDAKA - Yen(100));
}

// With DATATYPE 2 the sale of 500 raises cash to 2500. The owner's line at slot 23 takes assets
// less the liability, 2500 - 1200 = 1300, so the two sides still balance.
TEST(CalcTrialBalance, SoleProprietorBalancesThroughTheOwnersEquityLine) {
    OrdinaryDataSet data;
    data.facts.DATATYPE = 2;
    TrialBalanceRow sales = AccountRow("4100", "401", 3, "P");
    sales.KAS[2] = Yen(500);
    TrialBalanceRow cash = AccountRow("1100", "101", 1, "B", 2000);
    cash.KAR[2] = Yen(500);
    data.source.Rows = {cash, sales, AccountRow("2100", "211", 3, "B", 1200)};
    data.Load();
    data.Calc(7, 1, 16);
    EXPECT_EQ(data.lines[11].ZANDAKA, Yen(2500));
    EXPECT_EQ(data.lines[23].ZANDAKA, Yen(1300));
    EXPECT_EQ(data.lines[27].ZANDAKA, data.lines[11].ZANDAKA);
}

// A small trading corporation with one year of postings, each posting a debit and a
// credit account in one period.
struct Posting {
    // period is 1-based; the row's KAR and KAS arrays are indexed at period - 1.
    int period;
    const char* debit;
    const char* credit;
    std::int64_t yen;
};

// Assets() adds the opening when taishaku is 1 and subtracts it otherwise, which makes the
// accumulated depreciation (2) reduce the asset total.
struct AccountSpec {
    const char* kcode;
    const char* code;
    int taishaku;
    const char* bspl;
    std::int64_t opening;
};

// The opening debits 5,000,000 + 2,000,000 + 1,000,000 + 3,000,000 equal the credits 600,000 +
// 1,500,000 + 2,000,000 + 5,000,000 + 1,900,000: 11,000,000 each.
const AccountSpec kAccounts[] = {
    {"C", "1100", 1, "B", 5000000},    {"AR", "1130", 1, "B", 2000000},
    {"INV", "1200", 1, "B", 1000000},  {"BLD", "1400", 1, "B", 3000000},
    {"DEP", "1410", 2, "B", 600000},   {"AP", "2100", 3, "B", 1500000},
    {"LOAN", "2200", 3, "B", 2000000}, {"CAP", "3100", 3, "B", 5000000},
    {"RE", "3340", 3, "B", 1900000},   {"SALES", "4100", 3, "P", 0},
    {"PUR", "5300", 1, "P", 0},        {"SAL", "6100", 1, "P", 0},
    {"DEPEX", "6110", 1, "P", 0},      {"INT", "7200", 1, "P", 0},
    {"TAX", "8300", 1, "P", 0},
};

// The sales return in period 4 is listed last, out of period order. Accumulating with += makes the
// order irrelevant.
const Posting kJournal[] = {
    {1, "AR", "SALES", 1000000}, {2, "PUR", "C", 400000},    {3, "SAL", "C", 300000},
    {5, "C", "AR", 800000},      {6, "C", "SALES", 1200000}, {8, "DEPEX", "DEP", 150000},
    {10, "INT", "C", 50000},     {13, "AP", "C", 500000},    {14, "PUR", "AP", 600000},
    {16, "TAX", "C", 100000},    {4, "SALES", "AR", 20000},
};

struct HandMadeCorporation : OrdinaryDataSet {
    // Builds one row per account, summing every posting that names its kcode into KAR (debit) or
    // KAS (credit), and then loads once.
    HandMadeCorporation() {
        facts.RetainedEarningsCode = "RE";
        for (const AccountSpec& spec : kAccounts) {
            TrialBalanceRow row =
                AccountRow(spec.code, spec.kcode, spec.taishaku, spec.bspl, spec.opening);
            for (const Posting& posting : kJournal) {
                // Wrapping kcode in std::string compares text rather than pointers.
                if (posting.debit == std::string(spec.kcode)) {
                    row.KAR[posting.period - 1] += Yen(posting.yen);
                }
                if (posting.credit == std::string(spec.kcode)) {
                    row.KAS[posting.period - 1] += Yen(posting.yen);
                }
            }
            source.Rows.push_back(row);
        }
        Load();
    }

    // Revenue minus expenses over the periods, straight from the journal.
    static Amount NetIncome(int last) {
        std::map<std::string, const AccountSpec*> accounts;
        for (const AccountSpec& spec : kAccounts) {
            accounts[spec.kcode] = &spec;
        }
        std::int64_t income = 0;
        for (const Posting& posting : kJournal) {
            if (posting.period > last) {
                continue;
            }
            if (accounts[posting.credit]->bspl == std::string("P")) {
                income += posting.yen;
            }
            if (accounts[posting.debit]->bspl == std::string("P")) {
                income -= posting.yen;
            }
        }
        return Yen(income);
    }

    // Total of the asset accounts' balances after the periods, straight from the journal.
    static Amount Assets(int last) {
        std::int64_t total = 0;
        for (const AccountSpec& spec : kAccounts) {
            // Codes below "2000" are the asset accounts, including DEP.
            if (std::string(spec.code) >= "2000") {
                continue;
            }
            total += spec.taishaku == 1 ? spec.opening : -spec.opening;
            for (const Posting& posting : kJournal) {
                if (posting.period <= last && posting.debit == std::string(spec.kcode)) {
                    total += posting.yen;
                }
                if (posting.period <= last && posting.credit == std::string(spec.kcode)) {
                    total -= posting.yen;
                }
            }
        }
        // Through period 16: openings 10,400,000, plus cash 650,000 and receivables 180,000, less
        // depreciation 150,000, giving 11,080,000.
        return Yen(total);
    }
};

// The year, then periods 1 to 8, then the year again run on the same loaded data. The third run
// must match the first, with nothing left over from the half-year run. Each run checks the
// balancing sides, net income at 45, total assets, retained earnings grown by net income, and
// sales at 28.
TEST(CalcTrialBalance, HandMadeCorporationBalancesForTheYearAndTheFirstHalf) {
    HandMadeCorporation data;
    for (int last : {16, 8, 16}) {
        data.Calc(7, 1, last);
        const std::vector<TBALANCE>& l = data.lines;
        const Amount netIncome = HandMadeCorporation::NetIncome(last);
        EXPECT_EQ(l[11].ZANDAKA, l[27].ZANDAKA) << last;
        EXPECT_EQ(l[45].ZANDAKA, netIncome) << last;
        EXPECT_EQ(l[11].ZANDAKA, HandMadeCorporation::Assets(last)) << last;
        EXPECT_EQ(l[data.SlotOf("RE")].ZANDAKA, Yen(1900000) + netIncome) << last;
        EXPECT_EQ(l[28].ZANDAKA, Yen(last >= 6 ? 2180000 : 980000)) << last;
        EXPECT_EQ(l[45].KNAME, "当期純利益");
    }
}

} // namespace
} // namespace zr
