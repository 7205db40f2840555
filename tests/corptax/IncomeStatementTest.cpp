/*
 * Tests the THojinZeiDataMake builders that turn statement lines into blocks: MakeIncomeStatement,
 * MakeManufacturingCost and, for lines without print names, MakeBalanceSheet. Most tests fill
 * lines through the fixture's Account and Total helpers, or set make.Lines and make.Order by hand,
 * run one builder, and compare the block as BlockXml renders it, sometimes with Status. Group
 * elements take fixed labels and the amount of their total line; accounts become Item children,
 * and zero account lines are left out. A nonzero line without a print name makes a builder throw
 * EDataExportError.
 */
#include "StatementLinesFixture.h"
#include "corptax/ExportMessages.h"
#include "export/DataExportError.h"

#include <functional>

namespace zr::test {
namespace {

using IncomeStatement = StatementLinesTest;

TEST_F(IncomeStatement, GroupsItemsSignsAndIncomeTaxesOfACorporation) {
    // The full-width space in this name is gone from the Item label.
    Account("4100", 10, "売上　高", 3, 1000000);
    Total(TotalGroup::NetSales, "4800", "純売上高", 1000000);
    Account("5100", 10, "期首商品", 1, 100000);
    Account("5200", 10, "仕入高", 1, 500000);
    // Closing stock is written negated, so the items 100000 + 500000 - 150000 add up to the cost
    // of sales of 450000.
    Account("5300", 10, "期末商品", 1, 150000);
    Total(TotalGroup::CostOfSales, "5400", "売上原価", 450000);
    Total(TotalGroup::GrossProfit, "5900", "売上総利益", 550000);
    Account("6100", 10, "給料", 1, 200000);
    // This line is written as 1000 yet lowers the group: 200000 - 1000 = 199000.
    Account("6100", 20, "貸倒引当金戻入", 2, 1000);
    Total(TotalGroup::SellingAndAdministrative, "6180", "販売費・一般管理費", 199000);
    Total(TotalGroup::OperatingIncome, "6200", "営業利益", 351000);
    Total(TotalGroup::OrdinaryIncome, "7300", "経常利益", 351000);
    Total(TotalGroup::IncomeBeforeTaxes, "8290", "税引前当期純利益", 351000);
    // The tax lines form IncomeTaxes with their sum negated, -(300000 + 100000) = -400000, and
    // 351000 - 400000 gives the net income of -49000; the zero 事業税 line is left out.
    Account("8300", 10, "法人税", 2, 300000);
    Account("8300", 20, "住民税", 4, 100000);
    Account("8300", 30, "事業税", 1, 0);
    // The block still labels this group 当期純利益 even though the total is named 当期純損失 and its amount
    // is negative.
    Total(TotalGroup::NetIncome, "8400", "当期純損失", -49000);

    make.MakeIncomeStatement();

    EXPECT_EQ(make.Status, kBuildDone);
    // Group labels are fixed, not taken from the totals: 販売費・一般管理費 comes out as 販売費及び一般管理費.
    EXPECT_EQ(BlockXml(make.IncomeStatement),
              "<Block>"
              "<NetSales Label=\"売上高\" Amount=\"1000000\">"
              "<Item Label=\"売上高\">1000000</Item></NetSales>"
              "<CostOfSales Label=\"売上原価\" Amount=\"450000\">"
              "<Item Label=\"期首商品\">100000</Item>"
              "<Item Label=\"仕入高\">500000</Item>"
              "<Item Label=\"期末商品\">-150000</Item></CostOfSales>"
              "<GrossProfit Label=\"売上総利益\" Amount=\"550000\"/>"
              "<SellingGeneralAndAdministrativeExpenses Label=\"販売費及び一般管理費\" "
              "Amount=\"199000\">"
              "<Item Label=\"給料\">200000</Item>"
              "<Item Label=\"貸倒引当金戻入\">1000</Item>"
              "</SellingGeneralAndAdministrativeExpenses>"
              "<OperatingIncome Label=\"営業利益\" Amount=\"351000\"/>"
              "<OrdinaryIncome Label=\"経常利益\" Amount=\"351000\"/>"
              "<IncomeBeforeIncomeTaxes Label=\"税引前当期利益\" Amount=\"351000\"/>"
              "<IncomeTaxes Label=\"法人税等\" Amount=\"-400000\">"
              "<Item Label=\"法人税\">300000</Item>"
              "<Item Label=\"住民税\">100000</Item></IncomeTaxes>"
              "<NetIncome Label=\"当期純利益\" Amount=\"-49000\"/>"
              "</Block>");
}

TEST_F(IncomeStatement, StartsAtTheFirstIncomeStatementCode) {
    // Lines before the first income-statement code, such as capital at 3100, are not written.
    Account("3100", 10, "資本金", 3, 1000);
    Account("4100", 10, "売上高", 3, 500);
    Account("1100", 10, "", 1, 100); // a balance-sheet code is never visited here

    make.MakeIncomeStatement();

    EXPECT_EQ(BlockXml(make.IncomeStatement), "<Block><Item Label=\"売上高\">500</Item></Block>");
}

class MedicalIncomeStatement : public StatementLinesTest {
protected:
    MedicalIncomeStatement() : StatementLinesTest(3) {}
};

TEST_F(MedicalIncomeStatement, UsesTheMedicalCodesAndKeys) {
    Account("4200", 1, "介護収益", 3, 800000);
    // Added after the 4200 line, yet its item comes first in the block.
    Account("4110", 1, "法人の売上", 3, 5);
    // NetSales takes 800000 from this total, not the 800005 its two items add up to.
    Total(TotalGroup::NetSales, "4800", "医業収益合計", 800000);
    Account("6110", 2, "医薬品費", 1, 100000);
    // Totals such as 6180, 6900 and 6950 are not written as items; 6900 gives the group amount of
    // 300000 and 6950 the operating income.
    Account("6180", 0, "材料費合計", 1, 100000);
    Account("6200", 2, "医業費用", 1, 200000);
    Account("6900", 0, "医業費用合計", 1, 300000);
    Account("6950", 0, "事業利益", 3, 500000);
    Account("8300", 0, "税引前当期純利益", 3, 500000);
    Account("9280", 0, "当期純利益", 3, 400000);
    // A code that is a total elsewhere has no place in this layout and is left out of the block.
    Account("8400", 0, "使われない合計", 3, 1);

    make.MakeIncomeStatement();

    EXPECT_EQ(BlockXml(make.IncomeStatement),
              "<Block>"
              "<NetSales Label=\"売上高\" Amount=\"800000\">"
              "<Item Label=\"法人の売上\">5</Item>"
              "<Item Label=\"介護収益\">800000</Item></NetSales>"
              "<SellingGeneralAndAdministrativeExpenses Label=\"販売費及び一般管理費\" "
              "Amount=\"300000\"><Item Label=\"医薬品費\">100000</Item>"
              "<Item Label=\"医業費用\">200000</Item>"
              "</SellingGeneralAndAdministrativeExpenses>"
              "<OperatingIncome Label=\"営業利益\" Amount=\"500000\"/>"
              "<IncomeBeforeIncomeTaxes Label=\"税引前当期利益\" Amount=\"500000\"/>"
              "<NetIncome Label=\"当期純利益\" Amount=\"400000\"/>"
              "</Block>");
    // Entries are held flat, each group before its items, so index 2 is the 4200 item; its sort
    // key starts with that code.
    EXPECT_EQ(make.IncomeStatement[2].SortKey, "42000010");
}

TEST_F(MedicalIncomeStatement, NonOperatingAndExtraordinaryAccountsAreWrittenInTheirGroups) {
    // Each group takes its amount from its total code, 7180, 7280, 8180 or 8280, and holds only
    // the account before it.
    Account("7110", 2, "受取利息", 3, 11000);
    Account("7180", 0, "事業外収益合計", 3, 11000);
    Account("7210", 2, "支払利息", 1, 600000);
    Account("7280", 0, "事業外費用合計", 1, 600000);
    Account("8110", 2, "固定資産売却益", 3, 7000);
    Account("8180", 0, "特別利益合計", 3, 7000);
    Account("8210", 2, "固定資産除却損", 1, 3000);
    Account("8280", 0, "特別損失合計", 1, 3000);

    make.MakeIncomeStatement();

    EXPECT_EQ(BlockXml(make.IncomeStatement),
              "<Block>"
              "<NonOperatingIncome Label=\"営業外収益\" Amount=\"11000\">"
              "<Item Label=\"受取利息\">11000</Item></NonOperatingIncome>"
              "<NonOperatingExpenses Label=\"営業外費用\" Amount=\"600000\">"
              "<Item Label=\"支払利息\">600000</Item></NonOperatingExpenses>"
              "<ExtraordinaryIncome Label=\"特別利益\" Amount=\"7000\">"
              "<Item Label=\"固定資産売却益\">7000</Item></ExtraordinaryIncome>"
              "<ExtraordinaryLoss Label=\"特別損失\" Amount=\"3000\">"
              "<Item Label=\"固定資産除却損\">3000</Item></ExtraordinaryLoss>"
              "</Block>");
}

using ManufacturingCost = StatementLinesTest;

TEST_F(ManufacturingCost, GroupsInventoriesAndTheCostLine) {
    Account("5500", 10, "期首材料", 1, 10000);
    Account("5510", 10, "材料仕入", 1, 50000);
    // Closing materials are negated: 10000 + 50000 - 8000 = 52000.
    Account("5530", 10, "期末材料", 1, 8000);
    Total(TotalGroup::Materials, "5580", "材料費計", 52000);
    Account("5600", 10, "賃金", 1, 30000);
    Total(TotalGroup::Labour, "5680", "労務費計", 30000);
    // Each work-in-process line forms a group of its own with the line as its only item; the
    // closing one is negated in both places.
    Account("5810", 0, "期首仕掛品", 1, 4000);
    Account("5820", 0, "期末仕掛品", 1, 2000);
    // The cost-of-manufacturing line is written as a bare Item at the end, with its half-width
    // space removed.
    Account("5880", 0, "当期製品 製造原価", 3, 84000);
    // Sales lie outside the manufacturing range and are not written.
    Account("4100", 10, "売上高", 3, 900000);

    make.MakeManufacturingCost();

    EXPECT_EQ(make.Status, kBuildDone);
    EXPECT_EQ(BlockXml(make.ManufacturingCost),
              "<Block>"
              "<MaterialCost Label=\"材料費\" Amount=\"52000\">"
              "<Item Label=\"期首材料\">10000</Item>"
              "<Item Label=\"材料仕入\">50000</Item>"
              "<Item Label=\"期末材料\">-8000</Item></MaterialCost>"
              "<LaborCost Label=\"労務費\" Amount=\"30000\">"
              "<Item Label=\"賃金\">30000</Item></LaborCost>"
              "<WorkProcessBeginningInventories Label=\"期首仕掛品たな卸高\" Amount=\"4000\">"
              "<Item Label=\"期首仕掛品\">4000</Item></WorkProcessBeginningInventories>"
              "<WorkProcessClosingInventories Label=\"期末仕掛品たな卸高\" Amount=\"-2000\">"
              "<Item Label=\"期末仕掛品\">-2000</Item></WorkProcessClosingInventories>"
              "<Item Label=\"当期製品製造原価\">84000</Item>"
              "</Block>");
}

// The subcontracting total has a slot of its own that the total names may leave without a code;
// its accounts (5685) belong under it, so the groups add up to the cost of manufacturing.
TEST_F(ManufacturingCost, SubcontractingHasItsGroupBetweenLabourAndOverhead) {
    Account("5600", 10, "賃金", 1, 30000);
    Total(TotalGroup::Labour, "5680", "労務費計", 30000);
    Account("5685", 1, "外注加工費", 1, 12000);
    // No Total call fills this slot, so the test sets its name and amount directly and gives it
    // its own entry in Order.
    TBALANCE& subcontract = make.Lines[StatementLayout::kSlot5688];
    subcontract.KNAME = "【外注費】";
    subcontract.ZANDAKA = Amount::FromYen(12000);
    make.Order.push_back({"565/", StatementLayout::kSlot5688});
    Account("5700", 10, "電力料", 1, 5000);
    Total(TotalGroup::ManufacturingOverhead, "5780", "製造経費計", 5000);

    make.MakeManufacturingCost();

    EXPECT_EQ(BlockXml(make.ManufacturingCost),
              "<Block>"
              "<LaborCost Label=\"労務費\" Amount=\"30000\">"
              "<Item Label=\"賃金\">30000</Item></LaborCost>"
              "<SubcontractCost Label=\"外注費\" Amount=\"12000\">"
              "<Item Label=\"外注加工費\">12000</Item></SubcontractCost>"
              "<OverheadExpenses Label=\"経費\" Amount=\"5000\">"
              "<Item Label=\"電力料\">5000</Item></OverheadExpenses>"
              "</Block>");
}

TEST_F(ManufacturingCost, KeepsAnEmptyClosingWorkInProcessGroup) {
    // Unlike a zero account, which is dropped, this zero line keeps its group, written without
    // Amount and without items.
    Account("5820", 0, "期末仕掛品", 1, 0);

    make.MakeManufacturingCost();

    EXPECT_EQ(BlockXml(make.ManufacturingCost),
              "<Block><WorkProcessClosingInventories Label=\"期末仕掛品たな卸高\"/></Block>");
}

// A line with an amount must have a print name, whether or not its code is shown anywhere.
struct EmptyNameCase {
    const char* builder;
    const char* code;
};

class EmptyPrintName : public ::testing::TestWithParam<EmptyNameCase> {};

TEST_P(EmptyPrintName, StopsTheExport) {
    StatementLayout layout;
    THojinZeiDataMake make(layout);
    make.DataKind = 1;
    // A bare layout and 500 empty lines, so that slots 51 and 52 exist; the builder under test is
    // picked by name from the map below.
    make.Lines.assign(500, TBALANCE{});
    // Two lines share the code: the zero one alone raises nothing, as the last test shows, so the
    // 100 line must be the one that stops the export.
    for (const std::int64_t yen : {0, 100}) {
        // Order's size is read before push_back, so the lines land in slots 51 and 52 and Order
        // records those same slots.
        TBALANCE& line = make.Lines[51 + make.Order.size()];
        line.GROUPM1 = GetParam().code;
        line.TAISHAKU = 1;
        line.ZANDAKA = Amount::FromYen(yen);
        make.Order.push_back({line.GROUPM1, static_cast<int>(51 + make.Order.size())});
    }
    const std::map<std::string, std::function<void()>> builders{
        {"BalanceSheet", [&] { make.MakeBalanceSheet(); }},
        {"IncomeStatement", [&] { make.MakeIncomeStatement(); }},
        {"ManufacturingCost", [&] { make.MakeManufacturingCost(); }},
    };

    try {
        builders.at(GetParam().builder)();
        // Reaching this line means the builder returned without throwing.
        FAIL() << "no error";
    } catch (const EDataExportError& error) {
        EXPECT_STREQ(error.what(), kEmptyPrintNameMessage);
        // The error carries an empty location and the empty-label error code.
        EXPECT_EQ(error.Where, "");
        EXPECT_EQ(error.ErrorCode, kExportErrorEmptyLabel);
    }
}

INSTANTIATE_TEST_SUITE_P(, EmptyPrintName,
                         ::testing::Values(EmptyNameCase{"BalanceSheet", "1100"},
                                           EmptyNameCase{"BalanceSheet", "1950"},
                                           EmptyNameCase{"BalanceSheet", "19XX"},
                                           EmptyNameCase{"IncomeStatement", "4100"},
                                           EmptyNameCase{"IncomeStatement", "9990"},
                                           EmptyNameCase{"ManufacturingCost", "5500"},
                                           EmptyNameCase{"ManufacturingCost", "7100"}));

// Zero lines without print names, in both the balance-sheet and income-statement ranges, leave
// both blocks empty and raise nothing.
TEST_F(IncomeStatement, AZeroLineWithoutPrintNameIsNoError) {
    Account("4100", 10, "", 3, 0);
    Account("1100", 10, "", 1, 0);

    make.MakeBalanceSheet();
    make.MakeIncomeStatement();

    EXPECT_TRUE(make.BalanceSheet.empty());
    EXPECT_TRUE(make.IncomeStatement.empty());
}

} // namespace
} // namespace zr::test
