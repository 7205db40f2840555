/*
 * Checks the statement layout table, the line-buffer helpers and the period array. StatementLayout
 * maps each total group to a line slot and to report codes, and it switches between two modes.
 * ClearLines and SortOrder prepare and order the TQSORT entries that point into a vector of
 * TBALANCE lines. RoundRatio turns a fraction into a rounded percentage. AmountPeriods indexes a
 * year together with its previous year. The layout tests reuse one object across SetLayout calls;
 * the line tests build their vectors directly.
 */
#include "acclib/StatementLayout.h"

#include "acclib/PeriodArray.h"
#include "acclib/StatementLines.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(StatementLayout, SwitchingLayoutsRestoresEveryOrdinaryValue) {
    StatementLayout layout;
    layout.SetLayout(true);
    EXPECT_EQ(layout.GetSlotCount(), 700);
    EXPECT_EQ(layout.FirstLine(), 61);
    EXPECT_EQ(layout.Slot(TotalGroup::TotalLiabilities), 14);
    // Reserves sits at slot 0 in this mode but at 14 in the ordinary one; GrossProfit likewise
    // starts at 0 here and at 36 there.
    EXPECT_EQ(layout.Slot(TotalGroup::Reserves), 0);
    EXPECT_EQ(layout.FirstSlot(TotalGroup::GrossProfit), 0);
    EXPECT_EQ(layout.Slot(TotalGroup::GrossProfit), 32);
    EXPECT_EQ(layout.GroupCode(GroupCodeName::G8400), "9280");
    EXPECT_EQ(layout.MultiTotalCode(53), "9600");
    EXPECT_EQ(layout.Summary(SummaryCode::NetIncome), "9600");
    EXPECT_EQ(layout.Summary(SummaryCode::Summary8), "****");

    layout.SetLayout(false);
    EXPECT_EQ(layout.GetSlotCount(), 500);
    EXPECT_EQ(layout.FirstLine(), 51);
    EXPECT_EQ(layout.Slot(TotalGroup::TotalLiabilities), 15);
    EXPECT_EQ(layout.Slot(TotalGroup::Reserves), 14);
    EXPECT_EQ(layout.FirstSlot(TotalGroup::GrossProfit), 36);
    EXPECT_EQ(layout.GroupCode(GroupCodeName::G8400), "8400");
    EXPECT_EQ(layout.GroupCode(GroupCodeName::G3340), "3340");
    // Streaming i into the failure message names the failing index.
    for (int i = 0; i < StatementLayout::kMultiBusinessTotalCodes; ++i) {
        EXPECT_EQ(layout.MultiTotalCode(i), "****") << i;
    }
    EXPECT_EQ(layout.Summary(SummaryCode::NetIncome), "8400");
    EXPECT_EQ(layout.Summary(SummaryCode::Summary8), "5820");
}

// A default-constructed layout behaves as the ordinary one: each group's slot and first slot are
// its enum value plus one. For example, group value 0 goes to slot 1, so in this layout no group
// total lands on slot 0.
TEST(StatementLayout, OrdinarySlotsEqualTheArrayNumbersOfTheirGroups) {
    StatementLayout layout;
    for (int group = 0; group < static_cast<int>(TotalGroup::Count); ++group) {
        EXPECT_EQ(layout.Slot(static_cast<TotalGroup>(group)), group + 1);
        EXPECT_EQ(layout.FirstSlot(static_cast<TotalGroup>(group)), group + 1);
    }
}

TEST(StatementLines, ClearLinesHidesEveryEntryAtItsOwnSlot) {
    std::vector<TBALANCE> lines(500);
    std::vector<TQSORT> order(500);
    lines[77].KNAME = "stale";
    lines[77].KARI[16] = Amount::FromYen(5);
    lines[77].SubAccounts.resize(2);
    order[3] = TQSORT{"1100", 99};
    ClearLines(lines, order);
    for (int i = 0; i < 500; ++i) {
        // ASSERT stops at the first bad entry instead of reporting up to 500 failures.
        ASSERT_EQ(order[i].Key, std::string(1, '\xDF'));
        ASSERT_EQ(order[i].Slot, i);
    }
    EXPECT_TRUE(lines[77].KNAME.empty());
    EXPECT_TRUE(lines[77].KARI[16].IsZero());
    EXPECT_TRUE(lines[77].SubAccounts.empty());
}

// Five equal keys come out as slots 3, 4, 2, 0, 1. The sort is not stable, and this exact order
// pins the partitioning, so any change to the quicksort shows up here.
TEST(StatementLines, SortOrderLeavesEqualKeysWhereTheQuicksortPutsThem) {
    std::vector<TQSORT> equal;
    for (int i = 0; i < 5; ++i) {
        equal.push_back({"1100", i});
    }
    // The bounds are inclusive: 0 and 4 cover all five entries.
    SortOrder(equal, 0, 4);
    std::vector<int> slots;
    for (const TQSORT& entry : equal) {
        slots.push_back(entry.Slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{3, 4, 2, 0, 1}));
}

// Keys compare as byte strings. "11" precedes the longer keys it prefixes, and "110/" precedes
// "1100" because '/' is below '0'. The hidden key sorts after "9999".
TEST(StatementLines, SortOrderPutsHeadingsAheadOfAccountsAndHiddenKeysLast) {
    std::vector<TQSORT> order = {{kHiddenKey, 0}, {"110001", 1}, {"9999", 2},
                                 {"110/", 3},     {"1100", 4},   {"11", 5}};
    SortOrder(order, 0, 5);
    std::vector<std::string> keys;
    for (const TQSORT& entry : order) {
        keys.push_back(entry.Key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"11", "110/", "1100", "110001", "9999", kHiddenKey}));
}

// Raw() counts 1/10000 units. For example, 0.12345 is 12.345%, which keeps one decimal as 12.3 and
// reads raw 123000. Likewise 0.12355 gives 12.4, 0.00049 gives 0, and -0.00051 gives -0.1 (raw
// -1000).
TEST(StatementLines, RoundRatioGivesPercentWithOneDecimalHalvesAwayFromZero) {
    const struct {
        double ratio;
        std::int64_t raw;
    } cases[] = {
        {0.12345, 123000}, {-0.12345, -123000}, {0.12355, 124000}, {0.0, 0},
        {1.0, 1000000},    {0.00049, 0},        {-0.00051, -1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundRatio(c.ratio).Raw(), c.raw) << c.ratio;
    }
}

// Valid indexes run from -15 to 19 inclusive, 35 entries in all. One step past either end throws
// std::out_of_range.
TEST(PeriodArray, IndexesTheYearAndThePreviousYearAndRefusesTheRest) {
    AmountPeriods periods;
    periods[-15] = Amount::FromYen(1);
    periods[19] = Amount::FromYen(2);
    periods[0] = Amount::FromYen(3);
    EXPECT_EQ(periods[-15], Amount::FromYen(1));
    EXPECT_EQ(periods[19], Amount::FromYen(2));
    EXPECT_EQ(periods[0], Amount::FromYen(3));
    EXPECT_THROW(periods[-16], std::out_of_range);
    EXPECT_THROW(periods[20], std::out_of_range);
}

} // namespace
} // namespace zr
