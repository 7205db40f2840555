/*
 * Builds the income statement block of the export from the loaded balance lines. The data kind
 * picks a table of code ranges, and each range says whether a line is written as an account item,
 * as a group total with a fixed tag, key and caption, or as part of the income-tax group.
 * MakeIncomeStatement adjusts a total line's caption and passes the chosen table to
 * VisitIncomeStatementLines. That method feeds each line from the income-statement start on, in
 * Order, to a StatementPass and returns its sorted result, and StatementPass applies the first
 * rule whose range holds a line's code.
 */
#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"
#include "corptax/StatementPass.h"
#include "data/install/DataKind.h"

namespace zr {
namespace {

// Under this sign an account of attribute 1 or 3 has its balance negated; total lines keep theirs.
constexpr LineSign kAdded = LineSign::NegateAdded;

constexpr const char* kNetSales = "売上高";
constexpr const char* kSellingAndAdministrative = "販売費及び一般管理費";

// A code that no rule covers, such as 4200 here, is not written at all. A group's key, not its
// place in this table, decides where it is sorted; the table order matters only where ranges
// overlap.
constexpr LineRule kCorporationRules[] = {
    ItemRule(4100, 4110, 1),
    GroupRule(4800, 0, "NetSales", "4100000", kNetSales),
    ItemRule(5100, 5290, 1),
    ItemRule(5300, 5300, 1, kAdded), // closing inventories reduce the cost of sales
    GroupRule(5400, 0, "CostOfSales", "5100000", "売上原価"),
    GroupRule(5900, 0, "GrossProfit", "5900000", "売上総利益"),
    ItemRule(6100, 6170, 1),
    GroupRule(6180, 0, "SellingGeneralAndAdministrativeExpenses", "6100000",
              kSellingAndAdministrative),
    GroupRule(6200, 0, "OperatingIncome", "6200000", "営業利益"),
    ItemRule(7100, 7100, 1),
    GroupRule(7180, 0, "NonOperatingIncome", "7100000", "営業外収益"),
    ItemRule(7200, 7200, 1),
    GroupRule(7280, 0, "NonOperatingExpenses", "7200000", "営業外費用"),
    GroupRule(7300, 0, "OrdinaryIncome", "7300000", "経常利益"),
    ItemRule(8100, 8100, 1),
    GroupRule(8180, 0, "ExtraordinaryIncome", "8100000", "特別利益"),
    ItemRule(8200, 8200, 1),
    GroupRule(8280, 0, "ExtraordinaryLoss", "8200000", "特別損失"),
    GroupRule(8290, 0, "IncomeBeforeIncomeTaxes", "8290000", "税引前当期利益"),
    IncomeTaxRule(8300, 1),
    GroupRule(8400, 0, "NetIncome", "8400000", "当期純利益"),
};

// Example: a medical line of code 6250 falls in 6200 to 6270 and is written as an item, while a
// 6180 line meets no rule and is dropped.
constexpr LineRule kMedicalRules[] = {
    ItemRule(4100, 4170, 1),
    ItemRule(4200, 4270, 1),
    ItemRule(4300, 4370, 1),
    ItemRule(4400, 4470, 1),
    GroupRule(4800, 0, "NetSales", "4100000", kNetSales),
    ItemRule(5100, 5290, 1),
    ItemRule(5300, 5300, 1, kAdded),
    GroupRule(5400, 0, "CostOfSales", "5100000", "売上原価"),
    GroupRule(5900, 0, "GrossProfit", "5900000", "売上総利益"),
    ItemRule(6100, 6170, 1),
    // The expenses of all categories (materials 61xx to allocated head-office costs 68xx) are
    // written under this group, so it carries their total, 6900; 6180 totals materials alone.
    GroupRule(6900, 0, "SellingGeneralAndAdministrativeExpenses", "6100000",
              kSellingAndAdministrative),
    ItemRule(6200, 6270, 1),
    ItemRule(6300, 6370, 1),
    ItemRule(6400, 6470, 1),
    ItemRule(6500, 6570, 1),
    ItemRule(6600, 6670, 1),
    ItemRule(6700, 6770, 1),
    ItemRule(6800, 6870, 1),
    GroupRule(6950, 0, "OperatingIncome", "6900000", "営業利益"),
    // The medical layout numbers its non-operating and extraordinary accounts 7110, 7210, 8110
    // and 8210; every code of a group's range is written under it, as for the other groups.
    ItemRule(7100, 7170, 1),
    GroupRule(7180, 0, "NonOperatingIncome", "7100000", "営業外収益"),
    ItemRule(7200, 7270, 1),
    GroupRule(7280, 0, "NonOperatingExpenses", "7200000", "営業外費用"),
    GroupRule(7300, 0, "OrdinaryIncome", "7300000", "経常利益"),
    ItemRule(8100, 8170, 1),
    GroupRule(8180, 0, "ExtraordinaryIncome", "8100000", "特別利益"),
    ItemRule(8200, 8270, 1),
    GroupRule(8280, 0, "ExtraordinaryLoss", "8200000", "特別損失"),
    GroupRule(8300, 0, "IncomeBeforeIncomeTaxes", "8290000", "税引前当期利益"),
    GroupRule(9280, 0, "NetIncome", "8400000", "当期純利益"),
};

} // namespace

void THojinZeiDataMake::MakeIncomeStatement() {
    std::span<const LineRule> rules;
    // Any other data kind leaves rules empty, so every line is skipped and the block comes out
    // empty.
    if (DataKind == kCorporation) {
        NameSellingAndAdministrative();
        rules = kCorporationRules;
    } else if (DataKind == kMedicalCorporation) {
        // When no such total line is found, the caption stays as loaded.
        if (TBALANCE* line = TotalLine(TotalGroup::NetSales)) {
            line->KNAME = kNetSales;
        }
        rules = kMedicalRules;
    }
    // Status is set only after the pass returns, so an EDataExportError from a line leaves it as
    // it was.
    IncomeStatement = VisitIncomeStatementLines(rules);
    Status = kBuildDone;
}

void THojinZeiDataMake::NameSellingAndAdministrative() {
    if (TBALANCE* line = TotalLine(TotalGroup::SellingAndAdministrative)) {
        line->KNAME = kSellingAndAdministrative;
    }
}

THojinZeiItemValues THojinZeiDataMake::VisitIncomeStatementLines(std::span<const LineRule> rules) {
    StatementPass pass(DataKind, rules);
    // Group codes are compared as strings, so only lines whose GROUPM1 sorts at or after the
    // layout's G4100 code are visited. Lines.at throws for a slot outside the loaded lines.
    const std::string& incomeStatementStart = layout_.GroupCode(GroupCodeName::G4100);
    for (const TQSORT& entry : Order) {
        const TBALANCE& line = Lines.at(static_cast<std::size_t>(entry.Slot));
        if (line.GROUPM1 >= incomeStatementStart) {
            pass.Visit(line);
        }
    }
    // Sorted places each item under its group and fixes the levels, whatever order the lines
    // arrived in.
    return pass.Sorted();
}

} // namespace zr
