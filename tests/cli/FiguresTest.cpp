/*
 * Runs the statement check from FigureCheck.h in three parameterised suites. The first covers
 * every golden file, and the second covers exports of each golden data set for the first half and
 * the whole year. The third uses small hand-written files, each of which breaks one sum whose
 * message must appear among the faults. A failure prints the faults one per line.
 */
#include "CliFixture.h"
#include "FigureCheck.h"

#include <set>

namespace zr::test {
namespace {

// Joins the faults one per line; an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) {
        text += fault + "\n";
    }
    return text;
}

std::string TestName(std::string name) {
    for (char& c : name) {
        // gtest parameter names may hold only letters, digits and underscores, so every other byte
        // becomes '_', one per byte of a multi-byte character. The cast keeps isalnum from
        // receiving a negative char.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

class ReviewedFile : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReviewedFile, AddsUpInEveryBlock) {
    // Each golden file must yield no faults at all.
    const std::vector<std::string> faults = StatementFaults(GoldenFile(GetParam().name));
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(, ReviewedFile, ::testing::ValuesIn(Golden().cases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return TestName(info.param.name);
                         });

// Each data set of the reviewed files, exported for the first half and for the whole year.
struct HalfOfTheYear {
    std::string dataSet;
    bool firstHalf;
};

void PrintTo(const HalfOfTheYear& half, std::ostream* os) {
    *os << half.dataSet << (half.firstHalf ? " first half" : " whole year");
}

// Collecting into a set first means a data set shared by several golden cases is exported only
// twice. The halves come out in sorted data-set order.
std::vector<HalfOfTheYear> HalvesOfTheGoldenDataSets() {
    std::set<std::string> dataSets;
    for (const GoldenCase& entry : Golden().cases) {
        dataSets.insert(entry.dataSet);
    }
    std::vector<HalfOfTheYear> halves;
    for (const std::string& dataSet : dataSets) {
        halves.push_back({dataSet, true});
        halves.push_back({dataSet, false});
    }
    return halves;
}

class ExportedHalf : public CliTest, public ::testing::WithParamInterface<HalfOfTheYear> {};

TEST_P(ExportedHalf, AddsUpInEveryBlock) {
    const HalfOfTheYear& half = GetParam();
    // The first half passes "--to 7"; the whole year passes no options.
    const std::vector<std::string> options =
        half.firstHalf ? std::vector<std::string>{"--to", "7"} : std::vector<std::string>{};
    const CliRun run = ExportAs(half.dataSet, "half.xml", options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Checks the file the export wrote into the test's output directory.
    const std::vector<std::string> faults = StatementFaults(Out("half.xml"));
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(, ExportedHalf, ::testing::ValuesIn(HalvesOfTheGoldenDataSets()),
                         [](const ::testing::TestParamInfo<HalfOfTheYear>& info) {
                             return "DataSet" + info.param.dataSet +
                                    (info.param.firstHalf ? "FirstHalf" : "WholeYear");
                         });

// Statements that do not add up, each in a few lines, and what the check names.
struct Fault {
    // The test's name.
    const char* name;
    // The elements placed inside DATA.
    const char* data;
    // A substring that must appear in the listed faults.
    const char* named;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

class FigureCheck : public ::testing::TestWithParam<Fault> {};

TEST_P(FigureCheck, NamesTheFigureThatDoesNotAddUp) {
    // The fragment is wrapped in a UTF-8 declared REPORT and DATA, so its Japanese labels parse
    // without Shift_JIS.
    const std::string file =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT><DATA>") + GetParam().data +
        "</DATA></REPORT>";
    const std::string faults = Listed(StatementFaults(file));
    // Only part of a message has to match, so one named figure is enough.
    EXPECT_NE(faults.find(GetParam().named), std::string::npos) << faults;
}

// Each case breaks one sum. For example, LaborCost is 100 while its items give 150, so its group
// is named even though the cost of goods manufactured and the cost of sales agree at 150.
INSTANTIATE_TEST_SUITE_P(
    , FigureCheck,
    ::testing::Values(
        Fault{"AGroupAndItsItems",
              "<BalanceSheet><Assets><NoncurrentAssets Amount=\"100\">"
              "<PropertyPlantAndEquipment Amount=\"60\"><Item>60</Item>"
              "</PropertyPlantAndEquipment><Item>30</Item></NoncurrentAssets></Assets>"
              "<NetAssets><Item Label=\"資本金\">100</Item></NetAssets></BalanceSheet>",
              "Assets/NoncurrentAssets"},
        Fault{"ABalanceSheetThatDoesNotBalance",
              "<BalanceSheet><Assets><CurrentAssets Amount=\"100\"><Item>100</Item>"
              "</CurrentAssets></Assets><Liabilities><CurrentLiabilities Amount=\"50\">"
              "<Item>50</Item></CurrentLiabilities></Liabilities><NetAssets>"
              "<Item Label=\"資本金\">40</Item><Item Label=\"株主資本\">40</Item></NetAssets>"
              "</BalanceSheet>",
              "assets against liabilities and net assets: 100, but the figures give 90"},
        Fault{"AnIncomeStatementThatDoesNotChain",
              "<IncomeStatement><NetSales Amount=\"1000\"/><CostOfSales Amount=\"600\"/>"
              "<GrossProfit Amount=\"500\"/></IncomeStatement>",
              "GrossProfit: 500, but the figures give 400"},
        Fault{"ANonOperatingGroupWithoutItsItems",
              "<IncomeStatement><NonOperatingIncome Amount=\"11130\"/></IncomeStatement>",
              "NonOperatingIncome against its items"},
        Fault{"SubcontractingAmongTheLabourCosts",
              "<ScheduleCostGoodsManufactured><LaborCost Amount=\"100\"><Item>100</Item>"
              "<Item Label=\"外注加工費\">50</Item></LaborCost>"
              "<Item Label=\"当期製造原価\">150</Item></ScheduleCostGoodsManufactured>"
              "<IncomeStatement><CostOfSales><Item Label=\"当期製造原価\">150</Item>"
              "</CostOfSales></IncomeStatement>",
              "LaborCost against its items"},
        Fault{"ACostOfManufacturingOtherThanInTheCostOfSales",
              "<ScheduleCostGoodsManufactured><LaborCost Amount=\"100\"><Item>100</Item>"
              "</LaborCost><Item Label=\"当期製造原価\">100</Item>"
              "</ScheduleCostGoodsManufactured><IncomeStatement><CostOfSales>"
              "<Item Label=\"当期製造原価\">90</Item></CostOfSales></IncomeStatement>",
              "CostOfSales 当期製造原価"},
        Fault{"AnEquityColumnThatDoesNotReconcile",
              "<BalanceSheet><NetAssets><Item Label=\"自己株式\">-4282000</Item></NetAssets>"
              "</BalanceSheet><StatementChangesNetAssets><ChangesNetAssetsItem>"
              "<AccountList>自己株式</AccountList>"
              "<BalanceEndPreviousPeriod>4282000</BalanceEndPreviousPeriod>"
              "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod>340000"
              "</TotalChangesItemsDuringPeriod><ChangesItem><Reason>自己株式の取得</Reason>"
              "<Amount>340000</Amount></ChangesItem></ChangesItemsDuringPeriod>"
              "<BalanceEndCurrentPeriod>4282000</BalanceEndCurrentPeriod>"
              "</ChangesNetAssetsItem></StatementChangesNetAssets>",
              "自己株式 closing against opening and changes"},
        Fault{"AnEquityNetIncomeOtherThanTheIncomeStatements",
              "<IncomeStatement><NetIncome Amount=\"700\"/></IncomeStatement>"
              "<StatementChangesNetAssets><ChangesNetAssetsItem>"
              "<AccountList>繰越利益剰余金</AccountList>"
              "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod>500"
              "</TotalChangesItemsDuringPeriod><ChangesItem><Reason>当期純利益</Reason>"
              "<Amount>500</Amount></ChangesItem></ChangesItemsDuringPeriod>"
              "<BalanceEndCurrentPeriod>500</BalanceEndCurrentPeriod>"
              "</ChangesNetAssetsItem></StatementChangesNetAssets>",
              "net income: 500, but the figures give 700"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zr::test
