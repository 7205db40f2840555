#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementContext.h"

#include <string>
#include <vector>

namespace zr {

// Layout modes of the ordinary loader.
struct LayoutMode {
    static constexpr int Plain = 0;
    static constexpr int A4 = 1;
    static constexpr int A3 = 2;
    static constexpr int Closing = 4;
};

// Loads the trial balance of an ordinary data set (corporation or sole proprietor): the total
// lines of the layout, one line per account behind them from slot FirstLine, display-order keys
// and the sorted Order. In the closing mode scopeKind carries the closing variant (10, 20, 30).
// A data-access error is shown once and raised again: lines filled only in part are never
// figures to go on with.
void LoadTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                      std::vector<TQSORT>& order, const std::string& scopeCode,
                      const std::string& departmentCode, int taxMode, int scopeKind, int layoutMode,
                      int reportKind, int allocationFlag, int previousYearFlag);

// Computes the figures of a period range (range kind -1 to 7, periods 1-16) and the totals of
// an ordinary data set. A range outside 1-16 is refused with std::out_of_range before any
// figure changes.
void CalcTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines, int noOpening,
                      int rangeKind, int firstPeriod, int lastPeriod);

// Print name of a total group for an amount: PLUSNAME or MINUSNAME by its sign when the group
// is signed (MODIFY 1, then followed by "金額" with KingakuPlus), the default without a row.
std::string GetTotalName(const StatementContext& context, const std::string& code,
                         const std::string& defaultName, Amount amount);

} // namespace zr
