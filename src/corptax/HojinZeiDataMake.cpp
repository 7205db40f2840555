/*
 * Runs one build of DATA. Build makes the balance sheet and the income statement for every data
 * kind. It then makes, by kind, the manufacturing cost, the equity statement and the notes
 * (corporations) or the appropriation (medical corporations). Only after that are the blocks
 * written, so an equity statement that fails returns before anything is added to the document.
 */
#include "corptax/HojinZeiDataMake.h"

#include "acclib/StatementLayout.h"
#include "data/install/DataKind.h"

namespace zr {

THojinZeiDataMake::THojinZeiDataMake(const StatementLayout& layout) : layout_(layout) {}

THojinZeiDataMake::~THojinZeiDataMake() = default;

TBALANCE* THojinZeiDataMake::TotalLine(TotalGroup group) {
    // Gives nullptr when the slot is 0 or less, or past the end of Lines: for example, slot 5 with
    // 4 lines.
    const int slot = layout_.Slot(group);
    if (slot <= 0 || static_cast<std::size_t>(slot) >= Lines.size()) {
        return nullptr;
    }
    return &Lines[static_cast<std::size_t>(slot)];
}

int THojinZeiDataMake::Build(TXmlSaveDoc& doc, TDM& dm, const std::filesystem::path& workCopy) {
    Status = kBuildUnfinished;
    MakeBalanceSheet();
    MakeIncomeStatement();
    if (DataKind == kCorporation) {
        MakeManufacturingCost();
        if (EquityFlag == 1) {
            // The computation counts periods from 1.
            Status = MakeEquityStatement(dm, workCopy, layout_, Lines, Order,
                                         Conditions.Computed.Start + 1, Conditions.Computed.End + 1,
                                         Equity);
            // The statement's own flag replaces EquityFlag, so the writing step below follows what
            // the statement decided.
            EquityFlag = Equity.SakuseiKubun;
            if (Status != kEquityBuilt) {
                return Status;
            }
        }
        Notes = std::make_unique<TChukihyoRendoIO>(dm);
        NotesWanted = MakeNotes(dm, *Notes);
        // The notes state the tax method only when the run's tax presentation differs from the
        // books'.
        if (NotesWanted && Conditions.Tax != BooksTax) {
            StateTaxMethod(Notes->List(), Conditions.Tax);
        }
        Status = kBuildDone;
    } else if (DataKind == kMedicalCorporation) {
        // Status stays kBuildUnfinished here, which RaiseOnBuildStatus does not treat as an error.
        MakeAppropriation(dm);
    }

    const XmlNode data = doc.AddNode(nullptr, "DATA");
    WriteItemBlock(doc, data, "BalanceSheet", BalanceSheet);
    WriteItemBlock(doc, data, "IncomeStatement", IncomeStatement);
    // Written for every kind; only corporations fill it in this method.
    WriteItemBlock(doc, data, "ScheduleCostGoodsManufactured", ManufacturingCost);
    if (DataKind == kCorporation) {
        if (EquityFlag == 1) {
            WriteEquityStatement(doc, data, Equity);
        }
        if (NotesWanted) {
            WriteNotes(doc, data, *Notes);
        }
    } else if (DataKind == kMedicalCorporation) {
        WriteAppropriation(doc, data, Appropriation);
    }
    return Status;
}

} // namespace zr
