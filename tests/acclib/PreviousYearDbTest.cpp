// The previous year of the demo data sets as the statements compute it beside this year (the
// comparison figure HIKAKU of the closing variant with the previous year): it must read as the
// year before this one, as an accountant sets the two side by side.

#include "SampleDataSet.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace zr::test {
namespace {

constexpr int kClosingWithPreviousYear = 3; // closing variant 30
constexpr int kPreviousYearFlag = 1;

struct PreviousYearCase {
    const char* code;
    int taxMode;
    int lastPeriod; // 16 the whole year, 8 its first half
};

std::ostream& operator<<(std::ostream& out, const PreviousYearCase& c) {
    return out << c.code << " tax " << c.taxMode << " periods 1-" << c.lastPeriod;
}

// Sums a figure of the account lines whose GROUPM2 lies strictly between two codes, each in the
// direction of the group: contra lines (attribute 2 and 4) count against it.
Amount SumOfAccounts(const std::vector<const TBALANCE*>& accounts, const char* above,
                     const char* below, Amount TBALANCE::*figure) {
    Amount sum;
    for (const TBALANCE* line : accounts) {
        if (line->GROUPM2 > above && line->GROUPM2 < below) {
            const bool contra = line->TAISHAKU == 2 || line->TAISHAKU == 4;
            sum = contra ? sum - line->*figure : sum + line->*figure;
        }
    }
    return sum;
}

double Share(Amount part, Amount whole) {
    return part.ToDouble() / whole.ToDouble();
}

const TBALANCE& AccountNamed(const std::vector<const TBALANCE*>& accounts,
                             const std::string& name) {
    for (const TBALANCE* line : accounts) {
        if (line->KNAME == name) {
            return *line;
        }
    }
    throw std::runtime_error("no account " + name);
}

// The previous year's opening of an account line: its balance after the previous year's first
// period less that period's movement.
Amount PreviousOpening(const TBALANCE& line) {
    return line.RUIKEI[-15] - line.ZOUGEN[-15];
}

// What the previous year moved on an account line from its first period to period last.
Amount PreviousMovement(const TBALANCE& line, int last) {
    Amount sum;
    for (int k = -15; k <= last - 16; ++k) {
        sum += line.ZOUGEN[k];
    }
    return sum;
}

class PreviousYearTest : public ::testing::TestWithParam<PreviousYearCase> {
protected:
    void SetUp() override {
        data_.Open(GetParam().code);
        ASSERT_FALSE(data_.Statements().Layout().MultiBusiness());
        loaded_ = std::make_unique<LoadedStatement>(data_.Statements().Context(),
                                                    GetParam().taxMode, GetParam().lastPeriod,
                                                    kClosingWithPreviousYear, kPreviousYearFlag);
        accounts_ = loaded_->Accounts(Layout());
    }

    const StatementLayout& Layout() { return data_.Statements().Layout(); }
    const TBALANCE& Total(TotalGroup group) { return loaded_->Total(Layout(), group); }

    OpenedDataSet data_;
    std::unique_ptr<LoadedStatement> loaded_;
    std::vector<const TBALANCE*> accounts_;
};

// 0001 keeps its books tax-excluded, 0003 tax-included with entry from the seventh month; each
// in both presentations for the whole year, and in its own for the first half.
constexpr PreviousYearCase kWholeYears[] = {
    {"0001", 1, 16}, {"0001", 0, 16}, {"0003", 0, 16}, {"0003", 1, 16}};
constexpr PreviousYearCase kFirstHalves[] = {{"0001", 1, 8}, {"0003", 0, 8}};

std::string CaseName(const ::testing::TestParamInfo<PreviousYearCase>& info) {
    return std::string("D") + info.param.code + "Tax" + std::to_string(info.param.taxMode) + "To" +
           std::to_string(info.param.lastPeriod);
}

INSTANTIATE_TEST_SUITE_P(WholeYear, PreviousYearTest, ::testing::ValuesIn(kWholeYears), CaseName);
INSTANTIATE_TEST_SUITE_P(FirstHalf, PreviousYearTest, ::testing::ValuesIn(kFirstHalves), CaseName);

// What holds at the year end only.
class PreviousYearEndTest : public PreviousYearTest {};
INSTANTIATE_TEST_SUITE_P(WholeYear, PreviousYearEndTest, ::testing::ValuesIn(kWholeYears),
                         CaseName);

// At the year end the previous year's balance sheet is this year's opening, line by line and in
// its main totals, the equity statement's opening row (利益剰余金) among them. (The total of
// liabilities and net assets carries no opening where entry starts late: the balance sheet
// brought forward from the fiscal year's opening leaves it out; it equals the total assets,
// checked with the other totals.)
TEST_P(PreviousYearEndTest, BalanceSheetIsThisYearsOpening) {
    int compared = 0;
    for (const TBALANCE* line : accounts_) {
        // The retained earnings carried forward are the balancing figure, checked with its
        // total below.
        if (line->BSPL == "B" && line->GROUPM2 != "3340") {
            EXPECT_EQ(line->HIKAKU, line->ZENZAN) << line->KNAME;
            compared += line->ZENZAN != Amount() ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 20);
    for (TotalGroup group :
         {TotalGroup::TotalAssets, TotalGroup::TotalLiabilities, TotalGroup::RetainedEarnings,
          TotalGroup::ShareholdersEquity, TotalGroup::TotalNetAssets}) {
        EXPECT_EQ(Total(group).HIKAKU, Total(group).ZENZAN) << static_cast<int>(group);
    }
}

// The stock the previous year counted at its end is the stock this year opens its cost of
// sales with.
TEST_P(PreviousYearEndTest, ThisYearOpensWithTheStockThePreviousYearCounted) {
    Amount counted;
    for (const char* goods : {"商品", "製品"}) {
        SCOPED_TRACE(goods);
        const TBALANCE& opened = AccountNamed(accounts_, std::string("期首") + goods + "棚卸高");
        const TBALANCE& closed = AccountNamed(accounts_, std::string("期末") + goods + "棚卸高");
        EXPECT_EQ(opened.ZANDAKA, closed.HIKAKU);
        EXPECT_EQ(opened.ZANDAKA, AccountNamed(accounts_, goods).ZENZAN);
        counted += closed.HIKAKU;
    }
    EXPECT_GT(counted, Amount());
}

// The previous year opens with a balance sheet a business can have: no account on the wrong
// side, no money overdrawn.
TEST_P(PreviousYearEndTest, PreviousYearOpensWithEveryAccountOnItsOwnSide) {
    for (const TBALANCE* line : accounts_) {
        if (line->BSPL == "B") {
            EXPECT_GE(PreviousOpening(*line), Amount()) << line->KNAME;
        }
    }
}

// The previous year comes in the presentation asked for, whichever way the books are kept: its
// sales carry tax as this year's do, and its taxes and dues hold the consumption-tax settlement
// where this year's do (tax-included) and not where they do not (tax-excluded).
TEST_P(PreviousYearEndTest, PreviousYearIsInThePresentationAskedFor) {
    for (const char* name : {"売上高", "租税公課"}) {
        const TBALANCE& line = AccountNamed(accounts_, name);
        EXPECT_GT(Share(line.HIKAKU, line.ZANDAKA), 0.85) << name;
        EXPECT_LT(Share(line.HIKAKU, line.ZANDAKA), 1.15) << name;
    }
}

// The previous year's net income is what it added to retained earnings besides its dividends
// (the reserves set aside stay within them).
TEST_P(PreviousYearTest, PreviousNetIncomeIsTheChangeInRetainedEarnings) {
    const int last = GetParam().lastPeriod;
    Amount opening;
    Amount distributed;
    for (const TBALANCE* line : accounts_) {
        if (line->GROUPM2 > "3280" && line->GROUPM2 < "3380") {
            opening += PreviousOpening(*line);
            distributed += PreviousMovement(*line, last);
        }
    }
    const Amount netIncome = Total(TotalGroup::NetIncome).HIKAKU;
    EXPECT_GT(netIncome, Amount());
    EXPECT_LT(distributed, Amount()) << "the previous year paid a dividend";
    EXPECT_EQ(Total(TotalGroup::RetainedEarnings).HIKAKU - opening, netIncome + distributed);
}

// Groups are their items and the balance sheet balances, this year and the previous one.
TEST_P(PreviousYearTest, TotalsAddUpInBothYears) {
    using Figure = Amount TBALANCE::*;
    for (Figure figure : {Figure{&TBALANCE::ZANDAKA}, Figure{&TBALANCE::HIKAKU}}) {
        const bool previous = figure == &TBALANCE::HIKAKU;
        SCOPED_TRACE(previous ? "previous year" : "this year");
        const Amount assets = Total(TotalGroup::TotalAssets).*figure;
        EXPECT_EQ(assets, SumOfAccounts(accounts_, "1000", "1900", figure));
        EXPECT_EQ(Total(TotalGroup::TotalLiabilities).*figure,
                  SumOfAccounts(accounts_, "1900", "2800", figure));
        EXPECT_EQ(Total(TotalGroup::NetSales).*figure,
                  SumOfAccounts(accounts_, "3900", "4800", figure));
        EXPECT_EQ(assets, Total(TotalGroup::TotalLiabilitiesAndNetAssets).*figure);
        EXPECT_EQ(Total(TotalGroup::TotalLiabilitiesAndNetAssets).*figure,
                  Total(TotalGroup::TotalLiabilities).*figure +
                      Total(TotalGroup::TotalNetAssets).*figure);
        EXPECT_EQ(Total(TotalGroup::GrossProfit).*figure,
                  Total(TotalGroup::NetSales).*figure - Total(TotalGroup::CostOfSales).*figure);
        EXPECT_EQ(Total(TotalGroup::OrdinaryIncome).*figure,
                  Total(TotalGroup::OperatingIncome).*figure +
                      Total(TotalGroup::NonOperatingIncome).*figure -
                      Total(TotalGroup::NonOperatingExpenses).*figure);
    }
}

// The previous year is the same business: sales and costs of the same order as this year's, a
// profit, and income taxes near 30 % of it.
TEST_P(PreviousYearTest, PreviousIncomeStatementIsPlausibleBesideThisYears) {
    for (TotalGroup group :
         {TotalGroup::NetSales, TotalGroup::CostOfSales, TotalGroup::SellingAndAdministrative}) {
        const TBALANCE& line = Total(group);
        EXPECT_GT(Share(line.HIKAKU, line.ZANDAKA), 0.8) << static_cast<int>(group);
        EXPECT_LT(Share(line.HIKAKU, line.ZANDAKA), 1.25) << static_cast<int>(group);
    }
    const Amount preTax = Total(TotalGroup::IncomeBeforeTaxes).HIKAKU;
    const Amount taxes = preTax - Total(TotalGroup::NetIncome).HIKAKU;
    ASSERT_GT(preTax, Amount());
    EXPECT_GT(Share(taxes, preTax), 0.27);
    EXPECT_LT(Share(taxes, preTax), 0.33);
}

// What is new this year stands out against the previous year: a building project not there
// before, the loan taken for it, and receivables swollen by a large order of the last month.
TEST_P(PreviousYearEndTest, ThisYearsNewEventsMoveTheirLines) {
    const TBALANCE& construction = AccountNamed(accounts_, "建設仮勘定");
    EXPECT_GT(construction.ZANDAKA, Amount());
    EXPECT_EQ(construction.HIKAKU, Amount());
    const Amount assets = Total(TotalGroup::TotalAssets).ZANDAKA;
    for (const char* name : {"長期借入金", "売掛金"}) {
        const TBALANCE& line = AccountNamed(accounts_, name);
        EXPECT_GT(Share(line.ZANDAKA - line.HIKAKU, line.HIKAKU), 0.2) << name;
        EXPECT_GT(Share(line.ZANDAKA - line.HIKAKU, assets), 0.01) << name;
    }
}

} // namespace
} // namespace zr::test
