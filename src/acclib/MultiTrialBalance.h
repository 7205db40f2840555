#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementContext.h"

#include <string>
#include <vector>

namespace zr {

// Layout modes of the multi-business loader.
struct MultiLayoutMode {
    static constexpr int Plain = 0;
    static constexpr int A4 = 1;
    static constexpr int A3 = 2;
    static constexpr int FacilityComparison = 3;
    static constexpr int ComparisonByPeriod = 4;
};

// Loads the trial balance of a medical corporation with business divisions: the total lines of
// the multi-business layout (divisions without a facility hidden), its accounts from slot 61 and
// the sorted Order. Scope kinds: 0 whole, 1 division, 2 facility, 3 department, 4 department
// group, 5 facility group. In the facility-comparison modes a previous-year flag above 0 also
// reads the previous year's movements of each row (KISHU1, ZANM00-ZANM15), as closing variant
// 30 of the ordinary loader does. A data-access error is shown once and raised again.
void LoadMultiTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                           std::vector<TQSORT>& order, const std::string& scopeCode,
                           const std::string& departmentCode, int taxMode, int scopeKind,
                           int layoutMode, int reportKind, int allocationFlag, int calcType,
                           int previousYearFlag = 0);

// Computes a period range and the multi-business totals, previous-year figures (HIKAKU) among
// them, for a calculation type (a division
// flag 1, 2, 4, 8, or 0, 16, 255 for the whole corporation). A range outside 1-16 is refused
// with std::out_of_range. A failing name look-up is shown once and raised again.
void CalcMultiTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                           int noOpening, int rangeKind, int firstPeriod, int lastPeriod,
                           int calcType);

} // namespace zr
