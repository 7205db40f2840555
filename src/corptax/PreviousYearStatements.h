#pragma once

#include "acclib/StatementContext.h"
#include "export/HojinZeiItemValue.h"
#include "export/RunConditions.h"

namespace zr {

// The balance sheet, the income statement and the cost of manufacturing as the export writes
// them.
struct StatementBlocks {
    THojinZeiItemValues BalanceSheet;
    THojinZeiItemValues IncomeStatement;
    THojinZeiItemValues ManufacturingCost;
};

// The statements of one period range and those of the same range of the previous year.
struct StatementsBesidePreviousYear {
    StatementBlocks Current;
    StatementBlocks Previous;
};

// The statements of the open data set of dataKind for the periods and the tax presentation of
// conditions, each line beside its previous-year figure (HIKAKU), from one load of the closing
// trial balance with the previous year's movements: the same lines, rules and order as the
// export's, once with this year's figures and once with last year's. Errors of loading or
// computing pass on; EDataExportError (code 2) for a line with an amount but no print name.
StatementsBesidePreviousYear MakeStatementsBesidePreviousYear(const StatementContext& statements,
                                                              int dataKind,
                                                              RunConditions conditions);

} // namespace zr
