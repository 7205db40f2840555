/*
 * Tests the loading and calculation of a multi-business trial balance for a medical corporation,
 * run against a fake statement source. MedicalDataSet builds a multi-business layout and medical
 * total names at fixed slots. It also answers each facility-count query from the MB_JIGYOU
 * parameter. Load sizes and fills lines and order through LoadStatementLines, and Calc then runs
 * CalcStatementLines over a period range on those same lines, so Load must come first. Tests read
 * slot lines, sort keys via KeyOf, recorded SQL calls and shown errors. Clinic adds per-period
 * postings so the expected totals can be worked out by hand.
 */
#include "acclib/MultiTrialBalance.h"

#include "StatementFixture.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

using test::AccountRow;
using test::FakeStatementSource;
using test::ParamText;

Amount Yen(std::int64_t yen) {
    return Amount::FromYen(yen);
}

// Total groups of a medical corporation, at the slots of the multi-business layout.
std::vector<TotalNameRow> MedicalTotalRows() {
    // Each spec gives a layout slot, its KGROUP and the names shown for a positive and a negative
    // total; only totals that can turn negative have a minus name.
    const struct {
        int slot;
        const char* kgroup;
        const char* plus;
        const char* minus;
    } specs[] = {
        {2, "1180", "当座資産合計", ""},
        {5, "1390", "流動資産合計", ""},
        {6, "1580", "有形固定資産合計", ""},
        {9, "1790", "固定資産合計", ""},
        {11, "1900", "資産合計", ""},
        {12, "2180", "流動負債合計", ""},
        {13, "2280", "固定負債合計", ""},
        {14, "2800", "負債合計", ""},
        {15, "3180", "出資金合計", ""},
        {17, "3380", "利益剰余金合計", ""},
        {21, "3480", "純資産合計", "純資産合計（マイナス）"},
        {23, "3800", "純資産", ""},
        {24, "3900", "負債純資産", ""},
        {25, "4115", "医業収益合計", ""},
        {26, "4180", "医業収益", ""},
        {31, "4480", "附帯業務収益", ""},
        {33, "6180", "医業費用", ""},
        {41, "6900", "費用合計", ""},
        {42, "6950", "医業利益", "医業損失"},
        {43, "7180", "医業外収益", ""},
        {44, "7280", "医業外費用", ""},
        {45, "7300", "経常利益", "経常損失"},
        {46, "8180", "臨時収益", ""},
        {47, "8280", "臨時費用", ""},
        {48, "8300", "税引前当期純利益", "税引前当期純損失"},
        {49, "9280", "当期純利益", "当期純損失"},
    };
    std::vector<TotalNameRow> rows;
    for (const auto& spec : specs) {
        TotalNameRow row;
        row.KGROUP = spec.kgroup;
        row.ARRAYNUM = spec.slot;
        row.PLUSNAME = spec.plus;
        row.MINUSNAME = spec.minus;
        // MODIFY is 1 exactly when a minus name exists: slot 42 (医業利益/医業損失) gets 1, slot 2 gets 0.
        row.MODIFY = row.MINUSNAME.empty() ? 0 : 1;
        // Every row carries MB_JIGYOU 16, the value Load passes and Calc uses as its default
        // calculation type.
        row.MB_JIGYOU = 16;
        rows.push_back(row);
    }
    return rows;
}

struct MedicalDataSet {
    StatementLayout layout;
    DataSetFacts facts;
    FakeStatementSource source;
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> order;

    MedicalDataSet() {
        layout.SetLayout(true);
        facts.DATATYPE = 3;
        source.TotalRows = MedicalTotalRows();
        // Facilities in divisions 1 and 8.
        source.Integers = [](const SqlCall& call) -> std::optional<std::int32_t> {
            const std::string division = ParamText(call, "MB_JIGYOU");
            return division == "1" || division == "8" ? 1 : 0;
        };
    }
    StatementContext Context() { return {layout, facts, source}; }
    void Load() {
        // Reassigning both vectors at the layout's slot count discards an earlier load, so Load
        // can run again after the rows change.
        lines.assign(static_cast<std::size_t>(layout.GetSlotCount()), TBALANCE{});
        order.assign(lines.size(), TQSORT{});
        LoadStatementLines(Context(), lines, order, 1, 0, 16, 0);
    }
    // The defaults, calculation type 16 and range kind 7, are the ones most tests rely on.
    void Calc(int first, int last, int calcType = 16, int rangeKind = 7) {
        CalcStatementLines(Context(), lines, 0, rangeKind, first, last, calcType);
    }
    // Linear search over the sort order; a slot with no entry throws out_of_range, so asking for
    // it fails the test.
    const std::string& KeyOf(int slot) const {
        for (const TQSORT& entry : order) {
            if (entry.Slot == slot) {
                return entry.Key;
            }
        }
        throw std::out_of_range("no order entry");
    }
};

TEST(LoadMultiTrialBalance, TheExportPathReadsFacilityComparisonCodes) {
    MedicalDataSet data;
    TrialBalanceRow cash = AccountRow("1100", "101", 1, "B", 10);
    // The row is built with group 1100, while GROUPM1 and GROUPM2 are overwritten with 9999; slot
    // 61 coming back as 1100 shows the loaded value wins.
    cash.GROUPM1 = cash.GROUPM2 = "9999"; // the comparison code is the one that counts
    cash.SUBREC = 2;
    data.source.Rows = {cash};
    data.Load();
    const std::vector<SqlCall> runs =
        data.source.CallsWith("SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(data.lines[61].GROUPM1, "1100");
    EXPECT_EQ(data.lines[61].GROUPM2, "1100");
    // The key is group 1100 followed by the row's SUBREC 2, written as 02.
    EXPECT_EQ(data.KeyOf(61), "110002");
    EXPECT_EQ(data.KeyOf(1), kHiddenKey); // totals are set up as for monthly reports
    EXPECT_EQ(data.lines[18].GROUPM1, "3460");
    EXPECT_EQ(data.lines[39].GROUPM1, "6780");
    EXPECT_EQ(data.order[0].Slot, 0); // entry 0 stays in place
    EXPECT_EQ(data.lines[23].KNAME, "純資産の部合計");
    EXPECT_EQ(data.lines[24].KNAME, "負債純資産の部合計");
}

TEST(LoadMultiTrialBalance, WholeCorporationNamesSpeakOfBusinessNotMedicine) {
    MedicalDataSet data;
    // Adds a slot-30 total so its renaming can be checked beside the fixture's slots 25, 26 and
    // 31.
    data.source.TotalRows.push_back(
        TotalNameRow{0, "4380", 0, 30, "", "医業臨時収益", "", 0, "", 0, 16});
    data.Load();
    EXPECT_EQ(data.lines[25].KNAME, "事業収益合計");
    EXPECT_EQ(data.lines[26].KNAME, "医業収益"); // 4180 keeps its name
    EXPECT_EQ(data.lines[31].KNAME, "その他事業収益合計");
    EXPECT_EQ(data.lines[30].KNAME, "事業特別収益");
}

TEST(LoadMultiTrialBalance, DivisionTotalsShowOnlyWhereFacilitiesBelong) {
    const struct {
        // For each set of divisions that have facilities, this lists which division totals must
        // get a visible key.
        std::set<std::string> divisions;
        std::map<int, bool> shown;
    } cases[] = {
        {{"1"}, {{26, false}, {28, false}, {30, false}, {31, true}, {32, false}}},
        {{"1", "8"}, {{26, true}, {28, false}, {30, false}, {31, true}, {32, true}}},
        {{}, {{26, false}, {28, false}, {30, false}, {31, false}, {32, false}}},
    };
    for (const auto& c : cases) {
        MedicalDataSet data;
        for (int slot : {28, 30, 32}) {
            // KGROUP is 4000 + slot × 10, so slots 28, 30 and 32 get 4280, 4300 and 4320.
            data.source.TotalRows.push_back(TotalNameRow{0, std::to_string(4000 + slot * 10), 0,
                                                         slot, "", "x", "", 0, "", 0, 16});
        }
        const std::set<std::string> divisions = c.divisions;
        // The set is captured by value so the callback stays valid for as long as the source holds
        // it.
        data.source.Integers = [divisions](const SqlCall& call) -> std::optional<std::int32_t> {
            return divisions.count(ParamText(call, "MB_JIGYOU")) != 0 ? 1 : 0;
        };
        data.Load();
        for (const auto& [slot, shown] : c.shown) {
            EXPECT_EQ(data.KeyOf(slot) != kHiddenKey, shown)
                << slot << " of " << c.divisions.size();
        }
    }
}

TEST(LoadMultiTrialBalance, AFundShowsTheCapitalAccountAsFund) {
    for (bool fund : {false, true}) {
        MedicalDataSet data;
        if (fund) {
            // A fund entry of 有 in the corporation overview switches both the capital account and
            // its total to the fund's code and name.
            data.source.ReportTexts["法人概要/基金"] = "有";
        }
        TrialBalanceRow capital = AccountRow("3110", "311", 3, "B", 100);
        capital.KNAME = "資本金";
        data.source.Rows = {capital};
        data.Load();
        EXPECT_EQ(data.lines[61].KNAME, fund ? "基金" : "資本金");
        EXPECT_EQ(data.KeyOf(61), fund ? "361000" : "311000");
        EXPECT_EQ(data.KeyOf(15), fund ? "3680" : "3180");
        EXPECT_EQ(data.lines[15].KNAME, fund ? "基金合計" : "出資金合計");
    }
}

// A clinic: two years' worth of accounts in one facility, posted per period.
struct Clinic : MedicalDataSet {
    // Openings balance at 5000: cash 3000 and equipment 2000 against loan 1500, capital 2500 and
    // retained 1000. In each of 16 periods, revenue 400 and salaries 250 pass through cash, a net
    // 150 per period; period 16 also pays tax 300 from cash.
    Clinic() {
        facts.RetainedEarningsCode = "RE";
        TrialBalanceRow cash = AccountRow("1100", "C", 1, "B", 3000);
        TrialBalanceRow equipment = AccountRow("1500", "EQ", 1, "B", 2000);
        TrialBalanceRow loan = AccountRow("2200", "L", 3, "B", 1500);
        TrialBalanceRow capital = AccountRow("3110", "CAP", 3, "B", 2500);
        TrialBalanceRow retained = AccountRow("3310", "RE", 3, "B", 1000);
        TrialBalanceRow revenue = AccountRow("4110", "REV", 3, "P");
        TrialBalanceRow salaries = AccountRow("6110", "SAL", 1, "P");
        TrialBalanceRow tax = AccountRow("9200", "TAX", 1, "P");
        for (int k = 0; k < 16; ++k) {
            revenue.KAS[k] = Yen(400);
            cash.KAR[k] = Yen(400);
            salaries.KAR[k] = Yen(250);
            cash.KAS[k] = Yen(250);
        }
        tax.KAR[15] = Yen(300);
        cash.KAS[15] += Yen(300);
        source.Rows = {cash, equipment, loan, capital, retained, revenue, salaries, tax};
        // Loading in the constructor lets each test go straight to Calc.
        Load();
    }
};

TEST(CalcMultiTrialBalance, ClinicBalancesForTheYearAndTheFirstHalf) {
    Clinic data;
    for (int last : {16, 8}) {
        data.Calc(1, last);
        const std::vector<TBALANCE>& l = data.lines;
        // Whole year: 16 × 150 − 300 = 2100; first half: 8 × 150 = 1200, with the tax not yet due.
        const std::int64_t netIncome = last * (400 - 250) - (last == 16 ? 300 : 0);
        // All profit stays in cash, so total assets are 5000 plus net income, for example 7100 for
        // the year.
        EXPECT_EQ(l[11].ZANDAKA, Yen(5000 + netIncome)) << last;
        EXPECT_EQ(l[24].ZANDAKA, l[11].ZANDAKA) << last;
        EXPECT_EQ(l[32].ZANDAKA, Yen(400 * last)) << last;
        EXPECT_EQ(l[42].ZANDAKA, Yen(150 * last)) << last;
        EXPECT_EQ(l[49].ZANDAKA, Yen(netIncome)) << last;
        EXPECT_EQ(l[15].ZANDAKA, Yen(2500)) << last;
        // Cash's share of assets: for the year, (3000 + 2100) / 7100.
        EXPECT_EQ(l[61].KOUSEIHI, RoundRatio(static_cast<double>(3000 + netIncome) /
                                             static_cast<double>(5000 + netIncome)));
    }
}

TEST(CalcMultiTrialBalance, SignedTotalsAreNamedForTheCalculationType) {
    for (int type : {16, 0}) {
        Clinic data;
        // Row 6 is salaries; at 900 a period it exceeds the 400 revenue, so the second Load picks
        // up a loss.
        data.source.Rows[6].KAR.fill(Yen(900)); // salaries above revenue: a loss
        data.Load();
        data.Calc(1, 16, type);
        EXPECT_EQ(data.lines[42].KNAME, type == 0 ? "事業損失" : "医業損失");
        const std::vector<SqlCall> lookups = data.source.CallsWith("BIN_AND( MB_JIGYOU,:JIGYOU)");
        ASSERT_FALSE(lookups.empty());
        // The name lookup binds JIGYOU to the calculation type, which is why type 0 yields 事業損失.
        EXPECT_EQ(ParamText(lookups[0], "JIGYOU"), std::to_string(type));
    }
}

TEST(CalcMultiTrialBalance, AFailingNameLookUpIsShownOnceAndEndsTheCalculation) {
    // A total left with the name it had before the look-up failed would be written as if it
    // were the data set's.
    Clinic data;
    data.source.FailOnNames = true;
    EXPECT_THROW(data.Calc(1, 16), test::FakeDataError);
    EXPECT_EQ(data.source.ShownErrors,
              std::vector<std::string>{"合計名称読込: ACCTOTALNAME,locked"});
    EXPECT_EQ(data.source.Events.back(), "rollback data");
}

// Type 3 must give one message and the same result as type 1: 16 × 150 − 300 = 2100.
TEST(CalcMultiTrialBalance, AnUnknownTypeIsReportedOnceAndComputedAsDivisionOne) {
    test::InstalledRecordingUi ui;
    Clinic data;
    data.Calc(1, 16, 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "事業区分の設定が必要です。");
    const Amount withUnknown = data.lines[49].ZANDAKA;
    data.Calc(1, 16, 1);
    EXPECT_EQ(data.lines[49].ZANDAKA, withUnknown);
    EXPECT_EQ(withUnknown, Yen(16 * 150 - 300));
}

TEST(CalcMultiTrialBalance, IncomeOpeningsStayForRangeKindSevenAndClearForQuarters) {
    Clinic data;
    data.Calc(5, 16);
    // This reference is reused after the second Calc, which works on the same vector.
    const TBALANCE& revenue = data.lines[66];
    ASSERT_EQ(revenue.KCODE, "REV");
    // Starting at period 5 with range kind 7, the opening keeps periods 1 to 4 of revenue: 4 × 400
    // = 1600.
    EXPECT_EQ(revenue.ZENZAN, Yen(4 * 400));
    data.Calc(1, 16, 16, 2);
    EXPECT_TRUE(revenue.ZENZAN.IsZero());
    EXPECT_EQ(data.lines[24].ZENZAN, data.lines[11].ZENZAN);
}

TEST(CalcMultiTrialBalance, AShortYearRunsToTheYearEndClosing) {
    Clinic data;
    data.facts.KimatuMonths = 5; // six months: the year ends in period 7
    // Because the year ends within the range, the calculation runs to the closing, and credits
    // total all 16 periods (6400) instead of 8 (3200).
    data.Calc(1, 8);
    EXPECT_EQ(data.lines[66].KASIKEI, Yen(16 * 400));
    data.facts.KimatuMonths = 11;
    data.Calc(1, 8);
    EXPECT_EQ(data.lines[66].KASIKEI, Yen(8 * 400));
}

} // namespace
} // namespace zr
