// The statements of a sample data set beside its own previous year, read as an accountant reads
// them. Another engineer may change the sample's previous year: these tests assert identities
// that hold for any books, not amounts.
#include "review/BooksComparison.h"

#include "BrowserShot.h"
#include "SampleDataSet.h"
#include "corptax/HojinZeiDataMake.h"
#include "corptax/PeriodRule.h"
#include "corptax/PreviousYearStatements.h"
#include "data/install/DataKind.h"
#include "review/ComparisonView.h"
#include "review/StatementChecks.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace zr::review {
namespace {

struct BooksCase {
    const char* dataSet;
    int lastPeriod; // the range chosen: the whole year or its first half
};

void PrintTo(const BooksCase& c, std::ostream* os) {
    *os << c.dataSet << (c.lastPeriod == kYearEndPeriod ? " whole year" : " first half");
}

class BooksComparison : public ::testing::TestWithParam<BooksCase> {
protected:
    void SetUp() override { data_.Open(GetParam().dataSet); }

    RunConditions Conditions() {
        const TACCINF& info = data_.AccInf();
        return SettleConditions(info, {0, GetParam().lastPeriod}, DefaultTaxPresentation(info));
    }
    StatementContext Statements() { return data_.Statements().Context(); }
    const TACCINF& Info() { return data_.AccInf(); }

    test::OpenedDataSet data_;
};

// The balance-sheet lines with the figure the chosen one of a line's amounts gives them.
THojinZeiItemValues BalanceSheetOf(const StatementContext& statements, int dataKind,
                                   const RunConditions& conditions, Amount TBALANCE::*figure) {
    THojinZeiDataMake make(statements.Layout);
    make.DataKind = dataKind;
    make.CalcType = CalcTypeOf(dataKind);
    make.Conditions = conditions;
    make.LoadBalances(statements);
    for (TBALANCE& line : make.Lines) {
        line.ZANDAKA = line.*figure;
    }
    make.MakeBalanceSheet();
    return make.BalanceSheet;
}

// The figures of a block's items by caption; a caption met twice keeps its first figure. The
// groups are left to the checks that they add up: a data set entered late brings forward only
// its items and the parts' totals from the year's opening.
std::map<std::string, std::string> ItemsByLabel(const THojinZeiItemValues& lines) {
    std::map<std::string, std::string> figures;
    for (const THojinZeiItemValue& line : lines) {
        if (line.IsItem) {
            figures.emplace(line.Label, line.Amount);
        }
    }
    return figures;
}

// Last year's balance sheet at its end is this year's opening one, item by item: the previous
// year's columns of the books and this year's opening balances are two records of one figure.
// Only a medical corporation's profit is shown apart from what it carries forward at the end
// of a year and within it at the start of the next: the two together are the same figure.
TEST_P(BooksComparison, LastYearsClosingBalanceSheetIsThisYearsOpening) {
    const RunConditions conditions = Conditions();
    if (conditions.Computed.End < conditions.LastPeriod) {
        GTEST_SKIP() << "the first half ends before the year does";
    }
    const StatementsBesidePreviousYear years =
        MakeStatementsBesidePreviousYear(Statements(), Info().DATATYPE, conditions);
    std::map<std::string, std::string> last = ItemsByLabel(years.Previous.BalanceSheet);
    const std::map<std::string, std::string> opening =
        ItemsByLabel(BalanceSheetOf(Statements(), Info().DATATYPE, conditions, &TBALANCE::ZENZAN));
    ASSERT_GT(opening.size(), 15u);
    if (Info().DATATYPE == kMedicalCorporation) {
        const auto yen = [](const std::string& amount) {
            return amount.empty() ? 0 : std::stoll(amount);
        };
        const long long carried = yen(last["前期繰越利益"]) + yen(last["当期純利益"]);
        last["前期繰越利益"] = carried == 0 ? "" : std::to_string(carried);
        last.erase("当期純利益");
    }
    for (const auto& [label, amount] : opening) {
        EXPECT_EQ(last[label], amount) << label;
    }
    for (const auto& [label, amount] : last) {
        EXPECT_TRUE(opening.contains(label) || amount.empty()) << label << " " << amount;
    }
}

// Each year's statements add up by themselves: groups to their items, the balance sheet
// balances, the income statement chains, the cost of manufacturing is the one in the cost of
// sales. The checks are those of a written file.
TEST_P(BooksComparison, EachYearsStatementsAddUp) {
    const StatementsBesidePreviousYear years =
        MakeStatementsBesidePreviousYear(Statements(), Info().DATATYPE, Conditions());
    for (const StatementBlocks* blocks : {&years.Current, &years.Previous}) {
        IntermediateFile file =
            StatementsAsFile(*blocks, Info().SHOUGOU, Info().KISHU, Info().KIMATU);
        if (Info().DATATYPE == kMedicalCorporation) {
            file.Appropriation.emplace();
        }
        ASSERT_FALSE(file.BalanceSheet.Empty());
        ASSERT_FALSE(file.IncomeStatement.Empty());
        for (const CheckResult& check : CheckFile(file)) {
            const bool statements = check.Part == CheckPart::BalanceSheet ||
                                    check.Part == CheckPart::IncomeStatement ||
                                    check.Part == CheckPart::Manufacturing;
            EXPECT_FALSE(statements && check.State == CheckState::Failed)
                << (blocks == &years.Current ? "this year: " : "last year: ") << check.Title << ": "
                << check.Detail;
        }
    }
}

// The comparison's lines carry both years and the change between them, and last year has
// figures of its own: a previous year read as zero would make every line new.
TEST_P(BooksComparison, EveryLineOfBothYearsIsSetBesideTheOther) {
    const Comparison comparison =
        CompareWithPreviousYear(Statements(), Info(), Conditions(), ComparisonRule{});
    ASSERT_EQ(comparison.Statements.size(), 3u);
    const ComparedStatement& balanceSheet = comparison.Statements[0];
    const ComparedStatement& incomeStatement = comparison.Statements[1];
    for (const ComparedStatement* statement : {&balanceSheet, &incomeStatement}) {
        int inBoth = 0;
        for (const ComparedLine& line : statement->Lines) {
            if (line.InBoth()) {
                ++inBoth;
                EXPECT_EQ(line.Change(), *line.Current - *line.Previous) << line.Label;
            }
        }
        EXPECT_GT(inBoth * 2, static_cast<int>(statement->Lines.size())) << statement->Title;
    }
    EXPECT_NE(comparison.CurrentYear, comparison.PreviousYear);
}

// The page of the comparison as a browser draws it, this year's flagged lines first.
TEST_P(BooksComparison, PageRendersInABrowser) {
    const Comparison comparison =
        CompareWithPreviousYear(Statements(), Info(), Conditions(), ComparisonRule{});
    const std::string html = RenderComparisonHtml(comparison);
    EXPECT_NE(html.find("前期"), std::string::npos);
    const bool wholeYear = GetParam().lastPeriod == kYearEndPeriod;
    test::ShootInBrowser(html, std::string("compare-") + GetParam().dataSet +
                                   (wholeYear ? "-whole-year" : "-first-half"));
}

std::string CaseName(const ::testing::TestParamInfo<BooksCase>& info) {
    return std::string("DataSet") + info.param.dataSet +
           (info.param.lastPeriod == kYearEndPeriod ? "WholeYear" : "FirstHalf");
}

INSTANTIATE_TEST_SUITE_P(
    SampleDataSets, BooksComparison,
    ::testing::Values(BooksCase{"0001", kYearEndPeriod}, BooksCase{"0001", kFirstHalfEndPeriod},
                      BooksCase{"0002", kYearEndPeriod}, BooksCase{"0002", kFirstHalfEndPeriod},
                      BooksCase{"0003", kYearEndPeriod}, BooksCase{"0003", kFirstHalfEndPeriod}),
    CaseName);

} // namespace
} // namespace zr::review
