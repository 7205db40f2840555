#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"
#include "corptax/StatementPass.h"
#include "data/install/DataKind.h"

namespace zr {
namespace {

constexpr LineSign kAdded = LineSign::NegateAdded;

// The subcontracting total sits at a fixed slot of the layout that the total names need not
// give a code; its accounts (5681-5687) are written under it, not among the labour costs.
constexpr const char* kSubcontractCode = "5688";

constexpr LineRule kManufacturingRules[] = {
    ItemRule(5500, 5520, 1),
    ItemRule(5530, 5530, 1, kAdded), // closing materials reduce the material cost
    ItemRule(5540, 5570, 1),
    GroupRule(5580, 0, "MaterialCost", "5500000", "材料費"),
    ItemRule(5600, 5600, 1),
    GroupRule(5680, 0, "LaborCost", "5600000", "労務費"),
    ItemRule(5685, 5685, 1),
    GroupRule(5688, 0, "SubcontractCost", "5680000", "外注費"),
    ItemRule(5700, 5700, 1),
    GroupRule(5780, 0, "OverheadExpenses", "5700000", "経費"),
    GroupAndItemRule(5810, 0, "WorkProcessBeginningInventories", "5810000", "期首仕掛品たな卸高"),
    GroupAndItemRule(5820, 0, "WorkProcessClosingInventories", "5820000", "期末仕掛品たな卸高",
                     kAdded),
    ItemRule(5880, 5880, 0),
};

} // namespace

void THojinZeiDataMake::MakeManufacturingCost() {
    NameSellingAndAdministrative();
    if (DataKind == kCorporation && !layout_.MultiBusiness() &&
        static_cast<std::size_t>(StatementLayout::kSlot5688) < Lines.size()) {
        TBALANCE& subcontract = Lines[static_cast<std::size_t>(StatementLayout::kSlot5688)];
        subcontract.GROUPM1 = subcontract.GROUPM2 = kSubcontractCode;
    }
    ManufacturingCost = VisitIncomeStatementLines(
        DataKind == kCorporation ? std::span(kManufacturingRules) : std::span<const LineRule>());
    Status = kBuildDone;
}

} // namespace zr
