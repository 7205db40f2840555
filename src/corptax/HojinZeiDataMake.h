#pragma once

#include "corptax/Appropriation.h"
#include "corptax/ChukihyoRendoIO.h"
#include "corptax/EquityStatement.h"
#include "corptax/StatementPass.h"
#include "corptax/ZaimuDataLoad.h"
#include "export/HojinZeiItemValue.h"
#include "export/XmlSaveDoc.h"

#include <filesystem>
#include <memory>
#include <span>

namespace zr {

class TDM;
class StatementLayout;

// Status of Build.
inline constexpr int kBuildUnfinished = 3;
inline constexpr int kBuildDone = 1;
inline constexpr int kBuildAccountTotalsFailed = kEquityLoadFailed;
inline constexpr int kBuildEmptyPrintName = 6;
inline constexpr int kBuildEquityMismatch = kEquityCheckFailed;

// Builds the blocks of DATA for one run from the computed statement lines and writes them.
class THojinZeiDataMake : public TZaimuDataLoad {
public:
    // layout: the layout the lines are (to be) computed in; the builder reads its total lines.
    explicit THojinZeiDataMake(const StatementLayout& layout);
    ~THojinZeiDataMake() override;

    // The line lists of the balance sheet, the income statement and the cost of
    // manufacturing. Each throws EDataExportError (code 2) for a line that has an amount but no
    // print name. Data kinds other than 1 and 3 get empty lists.
    void MakeBalanceSheet();
    void MakeIncomeStatement();
    void MakeManufacturingCost();
    // The appropriation of a medical corporation from the computed unappropriated earnings, the
    // facility settings and the statement settings of the open data set; missing settings are
    // stored with their defaults. Database errors pass on.
    void MakeAppropriation(TDM& dm);

    // Builds the blocks of DataKind and writes DATA under REPORT; returns Status (1 when
    // written; 5 when the equity statement's accounts could not be read and 9 when it did not
    // pass its check, each with nothing written).
    // workCopy: the wizard settings that hold the equity statement's assignments.
    int Build(TXmlSaveDoc& doc, TDM& dm, const std::filesystem::path& workCopy);

    int DataKind = 0;   // a zr::DataKind
    int EquityFlag = 0; // 1: the equity change statement is wanted
    TaxPresentation BooksTax = TaxPresentation::Included; // how the books are kept
    int Status = kBuildUnfinished;

    THojinZeiItemValues BalanceSheet;
    THojinZeiItemValues IncomeStatement;
    THojinZeiItemValues ManufacturingCost;
    TEquityStatement Equity;
    bool NotesWanted = false;
    std::unique_ptr<TChukihyoRendoIO> Notes;
    TRiekiSyobun Appropriation;

private:
    // The lines of statement codes from "4100" on, in display order, through a pass of rules.
    THojinZeiItemValues VisitIncomeStatementLines(std::span<const LineRule> rules);
    void NameSellingAndAdministrative();
    // The line that carries a total of the layout; nullptr when the layout has none.
    TBALANCE* TotalLine(TotalGroup group);

    const StatementLayout& layout_;
};

} // namespace zr
