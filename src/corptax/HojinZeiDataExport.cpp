/*
 * Connects the corporate-tax export to one open data set. SetDataSet stores a borrowed TDM
 * pointer, a copy of the statement context and the work copy path. SetDataNode hands these, with
 * the export's settings, to a THojinZeiDataMake. RaiseOnBuildStatus then turns the build's status
 * into an EDataExportError.
 */
#include "corptax/HojinZeiDataExport.h"

#include "corptax/ExportMessages.h"
#include "corptax/HojinZeiDataMake.h"
#include "export/DataExportError.h"

#include <stdexcept>

namespace zr {
THojinZeiDataExport::~THojinZeiDataExport() = default;

void THojinZeiDataExport::CreateKeisansyo() {
    // A second call keeps the existing object and the settings already loaded into it.
    if (!Keisansyo) {
        Keisansyo = std::make_unique<THojinZeiKabunusiSihonHendouKeisansyo>();
    }
}

void THojinZeiDataExport::FreeKeisansyo() {
    Keisansyo.reset();
}

void THojinZeiDataExport::SetDataSet(TDM& dm, const StatementContext& statements,
                                     std::filesystem::path workCopy) {
    dm_ = &dm;
    statements_.emplace(statements);
    workCopy_ = std::move(workCopy);
}

void THojinZeiDataExport::ClearDataSet() noexcept {
    dm_ = nullptr;
    statements_.reset();
    workCopy_.clear();
}

void THojinZeiDataExport::SetDataNode(TXmlSaveDoc& doc) {
    if (dm_ == nullptr || !statements_) {
        // Only a pointer to the TDM is kept, so a set data set is required.
        throw std::logic_error("SetDataNode without an open data set");
    }
    THojinZeiDataMake make(statements_->Layout);
    make.DataKind = DataKind;
    make.Conditions = Conditions;
    make.BooksTax = BooksTax;
    make.CalcType = CalcTypeOf(DataKind);
    // Without Keisansyo the flag is 0, and no equity statement is made.
    make.EquityFlag = Keisansyo ? Keisansyo->SakuseiKubun : 0;

    try {
        make.LoadBalances(*statements_);
    } catch (...) {
        throw EDataExportError(kTotalsFailedMessage, "", kExportErrorTotals);
    }
    RaiseOnBuildStatus(make.Build(doc, *dm_, workCopy_));
}

void RaiseOnBuildStatus(int status) {
    switch (status) {
    case kBuildAccountTotalsFailed:
        throw EDataExportError(kAccountTotalsFailedMessage, "", kExportErrorTotals);
    case kBuildEmptyPrintName:
        throw EDataExportError(kEmptyPrintNameMessage, "", kExportErrorEmptyLabel);
    case kBuildEquityMismatch:
        throw EDataExportError(kEquityMismatchMessage, "", kExportErrorEquity);
    // kBuildDone and every unlisted status return without throwing.
    default:
        break;
    }
}

} // namespace zr
