#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementContext.h"

#include <vector>

namespace zr {

// The computed statement lines of one period range of the open data set.
class TZaimuDataLoad {
public:
    virtual ~TZaimuDataLoad() = default;

    // Loads the closing trial balance and computes the range, after settling the range: a data
    // set whose entry starts after its first month is computed from period 0; a short year that
    // ends at its last period counts as a full year; any range ending before period 15 is the
    // first half, 0 to 7. Errors of loading or computing pass on.
    void LoadBalances(const StatementContext& context);

    int StartPeriod = 0; // 0 to 15
    int EndPeriod = 0;   // 0 to 15
    int LastPeriod = 15; // last period of the fiscal year in the data
    int TaxMode = 0;     // tax-exclusive when not 0
    int CalcOption = 0;  // range kind of the computation, 7 once loaded
    int CalcType = 0;    // 16 for medical corporations
    int SlotCount = 0;
    std::vector<TQSORT> Order;
    std::vector<TBALANCE> Lines;
};

} // namespace zr
