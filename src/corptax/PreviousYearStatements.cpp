#include "corptax/PreviousYearStatements.h"

#include "corptax/HojinZeiDataMake.h"
#include "data/install/DataKind.h"

namespace zr {
namespace {

StatementBlocks MakeBlocks(THojinZeiDataMake& make) {
    make.MakeBalanceSheet();
    make.MakeIncomeStatement();
    if (make.DataKind == kCorporation) {
        make.MakeManufacturingCost();
    }
    return {std::move(make.BalanceSheet), std::move(make.IncomeStatement),
            std::move(make.ManufacturingCost)};
}

} // namespace

StatementsBesidePreviousYear MakeStatementsBesidePreviousYear(const StatementContext& statements,
                                                              int dataKind,
                                                              RunConditions conditions) {
    THojinZeiDataMake make(statements.Layout);
    make.DataKind = dataKind;
    make.CalcType = CalcTypeOf(dataKind);
    conditions.PreviousYear = true;
    make.Conditions = conditions;
    make.LoadBalances(statements);

    StatementsBesidePreviousYear years;
    years.Current = MakeBlocks(make);
    // The same lines once more with last year's figure where the blocks read this year's: every
    // rule, caption and order stays that of this year.
    for (TBALANCE& line : make.Lines) {
        line.ZANDAKA = line.HIKAKU;
    }
    years.Previous = MakeBlocks(make);
    return years;
}

} // namespace zr
