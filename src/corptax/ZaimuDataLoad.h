#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementContext.h"
#include "export/RunConditions.h"

#include <vector>

namespace zr {

// The calculation type of a data kind's statement lines: medical corporations compute the
// whole corporation of their multi-business layout.
int CalcTypeOf(int dataKind);

// The computed statement lines of one period range of the open data set.
class TZaimuDataLoad {
public:
    virtual ~TZaimuDataLoad() = default;

    // Loads the closing trial balance and computes the periods Conditions.Computed names, in
    // its tax presentation, with each line's previous-year figure (HIKAKU) when
    // Conditions.PreviousYear is set. Errors of loading or computing pass on.
    void LoadBalances(const StatementContext& context);

    RunConditions Conditions;
    int CalcOption = 0; // range kind of the computation, 7 once loaded
    int CalcType = 0;   // 16 for medical corporations
    int SlotCount = 0;
    std::vector<TQSORT> Order;
    std::vector<TBALANCE> Lines;
};

} // namespace zr
