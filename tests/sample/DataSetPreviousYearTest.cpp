// The previous year every data set of the sample carries (KISHU1 and ZANM00-ZANM15 of the
// closing trial balance with the previous year) reads as the year before the data set's own.

#include "DataSetTestDatabase.h"
#include "sample/ClientDataSets.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace zr::sample {

// Names the data set in a failure's message.
void PrintTo(const DataSetProfile& profile, std::ostream* out) {
    *out << profile.code;
}

namespace test {
namespace {

constexpr int kFirstClientRec = 8;
constexpr int kClients = 4; // corporations with and without manufacturing, a medical one

std::vector<DataSetProfile> EveryKindOfDataSet() {
    std::vector<DataSetProfile> profiles = SampleDataSets();
    const SharedProfiles shared = SharedSampleDataSets();
    profiles.push_back(shared.shared);
    profiles.push_back(shared.merged);
    for (const ClientProfile& client : ClientDataSets(kClients, kFirstClientRec)) {
        profiles.push_back(client.profile);
    }
    return profiles;
}

class PreviousYearOfDataSetTest : public ::testing::TestWithParam<DataSetProfile> {
protected:
    void SetUp() override {
        db_ = std::make_unique<DataSetTestDatabase>(folder_, GetParam());
        // In the presentation the books are kept in.
        rows_ = db_->Trial("SELECT * FROM SP_SISANHYO_KESSAN(" +
                           std::to_string(GetParam().taxExcluded) + ", 1)");
        ASSERT_FALSE(rows_.empty());
    }

    zr::test::TestFolder folder_;
    std::unique_ptr<DataSetTestDatabase> db_;
    std::map<std::string, TrialRow> rows_;
};

INSTANTIATE_TEST_SUITE_P(Sample, PreviousYearOfDataSetTest,
                         ::testing::ValuesIn(EveryKindOfDataSet()),
                         [](const auto& info) { return "D" + info.param.code; });

// What the previous year moved on an account, in its own direction.
Amount PreviousMovement(const TrialRow& row) {
    Amount sum;
    for (const Amount& movement : row.zanm) {
        sum += movement;
    }
    return sum;
}

// What this year moved on an income-statement account, in its own direction; before a late
// entry the movements are in the opening.
Amount ThisYearsMovement(const TrialRow& row) {
    Amount sum = row.kaisizan;
    for (int p = 1; p <= 16; ++p) {
        sum += row.DebitNature() ? row.kar[p] - row.kas[p] : row.kas[p] - row.kar[p];
    }
    return sum;
}

// Each balance-sheet account: the previous year opens on the account's own side (no money
// overdrawn, no payable paid twice) and ends with this fiscal year's opening, once it has closed
// its result into retained earnings (a sole proprietor also the drawings and contributions of
// the year, whose accounts open every year empty).
TEST_P(PreviousYearOfDataSetTest, EndsWhereThisYearOpensFromAnOpeningOnEachAccountsOwnSide) {
    const DataSetProfile& profile = GetParam();
    const auto ownersAccount = [&](const TrialRow& row) {
        return profile.dataType == 2 && (row.kname == "事業主貸" || row.kname == "事業主借");
    };
    const std::string retained = profile.dataType == 2   ? "元入金"
                                 : profile.dataType == 3 ? "前期繰越利益"
                                                         : "繰越利益剰余金";
    Amount closedIntoRetained;
    for (const auto& [kcode, row] : rows_) {
        if (row.bspl == "P" || ownersAccount(row)) {
            const Amount end = row.kishu1 + PreviousMovement(row);
            closedIntoRetained += row.DebitNature() ? -end : end;
        }
    }
    int accounts = 0;
    for (const auto& [kcode, row] : rows_) {
        if (row.bspl != "B") {
            continue;
        }
        SCOPED_TRACE(row.kname);
        const Amount end = row.kishu1 + PreviousMovement(row);
        if (ownersAccount(row)) {
            EXPECT_EQ(row.kishu1, Amount());
            continue;
        }
        EXPECT_GE(row.kishu1, Amount());
        EXPECT_EQ(row.kname == retained ? end + closedIntoRetained : end, row.kishu0);
        accounts += row.kishu0 != Amount() ? 1 : 0;
    }
    EXPECT_GT(accounts, 8);
}

// The same business a year earlier: revenue and costs of the same order, a profit, and income
// taxes near 30 % of it where the data set pays them.
TEST_P(PreviousYearOfDataSetTest, IncomeStatementIsPlausibleBesideThisYears) {
    Amount revenue, previousRevenue, costs, previousCosts, taxes, previousTaxes;
    for (const auto& [kcode, row] : rows_) {
        if (row.bspl != "P") {
            continue;
        }
        const Amount movement = ThisYearsMovement(row);
        const Amount previous = PreviousMovement(row);
        if (row.kname == "法人税、住民税及び事業税") {
            taxes += movement;
            previousTaxes += previous;
        } else if (row.DebitNature()) {
            costs += movement;
            previousCosts += previous;
        } else {
            revenue += movement;
            previousRevenue += previous;
        }
    }
    const auto ratio = [](Amount part, Amount whole) { return part.ToDouble() / whole.ToDouble(); };
    EXPECT_GT(ratio(previousRevenue, revenue), 0.8);
    EXPECT_LT(ratio(previousRevenue, revenue), 1.25);
    EXPECT_GT(ratio(previousCosts, costs), 0.8);
    EXPECT_LT(ratio(previousCosts, costs), 1.25);
    const Amount preTax = previousRevenue - previousCosts;
    EXPECT_GT(preTax, Amount());
    if (GetParam().dataType != 2) {
        EXPECT_GT(ratio(previousTaxes, preTax), 0.27);
        EXPECT_LT(ratio(previousTaxes, preTax), 0.33);
    }
}

} // namespace
} // namespace test
} // namespace zr::sample
