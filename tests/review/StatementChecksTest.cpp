#include "review/StatementChecks.h"

#include "GoldenCopy.h"
#include "platform/Cp932.h"
#include "support/GoldenFaults.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace zr::test {
namespace {

using review::CheckResult;
using review::CheckState;

std::vector<CheckResult> ChecksOf(const std::string& bytes) {
    return review::CheckStatements(review::ParseIntermediateFile(bytes));
}

std::set<std::string> Failed(const std::vector<CheckResult>& checks) {
    std::set<std::string> ids;
    for (const CheckResult& check : checks) {
        if (check.State == CheckState::Failed) {
            ids.insert(check.Id);
        }
    }
    return ids;
}

const CheckResult* Find(const std::vector<CheckResult>& checks, const std::string& id) {
    const auto at = std::find_if(checks.begin(), checks.end(),
                                 [&](const CheckResult& check) { return check.Id == id; });
    return at != checks.end() ? &*at : nullptr;
}

class GoldenFileChecks : public ::testing::TestWithParam<std::string> {};

// Every reviewed file passes its checks but for the faults it is known to carry.
TEST_P(GoldenFileChecks, FailExactlyTheKnownFaults) {
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes(GetParam()));
    EXPECT_EQ(Failed(checks), GoldenFaults().at(GetParam()));
    EXPECT_EQ(review::AnyFailed(checks), !GoldenFaults().at(GetParam()).empty());
    // The balance, which resolves the subtotals of the net assets, holds in every file.
    const CheckResult* balance = Find(checks, "BalanceSheet/balance");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->State, CheckState::Passed);
}

INSTANTIATE_TEST_SUITE_P(, GoldenFileChecks,
                         ::testing::Values("0001-full-year", "0001-first-half-tax-excluded", "0002",
                                           "0003"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(StatementChecks, KnownFaultsShowTheirDifference) {
    // The labour group lacks the subcontracting that its items include.
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes("0001-full-year"));
    const CheckResult* labour = Find(checks, "ScheduleCostGoodsManufactured/LaborCost/items");
    ASSERT_NE(labour, nullptr);
    EXPECT_EQ(labour->Written, 16025750);
    EXPECT_EQ(labour->Expected, 22464398);
    EXPECT_EQ(labour->Difference(), -6438648);
    const CheckResult* chain = Find(checks, "ScheduleCostGoodsManufactured/chain");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->Difference(), 6438648);
}

struct OneFigureChanged {
    const char* name;
    std::string from; // UTF-8, unique in the file
    std::string to;
    std::set<std::string> fails;
};
void PrintTo(const OneFigureChanged& change, std::ostream* os) {
    *os << change.name;
}

class OneFigureChangedIn0003 : public ::testing::TestWithParam<OneFigureChanged> {};

TEST_P(OneFigureChangedIn0003, FailsExactlyTheChecksItBreaks) {
    const OneFigureChanged& change = GetParam();
    const std::string bytes =
        ReplacedOnce(GoldenBytes("0003"), Utf8ToCp932(change.from), Utf8ToCp932(change.to));
    const std::vector<CheckResult> checks = ChecksOf(bytes);
    EXPECT_EQ(Failed(checks), change.fails);
    for (const CheckResult& check : checks) {
        if (check.State == CheckState::Failed) {
            EXPECT_NE(check.Difference(), 0) << check.Id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , OneFigureChangedIn0003,
    ::testing::Values(
        OneFigureChanged{
            "ItemOfAGroup", "現金\">-2135100<", "現金\">-2135000<", {"BalanceSheet/CurrentAssets"}},
        OneFigureChanged{"GroupAmount",
                         "Amount=\"352139460\"",
                         "Amount=\"352139560\"",
                         {"BalanceSheet/CurrentAssets", "BalanceSheet/balance"}},
        OneFigureChanged{"ResultOfTheChain",
                         "Amount=\"162489820\"",
                         "Amount=\"162489821\"",
                         {"IncomeStatement/GrossProfit", "IncomeStatement/OperatingIncome"}},
        OneFigureChanged{"NonOperatingItem",
                         "受取利息\">13150<",
                         "受取利息\">13160<",
                         {"IncomeStatement/NonOperatingIncome/items"}},
        OneFigureChanged{"NetIncome",
                         "当期純利益\" Amount=\"94382030\"",
                         "当期純利益\" Amount=\"94382000\"",
                         {"IncomeStatement/NetIncome", "StatementChangesNetAssets/net-income"}},
        OneFigureChanged{"EquityClosing",
                         ">926000</BalanceEndCurrentPeriod>",
                         ">926500</BalanceEndCurrentPeriod>",
                         {"StatementChangesNetAssets/資本金/column",
                          "StatementChangesNetAssets/資本金/balance-sheet"}},
        OneFigureChanged{"EquityReason",
                         "<Amount>-1650000</Amount>",
                         "<Amount>-1650001</Amount>",
                         {"StatementChangesNetAssets/繰越利益剰余金/reasons"}},
        OneFigureChanged{
            "NetAssetsLine",
            "新株予約権\">8580000<",
            "新株予約権\">8580001<",
            {"BalanceSheet/balance", "StatementChangesNetAssets/新株予約権/balance-sheet"}},
        // Written unsigned in the cost of sales, whose item sum is not judged.
        OneFigureChanged{"ClosingInventory",
                         "期末商品棚卸高\">1358000<",
                         "期末商品棚卸高\">1358500<",
                         {"inventory/期末商品棚卸高"}}),
    [](const ::testing::TestParamInfo<OneFigureChanged>& info) {
        return std::string(info.param.name);
    });

TEST(StatementChecks, ShowsButDoesNotJudgeGroupsWithUnsignedReductions) {
    // Sales returns and closing inventories are written unsigned: the item sums differ from
    // the groups, which are right.
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes("0001-full-year"));
    for (const char* id : {"IncomeStatement/NetSales/items", "IncomeStatement/CostOfSales/items",
                           "ScheduleCostGoodsManufactured/MaterialCost/items"}) {
        const CheckResult* check = Find(checks, id);
        ASSERT_NE(check, nullptr) << id;
        EXPECT_EQ(check->State, CheckState::Shown) << id;
        EXPECT_NE(check->Written, check->Expected) << id;
    }
}

TEST(StatementChecks, AMedicalStatementShowsTheTaxesItsFiguresImply) {
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes("0002"));
    EXPECT_EQ(Find(checks, "IncomeStatement/NetIncome"), nullptr);
    const CheckResult* taxes = Find(checks, "IncomeStatement/ImpliedIncomeTaxes");
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->State, CheckState::Shown);
    EXPECT_EQ(taxes->Written, 49181410 - 44977010);
    // Its revenue and expense groups hold subtotals among their items.
    const CheckResult* sales = Find(checks, "IncomeStatement/NetSales/items");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->State, CheckState::Shown);
}

} // namespace
} // namespace zr::test
