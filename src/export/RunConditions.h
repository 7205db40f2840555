#pragma once

namespace zr {

// Period numbers count the cells of the period panel: 0 to 15, four quarters of three months
// each followed by its adjustment period. The year-end period is the last, the first half ends
// with the second quarter's adjustment period.
inline constexpr int kYearEndPeriod = 15;
inline constexpr int kFirstHalfEndPeriod = 7;

// A range of period numbers, both ends included.
struct PeriodSpan {
    int Start = 0;
    int End = kYearEndPeriod;

    bool operator==(const PeriodSpan&) const = default;
};

// How the amounts are presented: with the consumption tax in them or taken out.
enum class TaxPresentation { Included, Excluded };

// What one run computes, settled once by the period rule and handed down unchanged to where
// the figures are computed.
struct RunConditions {
    // The range as the conditions page settled it: what the summary states.
    PeriodSpan Periods;
    // The range the figures cover: a data set whose entry starts late is computed from period
    // 0, a short year to its last period as a full year, any other range ending before the
    // year end as the first half.
    PeriodSpan Computed;
    // The last period of the data set's fiscal year (below the year end in a short year).
    int LastPeriod = kYearEndPeriod;
    TaxPresentation Tax = TaxPresentation::Included;
    // The statements carry no comparison with the previous year.
    bool PreviousYear = false;
};

} // namespace zr
