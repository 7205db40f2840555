/*
 * Checks the item and reason name lists of THojinZeiKabunusiSihonHendouKeisansyo and the table
 * that decides which item may take which reason. The lists are indexed by position, and ItemIndex
 * and ReasonIndex map a name back to its position by exact match. IsAllowed is tried both by index
 * and by the names at those indices, so the two forms must agree. Items that IsFreeItem reports
 * accept any reason, including the do-not-assign entry, which no other item accepts.
 */
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"

#include <gtest/gtest.h>
#include <string>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;

TEST(EquityTargetLists, BothListsEndWithTheDoNotAssignEntryAndHoldEachNameOnce) {
    const std::string doNotAssign = "※※　割り当てしない　※※";
    // The same text sits at kItemDoNotAssign and kReasonDoNotAssign, so one name means
    // do-not-assign in both lists.
    EXPECT_EQ(Keisansyo::ItemNames()[Keisansyo::kItemDoNotAssign], doNotAssign);
    EXPECT_EQ(Keisansyo::ReasonNames()[Keisansyo::kReasonDoNotAssign], doNotAssign);
    // Mapping every name back to its own index proves the names are unique: a duplicate name can
    // map to only one position, so the check fails at the other.
    for (int i = 0; i < Keisansyo::kItemCount; ++i) {
        EXPECT_EQ(Keisansyo::ItemIndex(Keisansyo::ItemNames()[i]), i) << i;
    }
    for (int i = 0; i < Keisansyo::kReasonCount; ++i) {
        EXPECT_EQ(Keisansyo::ReasonIndex(Keisansyo::ReasonNames()[i]), i) << i;
    }
    // These fixed positions anchor the tables; the allowed-pair rows and the reserve loop below
    // use items 0, 30 and 62 and reason 8 by index.
    EXPECT_EQ(Keisansyo::ItemIndex("資本金"), 0);
    EXPECT_EQ(Keisansyo::ItemIndex("配当平均積立金"), 30);
    EXPECT_EQ(Keisansyo::ItemIndex("繰越利益剰余金"), 62);
    EXPECT_EQ(Keisansyo::ReasonIndex("当期純利益"), 8);
    EXPECT_EQ(Keisansyo::ReasonIndex("株主資本以外の項目の当期変動額(純額)"), 108);
    // Matching is exact, so a trailing space gives -1, the result for a name not in the list.
    EXPECT_EQ(Keisansyo::ItemIndex("資本金 "), -1);
}

TEST(EquityTargetLists, FreeItemsAreExactlyTheOnesWithoutChangeRecords) {
    std::string free;
    // Free items are gathered into one space-separated string so that a mismatch prints the whole
    // set at once.
    for (int item = 0; item < Keisansyo::kItemCount; ++item) {
        if (Keisansyo::IsFreeItem(item)) {
            free += std::to_string(item) + " ";
        }
    }
    EXPECT_EQ(free, "2 3 5 6 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 31 32 "
                    "33 73 75 ");
}

// One row of the table: an item index, a reason index and whether that pair is accepted.
struct AllowedCase {
    int item;
    int reason;
    bool allowed;
};

class EquityAllowed : public ::testing::TestWithParam<AllowedCase> {};

TEST_P(EquityAllowed, PairIsJudgedAsTheFilingApplicationDoes) {
    const AllowedCase c = GetParam();
    // The pair is judged by index and again by the names at those indices, so both overloads must
    // read the same table.
    EXPECT_EQ(Keisansyo::IsAllowed(c.item, c.reason), c.allowed);
    EXPECT_EQ(
        Keisansyo::IsAllowed(Keisansyo::ItemNames()[c.item], Keisansyo::ReasonNames()[c.reason]),
        c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EquityAllowed,
    ::testing::Values(
        // New shares: capital, capital reserve and their totals only.
        AllowedCase{0, 0, true}, AllowedCase{1, 0, true}, AllowedCase{4, 0, false},
        AllowedCase{71, 0, false}, AllowedCase{71, 1, true},
        // Dividends: the other capital surplus pays 2, the retained earnings 3.
        AllowedCase{4, 2, true}, AllowedCase{62, 2, false}, AllowedCase{62, 3, true},
        AllowedCase{72, 3, true}, AllowedCase{72, 4, false},
        // Treasury stock.
        AllowedCase{64, 5, true}, AllowedCase{62, 5, false}, AllowedCase{64, 7, true},
        AllowedCase{0, 7, false},
        // Net income goes to the retained earnings and the totals.
        AllowedCase{62, 8, true}, AllowedCase{63, 8, true}, AllowedCase{74, 8, true},
        AllowedCase{8, 8, false}, AllowedCase{61, 8, false},
        // Reorganisations 9-13 share one row.
        AllowedCase{8, 9, true}, AllowedCase{8, 13, true}, AllowedCase{64, 13, false},
        AllowedCase{0, 14, true}, AllowedCase{4, 15, true}, AllowedCase{1, 15, false},
        AllowedCase{1, 17, true}, AllowedCase{0, 17, false}, AllowedCase{62, 18, true},
        AllowedCase{1, 19, true}, AllowedCase{62, 21, true}, AllowedCase{61, 22, true},
        AllowedCase{8, 23, true}, AllowedCase{8, 24, true}, AllowedCase{61, 23, false},
        // Reserves: set aside or reversed by the reserve itself and the retained earnings.
        AllowedCase{30, 25, true}, AllowedCase{30, 26, true}, AllowedCase{30, 27, false},
        AllowedCase{34, 30, true}, AllowedCase{35, 31, true}, AllowedCase{36, 36, true},
        AllowedCase{37, 37, true}, AllowedCase{61, 84, true}, AllowedCase{61, 85, true},
        AllowedCase{62, 85, true}, AllowedCase{63, 85, false}, AllowedCase{60, 84, false},
        // Valuation differences and the rest of net assets.
        AllowedCase{68, 86, true}, AllowedCase{66, 86, false}, AllowedCase{72, 87, true},
        AllowedCase{72, 88, false}, AllowedCase{67, 93, true}, AllowedCase{69, 96, true},
        AllowedCase{71, 102, true}, AllowedCase{72, 107, true}, AllowedCase{71, 107, false},
        AllowedCase{66, 108, true}, AllowedCase{65, 108, false},
        // Free items take anything, also "do not assign"; nothing else takes that.
        AllowedCase{2, 109, true}, AllowedCase{73, 0, true}, AllowedCase{75, 109, true},
        AllowedCase{62, 109, false}, AllowedCase{74, 109, false}, AllowedCase{30, 109, false}));

TEST(EquityAllowed, EachReserveReasonBelongsToOneReserveAndTheRetainedEarnings) {
    // Reasons 25 to 85 set aside or reverse reserves: for each, exactly one item other than the
    // free items and item 62 must accept it, and item 62 must accept it as well.
    for (int reason = 25; reason <= 85; ++reason) {
        int reserves = 0;
        for (int item = 0; item < Keisansyo::kItemCount; ++item) {
            if (!Keisansyo::IsFreeItem(item) && item != 62 && Keisansyo::IsAllowed(item, reason)) {
                ++reserves;
            }
        }
        EXPECT_EQ(reserves, 1) << "reason " << reason;
        EXPECT_TRUE(Keisansyo::IsAllowed(62, reason)) << "reason " << reason;
    }
}

TEST(EquityAllowed, NamesOutsideTheListsAreNeverAllowed) {
    // Names absent from their lists are refused, not treated as free items or as do-not-assign.
    EXPECT_FALSE(Keisansyo::IsAllowed("繰越利益剰余金", "当期純損失"));
    EXPECT_FALSE(Keisansyo::IsAllowed("利益剰余金", "当期純利益"));
    EXPECT_FALSE(Keisansyo::IsAllowed("", ""));
}

} // namespace
} // namespace zr
