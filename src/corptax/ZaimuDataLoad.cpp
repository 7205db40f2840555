#include "corptax/ZaimuDataLoad.h"

#include "acclib/StatementLines.h"
#include "data/install/DataKind.h"

namespace zr {
namespace {

// Range kind of the computation: the balances at the end of the chosen range.
constexpr int kClosingRangeKind = 7;
// Closing variant 10, or 30 with the previous year's movements.
constexpr int kClosingVariantFactor = 1;
constexpr int kWithPreviousYearVariantFactor = 3;
constexpr int kMedicalCalcType = 16;
constexpr int kWithOpening = 0;

} // namespace

int CalcTypeOf(int dataKind) {
    return dataKind == kMedicalCorporation ? kMedicalCalcType : 0;
}

void TZaimuDataLoad::LoadBalances(const StatementContext& context) {
    SlotCount = context.Layout.GetSlotCount();
    Lines.assign(static_cast<std::size_t>(SlotCount), TBALANCE{});
    Order.assign(static_cast<std::size_t>(SlotCount), TQSORT{});
    CalcOption = kClosingRangeKind;

    const int taxExcluded = Conditions.Tax == TaxPresentation::Excluded ? 1 : 0;
    LoadStatementLines(context, Lines, Order,
                       Conditions.PreviousYear ? kWithPreviousYearVariantFactor
                                               : kClosingVariantFactor,
                       taxExcluded, CalcType, Conditions.PreviousYear ? 1 : 0);
    // The computation counts periods from 1.
    CalcStatementLines(context, Lines, kWithOpening, CalcOption, Conditions.Computed.Start + 1,
                       Conditions.Computed.End + 1, CalcType);
}

} // namespace zr
