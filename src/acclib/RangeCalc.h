#pragma once

#include "acclib/Balance.h"

#include <initializer_list>
#include <vector>

namespace zr {

// Pieces shared by the ordinary and the multi-business calculators.

struct PeriodRange {
    int First = 1;
    int Last = 16;
};

// Range kinds 1 to 6 stand for fixed quarters and halves; -1, 0 and 7 keep the given periods.
// Range kind 0 with a first period below 1 shows the period message first. A range that leaves
// 1-16 is refused with std::out_of_range carrying that message.
PeriodRange ResolvePeriodRange(int rangeKind, int firstPeriod, int lastPeriod);

// Range kinds whose income-statement lines compare and start on the periods of the range alone.
inline bool IsPartialRange(int rangeKind) {
    return rangeKind == 2 || rangeKind == 3 || rangeKind == 4 || rangeKind == 6 || rangeKind == 7;
}

// Clears the range figures of every line and sub-account, then gives every account line (from
// firstLine) its brought-forward balance, debit and credit totals and comparison figure.
void ComputeRangeFigures(std::vector<TBALANCE>& lines, int firstLine, bool noOpening, int rangeKind,
                         PeriodRange range);

// Closing balances of the account lines and their sub-accounts, with the sub-accounts' share.
void ComputeBalances(std::vector<TBALANCE>& lines, int firstLine);

// Adds an account line into a total line. The comparison figure follows the attribute like the
// balances, or with contraOnlyComparison is subtracted for attributes 2 and 4 and added otherwise.
void AddIntoTotal(TBALANCE& total, const TBALANCE& line, bool contraOnlyComparison = false);

// The amounts that the totals add up: brought forward, debit, credit, closing and comparison.
struct TotalFigures {
    Amount ZENZAN, KARIKEI, KASIKEI, ZANDAKA, HIKAKU;

    static TotalFigures Of(const TBALANCE& line) {
        return {line.ZENZAN, line.KARIKEI, line.KASIKEI, line.ZANDAKA, line.HIKAKU};
    }
    static TotalFigures Sum(std::initializer_list<const TBALANCE*> plus,
                            std::initializer_list<const TBALANCE*> minus = {});
    // Replaces the line's amounts, its comparison figure among them.
    void StoreIn(TBALANCE& line) const;
    // A profit line: brought forward, closing (and comparison) from here, no debit, and the
    // credit as the difference of closing and brought forward.
    void StoreAsProfit(TBALANCE& line) const;
};

// Composition ratio within -999.0 and 9999.0; 0 when the base is 0.
Amount LimitedRatio(Amount part, Amount base);

} // namespace zr
