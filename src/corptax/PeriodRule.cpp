/*
 * Settles the period range and the tax presentation that a run works with. A chosen range is
 * settled by the data set's entry start month and then turned into the periods the figures cover.
 * DataSetConditions gives the starting conditions without showing anything.
 */
#include "corptax/PeriodRule.h"

#include "platform/UiPort.h"

namespace zr {
namespace {

constexpr const char* kMidYearStartMessage = "期中開始のため、計算対象期間は通期に設定します。\r";
constexpr const char* kMidYearSelectionMessage =
    "期中開始のため、計算対象期間は「通期」を設定します。\r";

constexpr int kTaxExclusiveDefault = 1;

} // namespace

PeriodSpan WholeYear(const TACCINF& info) {
    return {info.StartPeriodNo, info.EndPeriodNo};
}

PeriodSpan SettlePeriodRange(const TACCINF& info, PeriodSpan chosen, PeriodSettling moment) {
    const int first = info.StartPeriodNo;
    PeriodSpan range{first, chosen.End};
    // With KAISINO 1 the end is raised to the next boundary: an end at or below
    // kFirstHalfEndPeriod becomes that value, an end up to kYearEndPeriod becomes the year end,
    // and an end beyond that is kept.
    if (info.KAISINO == 1) {
        if (range.End <= kFirstHalfEndPeriod) {
            range.End = kFirstHalfEndPeriod;
        } else if (range.End <= kYearEndPeriod) {
            range.End = kYearEndPeriod;
        }
    } else if (info.KAISINO > 1 && (chosen.Start != first || chosen.End != kYearEndPeriod)) {
        range.End = kYearEndPeriod;
        Ui().ShowMessage(moment == PeriodSettling::OnNext ? kMidYearStartMessage
                                                          : kMidYearSelectionMessage,
                         {}, MessageIcon::Information, MessageButtons::Ok);
    }
    return range;
}

PeriodSpan ComputedPeriods(PeriodSpan settled, int lastPeriod, int kaisino) {
    PeriodSpan computed = settled;
    if (kaisino > 1) {
        computed.Start = 0;
    }
    // When the settled end is the data set's last period but not the year end, the figures still
    // run to the year end.
    if (lastPeriod != kYearEndPeriod && lastPeriod == computed.End) {
        computed.End = kYearEndPeriod;
    }
    // Any end still short of the year end gives the first half from period 0, whatever the start
    // was.
    if (computed.End < kYearEndPeriod) {
        computed = {0, kFirstHalfEndPeriod};
    }
    return computed;
}

TaxPresentation DefaultTaxPresentation(const TACCINF& info) {
    // Any TAXDEFUH other than 1, 0 included, gives the tax-inclusive presentation.
    return info.TAXDEFUH == kTaxExclusiveDefault ? TaxPresentation::Excluded
                                                 : TaxPresentation::Included;
}

RunConditions SettleConditions(const TACCINF& info, PeriodSpan chosen, TaxPresentation tax,
                               PeriodSettling moment) {
    RunConditions conditions;
    conditions.Periods = SettlePeriodRange(info, chosen, moment);
    conditions.LastPeriod = info.EndPeriodNo;
    // Computed is derived from the settled range, not from the chosen one.
    conditions.Computed = ComputedPeriods(conditions.Periods, conditions.LastPeriod, info.KAISINO);
    conditions.Tax = tax;
    return conditions;
}

RunConditions DataSetConditions(const TACCINF& info) {
    RunConditions conditions;
    // The whole year is used without SettlePeriodRange, so no message can be shown here.
    conditions.Periods = WholeYear(info);
    conditions.LastPeriod = info.EndPeriodNo;
    conditions.Computed = ComputedPeriods(conditions.Periods, conditions.LastPeriod, info.KAISINO);
    conditions.Tax = DefaultTaxPresentation(info);
    return conditions;
}

} // namespace zr
