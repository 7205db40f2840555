/*
 * Tests the statement checks against the reviewed golden files: each file must fail exactly the
 * faults recorded for it, and one figure changed in a parsed copy of 0003 must fail exactly the
 * checks that figure feeds. The helpers parse bytes, collect the ids of failed checks, and locate
 * a group, an item or an equity column. A missing line throws, so a test stops on a shape it did
 * not expect. Tests change the parsed IntermediateFile in place and run CheckStatements again, so
 * each test parses its own copy. Check ids such as "BalanceSheet/CurrentAssets" are the keys every
 * comparison goes by.
 */
#include "review/StatementChecks.h"

#include "GoldenCopy.h"
#include "support/GoldenFaults.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace zr::test {
namespace {

using review::CheckResult;
using review::CheckState;

// Parses and checks in one step, for tests that need only the results and never the parsed file.
std::vector<CheckResult> ChecksOf(const std::string& bytes) {
    return review::CheckStatements(review::ParseIntermediateFile(bytes));
}

// Collects the ids of failed checks as a set, so comparisons ignore order and any repeated id
// counts once; checks in every other state are left out.
std::set<std::string> Failed(const std::vector<CheckResult>& checks) {
    std::set<std::string> ids;
    for (const CheckResult& check : checks) {
        if (check.State == CheckState::Failed) {
            ids.insert(check.Id);
        }
    }
    return ids;
}

// Returns the first check with the id, or null, so callers assert it is present before they
// dereference it; the pointer points into checks and is valid only while that vector lives.
const CheckResult* Find(const std::vector<CheckResult>& checks, const std::string& id) {
    const auto at = std::find_if(checks.begin(), checks.end(),
                                 [&](const CheckResult& check) { return check.Id == id; });
    return at != checks.end() ? &*at : nullptr;
}

// Parameterized by golden file name, the key both GoldenBytes and GoldenFaults go by.
class GoldenFileChecks : public ::testing::TestWithParam<std::string> {};

// Every reviewed file passes its checks but for the faults it is known to carry.
TEST_P(GoldenFileChecks, FailExactlyTheKnownFaults) {
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes(GetParam()));
    // GoldenFaults().at throws for a name it lacks, so every instantiated file must be listed
    // there, even with an empty set of faults.
    EXPECT_EQ(Failed(checks), GoldenFaults().at(GetParam()));
    // AnyFailed must be true exactly when the file has at least one known fault.
    EXPECT_EQ(review::AnyFailed(checks), !GoldenFaults().at(GetParam()).empty());
    // The balance, which resolves the subtotals of the net assets, holds in every file.
    const CheckResult* balance = Find(checks, "BalanceSheet/balance");
    // ASSERT ends the test here, so the dereference below is never reached when the check is
    // absent.
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->State, CheckState::Passed);
}

// An empty prefix leaves the file names alone as the test names.
INSTANTIATE_TEST_SUITE_P(, GoldenFileChecks,
                         ::testing::Values("0001-full-year", "0001-first-half-tax-excluded", "0002",
                                           "0003"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // gtest names take only letters, digits and underscores, so
                             // "0001-full-year" becomes "0001_full_year".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Statement::Find hands out a const pointer; the file is the test's own, non-const copy, so the
// cast lets a test change its figures. Throwing instead of returning null makes a missing group
// fail the test with its element name.
review::StatementLine& GroupOf(review::Statement& statement, std::string_view element) {
    const review::StatementLine* group = statement.Find(element);
    if (group == nullptr) {
        throw std::runtime_error("no " + std::string(element) + " in the file");
    }
    return const_cast<review::StatementLine&>(*group);
}

// Returns the first item line whose label begins with label, or the first item at all when label
// is empty; sub-groups and other lines that are not items are skipped. Matching by prefix lets
// callers name a line by its first words.
review::StatementLine& ItemOf(review::StatementLine& group, std::string_view label = {}) {
    for (review::StatementLine& line : group.Lines) {
        if (line.IsItem() && (label.empty() || line.Label.starts_with(label))) {
            return line;
        }
    }
    throw std::runtime_error("no item " + std::string(label) + " in " + group.Element);
}

// An empty item picks the first column that has any change lines, for tests that need some
// movement without naming a column; otherwise the item must match exactly. It dereferences
// file.Equity, so the file must carry an equity statement.
review::EquityColumn& ColumnOf(review::IntermediateFile& file, std::string_view item) {
    for (review::EquityColumn& column : *file.Equity) {
        if (item.empty() ? !column.Changes.empty() : column.Item == item) {
            return column;
        }
    }
    throw std::runtime_error("no equity column " + std::string(item));
}

// One figure of a file changed: the change makes it and names the checks it must break.
struct OneFigureChanged {
    // Serves as the test name, so it must be a valid gtest name and unique among the cases.
    const char* name;
    // Changes the file in place, then returns the ids expected to fail; because the function runs
    // first, the expected set can depend on what it found, as in EquityReason.
    std::function<std::set<std::string>(review::IntermediateFile&)> change;
};
// Lets gtest print a case by its name in messages instead of dumping the bytes of the struct.
void PrintTo(const OneFigureChanged& change, std::ostream* os) {
    *os << change.name;
}

class OneFigureChangedIn0003 : public ::testing::TestWithParam<OneFigureChanged> {};

// Starts from 0003, so every failure after the change comes from that one figure.
TEST_P(OneFigureChangedIn0003, FailsExactlyTheChecksItBreaks) {
    review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0003"));
    // Guards the premise: if the golden file already failed, the expected sets would prove
    // nothing.
    ASSERT_EQ(Failed(review::CheckStatements(file)), std::set<std::string>{});
    // The change and the check run on the same parse, in that order.
    const std::set<std::string> breaks = GetParam().change(file);
    const std::vector<CheckResult> checks = review::CheckStatements(file);
    EXPECT_EQ(Failed(checks), breaks);
    // A failed check must also report a difference between its written and expected figures that
    // is not zero.
    for (const CheckResult& check : checks) {
        if (check.State == CheckState::Failed) {
            EXPECT_NE(check.Difference(), 0) << check.Id;
        }
    }
}

using Breaks = std::set<std::string>;

INSTANTIATE_TEST_SUITE_P(
    , OneFigureChangedIn0003,
    ::testing::Values(
        OneFigureChanged{"ItemOfAGroup",
                         [](review::IntermediateFile& file) {
                             *ItemOf(GroupOf(file.BalanceSheet, "CurrentAssets")).Amount += 100;
                             // Raising one item breaks the group's item sum, but the written group
                             // amount is unchanged, so the balance still holds.
                             return Breaks{"BalanceSheet/CurrentAssets"};
                         }},
        OneFigureChanged{"GroupAmount",
                         [](review::IntermediateFile& file) {
                             *GroupOf(file.BalanceSheet, "CurrentAssets").Amount += 100;
                             // The written group amount also takes part in the balance, so both
                             // checks fail.
                             return Breaks{"BalanceSheet/CurrentAssets", "BalanceSheet/balance"};
                         }},
        OneFigureChanged{
            "ResultOfTheChain",
            [](review::IntermediateFile& file) {
                *GroupOf(file.IncomeStatement, "GrossProfit").Amount += 1;
                // Gross profit fails its own check and the operating income derived from it; no
                // check further down is expected to fail.
                return Breaks{"IncomeStatement/GrossProfit", "IncomeStatement/OperatingIncome"};
            }},
        OneFigureChanged{"NonOperatingItem",
                         [](review::IntermediateFile& file) {
                             *ItemOf(GroupOf(file.IncomeStatement, "NonOperatingIncome")).Amount +=
                                 100;
                             // Only the sum of the group's items breaks, hence the id ending in
                             // /items.
                             return Breaks{"IncomeStatement/NonOperatingIncome/items"};
                         }},
        OneFigureChanged{
            "NetIncome",
            [](review::IntermediateFile& file) {
                *GroupOf(file.IncomeStatement, "NetIncome").Amount += 100;
                // Net income is also compared with the net income in the equity statement, so that
                // cross-statement check fails as well.
                return Breaks{"IncomeStatement/NetIncome", "StatementChangesNetAssets/net-income"};
            }},
        OneFigureChanged{"EquityClosing",
                         [](review::IntermediateFile& file) {
                             // A changed closing balance breaks both the column's own sum and its
                             // match with the balance sheet line of the same item.
                             ColumnOf(file, "資本金").Closing += 500;
                             return Breaks{"StatementChangesNetAssets/資本金/column",
                                           "StatementChangesNetAssets/資本金/balance-sheet"};
                         }},
        OneFigureChanged{"EquityReason",
                         [](review::IntermediateFile& file) {
                             // The column is picked by having changes, so its item is read back to
                             // build the expected id.
                             review::EquityColumn& column = ColumnOf(file, "");
                             column.Changes.front().Amount += 1;
                             Breaks breaks = {"StatementChangesNetAssets/" + column.Item +
                                              "/reasons"};
                             // When the first change is the net income row, it is also compared
                             // with the income statement, so that check fails too.
                             if (column.Changes.front().Reason == "当期純利益") {
                                 breaks.insert("StatementChangesNetAssets/net-income");
                             }
                             return breaks;
                         }},
        // Treasury stock is part of the shareholders' equity subtotal, which then no longer adds
        // up; the equity statement writes it unsigned.
        OneFigureChanged{"NetAssetsLine",
                         [](review::IntermediateFile& file) {
                             *ItemOf(GroupOf(file.BalanceSheet, "NetAssets"), "自己株式").Amount -=
                                 1;
                             // Lowering the signed treasury stock line by one fails three checks:
                             // the 株主資本 subtotal, the balance, and the match with the equity
                             // column.
                             return Breaks{"BalanceSheet/NetAssets/株主資本",
                                           "BalanceSheet/balance",
                                           "StatementChangesNetAssets/自己株式/balance-sheet"};
                         }},
        // Written unsigned in the cost of sales, which it reduces.
        OneFigureChanged{
            "ClosingInventory",
            [](review::IntermediateFile& file) {
                // Found by its label prefix 期末; the full label is part of the inventory check's
                // id.
                review::StatementLine& closing =
                    ItemOf(GroupOf(file.IncomeStatement, "CostOfSales"), "期末");
                *closing.Amount += 500;
                // Raising it by 500 also breaks the cost of sales item sum, which counts it as a
                // reduction.
                return Breaks{"inventory/" + closing.Label, "IncomeStatement/CostOfSales/items"};
            }}),
    [](const ::testing::TestParamInfo<OneFigureChanged>& info) {
        return std::string(info.param.name);
    });

// Raises one current assets item by 100. Written must then be the group amount and Expected the
// item sum.
TEST(StatementChecks, AFailedCheckCarriesTheFiguresAndTheirDifference) {
    review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0003"));
    review::StatementLine& current = GroupOf(file.BalanceSheet, "CurrentAssets");
    *ItemOf(current).Amount += 100;
    const std::vector<CheckResult> checks = review::CheckStatements(file);
    const CheckResult* check = Find(checks, "BalanceSheet/CurrentAssets");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Written, current.Value());
    EXPECT_EQ(check->Expected, current.Value() + 100);
    // Difference is Written minus Expected: a group of 1,000 against items now summing to 1,100
    // gives -100.
    EXPECT_EQ(check->Difference(), -100);
    // The title is the group's label plus a fixed suffix.
    EXPECT_EQ(check->Title, current.Label + ": 明細と内訳の合計");
}

TEST(StatementChecks, CountsWhatReducesAGroupAgainstItWhateverItsSign) {
    // Sales returns and closing inventories are written unsigned; the groups are right.
    const std::string golden = GoldenBytes("0001-full-year");
    // The unchanged file first: the three groups holding reducing items pass.
    const std::vector<CheckResult> goldenChecks = ChecksOf(golden);
    for (const char* id : {"IncomeStatement/NetSales/items", "IncomeStatement/CostOfSales/items",
                           "ScheduleCostGoodsManufactured/MaterialCost/items"}) {
        const CheckResult* check = Find(goldenChecks, id);
        ASSERT_NE(check, nullptr) << id;
        EXPECT_EQ(check->State, CheckState::Passed) << id;
    }
    // More returns make less sales; a discounted bill written positive still reduces.
    review::IntermediateFile file = review::ParseIntermediateFile(golden);
    *ItemOf(GroupOf(file.IncomeStatement, "NetSales"), "売上値引").Amount += 100;
    // A discounted bill reduces current assets; flipping its sign must not fail the check, since
    // reducing items count against the group whatever their sign.
    review::StatementLine& bill = ItemOf(GroupOf(file.BalanceSheet, "CurrentAssets"), "割引手形");
    bill.Amount = -*bill.Amount;
    const std::vector<CheckResult> checks = review::CheckStatements(file);
    // Only net sales fails: 100 more returns lower the expected net sales by 100, so Written
    // exceeds Expected by 100.
    EXPECT_EQ(Failed(checks), (std::set<std::string>{"IncomeStatement/NetSales/items"}));
    // Positive here, where the raised item in the test above gave a negative difference.
    EXPECT_EQ(Find(checks, "IncomeStatement/NetSales/items")->Difference(), 100);
}

// Amounts are added with a check on the way: a sum beyond what a balance sheet holds is
// reported, never wrapped round into a figure that agrees with the group.
TEST(StatementChecks, ReportsASumNoBalanceSheetCanHold) {
    // Built by hand: one Assets section holding CurrentAssets with 10001 items, each at
    // kMaxAmount.
    review::IntermediateFile file;
    review::StatementLine assets{"Assets", "資産の部", std::nullopt, {}};
    review::StatementLine current{"CurrentAssets", "流動資産", std::nullopt, {}};
    // Unsigned arithmetic wraps, so this sum is what a wrapping addition would give; written as
    // the group amount, it would agree with a sum that wrapped.
    std::uint64_t wrapped = 0;
    for (int i = 0; i < 10001; ++i) {
        current.Lines.push_back({"Item", "現金", review::kMaxAmount, {}});
        wrapped += static_cast<std::uint64_t>(review::kMaxAmount);
    }
    current.Amount = static_cast<review::Yen>(wrapped);
    assets.Lines.push_back(current);
    file.BalanceSheet.Lines.push_back(assets);
    const std::vector<CheckResult> checks = review::CheckStatements(file);
    const CheckResult* check = Find(checks, "BalanceSheet/CurrentAssets");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->State, CheckState::Failed);
    // The detail must carry 範囲, the range message, not just a difference.
    EXPECT_NE(check->Detail.find("範囲"), std::string::npos) << check->Detail;
}

// The balance sheet tells a subtotal from an item by what it is: a capital reserve equal to
// the capital is an item, and the net assets' subtotals are each checked.
TEST(StatementChecks, TellsNetAssetsSubtotalsByWhatTheyAre) {
    review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0001-full-year"));
    review::StatementLine& netAssets = GroupOf(file.BalanceSheet, "NetAssets");
    // raise is 資本金 minus 資本準備金. Adding it to the reserve and to both subtotals above it makes the
    // reserve equal to the capital while every subtotal still adds up.
    const review::Yen raise =
        ItemOf(netAssets, "資本金").Value() - ItemOf(netAssets, "資本準備金").Value();
    for (const char* label : {"資本準備金", "資本剰余金", "株主資本"}) {
        *ItemOf(netAssets, label).Amount += raise;
    }
    *ItemOf(GroupOf(file.BalanceSheet, "CurrentAssets"), "現金").Amount += raise;
    *GroupOf(file.BalanceSheet, "CurrentAssets").Amount += raise;
    // Opening and closing move together, so the equity column still adds up and still matches the
    // balance sheet.
    ColumnOf(file, "資本準備金").Opening += raise;
    ColumnOf(file, "資本準備金").Closing += raise;
    // Nothing fails: a reserve equal to the capital is not taken for a subtotal.
    EXPECT_EQ(Failed(review::CheckStatements(file)), std::set<std::string>{});

    *ItemOf(netAssets, "利益剰余金").Amount += 1;
    // Raising 利益剰余金 alone fails only its own subtotal check.
    EXPECT_EQ(Failed(review::CheckStatements(file)),
              std::set<std::string>{"BalanceSheet/NetAssets/利益剰余金"});
}

// The income taxes are the signed sum of items written unsigned: a tax-effect adjustment may
// reduce them, a raised item may not.
TEST(StatementChecks, JudgesTheIncomeTaxesByTheSignsTheirItemsMayHave) {
    review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0001-full-year"));
    review::StatementLine& taxes = GroupOf(file.IncomeStatement, "IncomeTaxes");
    // Adds an adjustment of 300,000 that reduces the taxes, and moves the group and net income by
    // the same amount so the income statement stays consistent.
    taxes.Lines.push_back({"Item", "法人税等調整額", 300000, {}});
    *taxes.Amount -= 300000;
    *GroupOf(file.IncomeStatement, "NetIncome").Amount += 300000;
    // Only the income statement was brought into line, so failures of other statements are
    // filtered out.
    const auto failed = [&] {
        std::set<std::string> ids = Failed(review::CheckStatements(file));
        std::erase_if(ids,
                      [](const std::string& id) { return !id.starts_with("IncomeStatement/"); });
        return ids;
    };
    // The adjustment may reduce the group, so nothing fails.
    EXPECT_EQ(failed(), std::set<std::string>{});
    *ItemOf(taxes).Amount += 1000;
    // Raising an ordinary tax item by 1,000 without its group fails the item sum.
    EXPECT_EQ(failed(), std::set<std::string>{"IncomeStatement/IncomeTaxes/items"});
}

// The notes are the user's text: where they disagree with the statements the reader is told,
// and the file still passes.
TEST(StatementChecks, WarnsWhereTheNotesDisagreeWithTheStatements) {
    review::IntermediateFile file =
        review::ParseIntermediateFile(GoldenBytes("0001-first-half-tax-excluded"));
    ASSERT_TRUE(file.Notes);
    // Returns a reference to the first text line of the named note, so the test rewrites it in
    // place; entries with no lines are skipped.
    const auto note = [&](std::string_view element) -> std::string& {
        for (review::NoteEntry& entry : *file.Notes) {
            if (entry.Element == element && !entry.Lines.empty()) {
                return entry.Lines.front();
            }
        }
        throw std::runtime_error("no note " + std::string(element));
    };
    // The note writes discounted bills positive, the negation of the balance sheet line.
    const review::Yen discounted =
        -ItemOf(GroupOf(file.BalanceSheet, "CurrentAssets"), "割引手形").Value();
    note("AmountNotesReceivableDiscounted") = std::to_string(discounted);
    note("SignificantAccountingPoliciesDescription") = "税抜方式によっています。";
    // Checks the file as it stands now. Notes must never make a check fail, and a check that is
    // absent counts as Shown.
    const auto stateOf = [&](const std::string& id) {
        const std::vector<CheckResult> checks = review::CheckStatements(file);
        EXPECT_FALSE(review::AnyFailed(checks));
        const CheckResult* check = Find(checks, id);
        return check != nullptr ? check->State : CheckState::Shown;
    };
    EXPECT_EQ(stateOf("notes/discounted-bills"), CheckState::Passed);
    EXPECT_EQ(stateOf("notes/consumption-tax"), CheckState::Shown); // not a tax-included note

    // One yen off turns the note's check into a warning, not a failure.
    note("AmountNotesReceivableDiscounted") = std::to_string(discounted + 1);
    EXPECT_EQ(stateOf("notes/discounted-bills"), CheckState::Warning);
    // The first half still carries the suspense accounts of a tax-excluded presentation.
    note("SignificantAccountingPoliciesDescription") = "税込方式によっています。";
    EXPECT_EQ(stateOf("notes/consumption-tax"), CheckState::Warning);
}

TEST(StatementChecks, AMedicalStatementShowsTheTaxesItsFiguresImply) {
    // The income statement of 0002 has no net income check; it shows instead the taxes that its
    // figures imply.
    const std::vector<CheckResult> checks = ChecksOf(GoldenBytes("0002"));
    EXPECT_EQ(Find(checks, "IncomeStatement/NetIncome"), nullptr);
    const CheckResult* taxes = Find(checks, "IncomeStatement/ImpliedIncomeTaxes");
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->State, CheckState::Shown);
    const review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0002"));
    // Income before taxes minus net income: for example, 1,000 and 700 show taxes of 300.
    EXPECT_EQ(taxes->Written, file.IncomeStatement.Find("IncomeBeforeIncomeTaxes")->Value() -
                                  file.IncomeStatement.Find("NetIncome")->Value());
    EXPECT_NE(taxes->Written, 0);
    // Its revenue group holds subtotals among its items, which are told apart by what they are.
    const CheckResult* sales = Find(checks, "IncomeStatement/NetSales/items");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->State, CheckState::Passed);
}

} // namespace
} // namespace zr::test
