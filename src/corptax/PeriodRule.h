#pragma once

#include "data/install/AccInfo.h"
#include "export/RunConditions.h"

namespace zr {

// The whole fiscal year of a data set: from its first period to its last.
PeriodSpan WholeYear(const TACCINF& info);

// When the conditions page settles its period: on leaving it, or after the user selected a range
// on the period panel. Both say the same in different words.
enum class PeriodSettling { OnNext, OnSelection };

// The conditions page's period rule: the range always starts at the first period; a data set
// entered from the first month is computed as the first half (up to 7) or the whole year (up to
// 15); one entered later in the year only as the whole year, which is said through the message
// port when the choice was another.
PeriodSpan SettlePeriodRange(const TACCINF& info, PeriodSpan chosen,
                             PeriodSettling moment = PeriodSettling::OnNext);

// The periods the figures cover for a settled range (RunConditions::Computed); kaisino is the
// month of the year at which entry starts.
PeriodSpan ComputedPeriods(PeriodSpan settled, int lastPeriod, int kaisino);

// The tax presentation a run starts with: tax-exclusive when the data set says so (TAXDEFUH 1),
// else tax-inclusive.
TaxPresentation DefaultTaxPresentation(const TACCINF& info);

// The conditions of a run over the data set: the chosen range settled by the conditions page's
// rule, and the given tax presentation.
RunConditions SettleConditions(const TACCINF& info, PeriodSpan chosen, TaxPresentation tax,
                               PeriodSettling moment = PeriodSettling::OnNext);

// The conditions a data set starts with, before anything was chosen: its whole year in its
// own tax presentation. Says nothing.
RunConditions DataSetConditions(const TACCINF& info);

} // namespace zr
