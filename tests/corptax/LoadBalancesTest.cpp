#include "StatementFixture.h"
#include "corptax/PeriodRule.h"
#include "corptax/ZaimuDataLoad.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

// The range asked for, the data set, and the range computed (periods 0 to 15): the periods the
// period rule settles for the figures are the ones the load computes.
struct RangeCase {
    const char* name;
    int start, end, last, kaisino;
    int computedStart, computedEnd;
};

class LoadBalancesRange : public ::testing::TestWithParam<RangeCase> {};

// An asset account with 2^k yen of debit in period k (0-based): its balance after period p is
// 2^(p+1) - 1, so the computed figures tell which periods were taken.
TEST_P(LoadBalancesRange, SettlesThePeriodsBeforeComputing) {
    const RangeCase& c = GetParam();
    OrdinaryDataSet data;
    TrialBalanceRow row = AccountRow("1100", "100", 1, "B");
    for (int k = 0; k < 16; ++k) {
        row.KAR[static_cast<std::size_t>(k)] = Amount::FromYen(std::int64_t{1} << k);
    }
    // Data entered from a later month brings the earlier months as balances.
    for (int k = 0; k < 14; ++k) {
        row.ZANP[static_cast<std::size_t>(k)] = row.KAR[static_cast<std::size_t>(k)];
    }
    data.source.Rows = {row};

    TZaimuDataLoad load;
    load.Conditions.Computed = ComputedPeriods({c.start, c.end}, c.last, c.kaisino);
    load.LoadBalances(data.Context());

    EXPECT_EQ(load.Conditions.Computed.Start, c.computedStart);
    EXPECT_EQ(load.Conditions.Computed.End, c.computedEnd);
    EXPECT_EQ(load.CalcOption, 7);
    EXPECT_EQ(load.SlotCount, 500);
    const TBALANCE* account = nullptr;
    for (const TBALANCE& line : load.Lines) {
        if (line.KCODE == "100") {
            account = &line;
        }
    }
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->ZANDAKA, Amount::FromYen((std::int64_t{1} << (c.computedEnd + 1)) - 1));
    EXPECT_EQ(account->ZENZAN, Amount::FromYen((std::int64_t{1} << c.computedStart) - 1));
}

INSTANTIATE_TEST_SUITE_P(
    , LoadBalancesRange,
    ::testing::Values(RangeCase{"WholeYear", 0, 15, 15, 1, 0, 15},
                      RangeCase{"FromALaterPeriod", 4, 15, 15, 1, 4, 15},
                      RangeCase{"EndBeforeTheYearEndIsTheFirstHalf", 4, 11, 15, 1, 0, 7},
                      RangeCase{"FirstHalf", 0, 7, 15, 1, 0, 7},
                      RangeCase{"ShortYearToItsLastPeriodIsAFullYear", 4, 11, 11, 1, 4, 15},
                      RangeCase{"ShortYearEndingEarlierIsTheFirstHalf", 0, 9, 11, 1, 0, 7},
                      RangeCase{"LateEntryStartsAtPeriodZero", 4, 15, 15, 4, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zr::test
