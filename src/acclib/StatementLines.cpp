/*
 * Sends statement loading and period calculation to the multi-business loader or the ordinary
 * trial-balance loader, chosen by whether the context's layout is multi-business. It also holds
 * the small helpers the statements share: resetting lines and their Order, sorting Order by key,
 * and rounding a ratio to a percentage amount. Callers usually clear the lines, load them, and
 * then compute figures for each period range they print.
 */
#include "acclib/StatementLines.h"

#include "acclib/MultiTrialBalance.h"
#include "acclib/TrialBalance.h"

#include <cmath>
#include <utility>

namespace zr {

void ClearLines(std::vector<TBALANCE>& lines, std::vector<TQSORT>& order) {
    for (TBALANCE& line : lines) {
        line = TBALANCE{};
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The slot index is narrowed to int32, so Order can only address as many slots as fit in
        // TQSORT's index field.
        order[i] = TQSORT{kHiddenKey, static_cast<std::int32_t>(i)};
    }
}

// Hoare-style partition around the key at the middle of the range, then recursion into each side
// that still holds two or more entries; first and last must be valid indices with first <= last.
void SortOrder(std::vector<TQSORT>& order, int first, int last) {
    int left = first;
    int right = last;
    // The pivot key is copied and not referenced, because the swaps below can move the entry it
    // came from.
    const std::string pivot = order[static_cast<std::size_t>((first + last) / 2)].Key;
    do {
        while (order[static_cast<std::size_t>(left)].Key < pivot) {
            ++left;
        }
        while (order[static_cast<std::size_t>(right)].Key > pivot) {
            --right;
        }
        if (left <= right) {
            std::swap(order[static_cast<std::size_t>(left)],
                      order[static_cast<std::size_t>(right)]);
            ++left;
            --right;
        }
    } while (left <= right);
    if (first < right) {
        SortOrder(order, first, right);
    }
    if (left < last) {
        SortOrder(order, left, last);
    }
}

Amount RoundRatio(double ratio) {
    // The ratio is shifted by 10^7 and half of the 10^4 divisor is added away from zero: 0.12345
    // gives 1234500 + 5000 = 1239500, and -0.12345 gives -1239500.
    const double shifted = ratio >= 0 ? ratio * 10000000.0 + 5000.0 : ratio * 10000000.0 - 5000.0;
    // 1239500 / 10000 = 123.95 truncates to 123, stored as raw 123000; the negative case gives
    // -123000, so halves round symmetrically.
    return Amount::FromRaw(static_cast<std::int64_t>(std::trunc(shifted / 10000.0)) * 1000);
}

void LoadStatementLines(const StatementContext& context, std::vector<TBALANCE>& lines,
                        std::vector<TQSORT>& order, int variantFactor, int taxMode, int calcType,
                        int previousYearFlag) {
    constexpr int kReportKindClosing = 1;
    if (context.Layout.MultiBusiness()) {
        // The multi-business loader gets empty scope codes and does not use the variant factor;
        // calcType reaches only this branch.
        LoadMultiTrialBalance(context, lines, order, "", "", taxMode, 0,
                              MultiLayoutMode::FacilityComparison, kReportKindClosing, 0, calcType,
                              previousYearFlag);
    } else {
        // The ordinary loader gets placeholder scope codes, and the variant is scaled into
        // scopeKind: factor 1 gives 10, 2 gives 20.
        LoadTrialBalance(context, lines, order, "dummy", "dummy", taxMode, variantFactor * 10,
                         LayoutMode::Closing, kReportKindClosing, 0, previousYearFlag);
    }
}

void CalcStatementLines(const StatementContext& context, std::vector<TBALANCE>& lines,
                        int noOpening, int rangeKind, int firstPeriod, int lastPeriod,
                        int calcType) {
    if (context.Layout.MultiBusiness()) {
        CalcMultiTrialBalance(context, lines, noOpening, rangeKind, firstPeriod, lastPeriod,
                              calcType);
    } else {
        // calcType is not passed here; only the multi-business calculation uses it.
        CalcTrialBalance(context, lines, noOpening, rangeKind, firstPeriod, lastPeriod);
    }
}

} // namespace zr
