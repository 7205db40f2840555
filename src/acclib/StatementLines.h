#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementContext.h"

#include <vector>

namespace zr {

// Entry points through which callers load and compute statement lines without knowing which
// layout is active. Lines and Order belong to the caller, sized with GetSlotCount; a data set
// with more accounts than free slots makes the loader grow both, so no account is dropped.

// Clears every line and gives Order entry i the hidden key and slot i.
void ClearLines(std::vector<TBALANCE>& lines, std::vector<TQSORT>& order);

// Sorts Order entries first..last by key with the quicksort the statements have always used:
// equal keys end in the order it leaves them, which is not their slot order.
void SortOrder(std::vector<TQSORT>& order, int first, int last);

// Percent with one decimal as an amount, halves away from zero (0.12345 gives 12.3).
Amount RoundRatio(double ratio);

// Closing statements of the active layout: the ordinary loader in closing mode with variant
// factor x 10, or the multi-business loader in facility-comparison mode.
void LoadStatementLines(const StatementContext& context, std::vector<TBALANCE>& lines,
                        std::vector<TQSORT>& order, int variantFactor, int taxMode, int calcType,
                        int previousYearFlag);

// Figures of one period range (periods 1-16) of the active layout.
void CalcStatementLines(const StatementContext& context, std::vector<TBALANCE>& lines,
                        int noOpening, int rangeKind, int firstPeriod, int lastPeriod,
                        int calcType);

} // namespace zr
