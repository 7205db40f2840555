#include "corptax/ZaimuDataLoad.h"

#include "acclib/StatementLines.h"

namespace zr {
namespace {

constexpr int kYearEndPeriod = 15;
constexpr int kFirstHalfEndPeriod = 7;
// Range kind of the computation: the balances at the end of the chosen range.
constexpr int kClosingRangeKind = 7;
constexpr int kClosingVariantFactor = 1;
constexpr int kNoPreviousYear = 0;
constexpr int kWithOpening = 0;

} // namespace

void TZaimuDataLoad::LoadBalances(const StatementContext& context) {
    SlotCount = context.Layout.GetSlotCount();
    Lines.assign(static_cast<std::size_t>(SlotCount), TBALANCE{});
    Order.assign(static_cast<std::size_t>(SlotCount), TQSORT{});
    CalcOption = kClosingRangeKind;

    if (context.Facts.KAISINO > 1) {
        StartPeriod = 0;
    }
    if (LastPeriod != kYearEndPeriod && LastPeriod == EndPeriod) {
        EndPeriod = kYearEndPeriod;
    }
    if (EndPeriod < kYearEndPeriod) {
        StartPeriod = 0;
        EndPeriod = kFirstHalfEndPeriod;
    }

    LoadStatementLines(context, Lines, Order, kClosingVariantFactor, TaxMode, CalcType,
                       kNoPreviousYear);
    // The computation counts periods from 1.
    CalcStatementLines(context, Lines, kWithOpening, CalcOption, StartPeriod + 1, EndPeriod + 1,
                       CalcType);
}

} // namespace zr
