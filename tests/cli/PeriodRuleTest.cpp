/*
 * Checks how SettlePeriodRange widens a chosen period range. Each case sets the entry month and
 * first period on a TACCINF whose last period is always 15, then runs the rule with a RecordingUi
 * installed. It then compares the settled start and end, and whether exactly one message was
 * shown.
 */
#include "corptax/ExportSession.h"
#include "support/RecordingUi.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

struct PeriodCase {
    const char* name;
    int kaisino;       // month of the year at which entry starts
    int startPeriodNo; // the data set's first period
    // The range asked for, then the range the rule is expected to settle on; informed expects one
    // recorded message.
    PeriodRange chosen;
    PeriodRange settled;
    bool informed;
};

void PrintTo(const PeriodCase& entry, std::ostream* os) {
    *os << entry.name;
}

class PeriodRule : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodRule, SettlesTheRangeAsTheConditionsPageDoes) {
    const PeriodCase& entry = GetParam();
    TACCINF info;
    info.KAISINO = entry.kaisino;
    info.StartPeriodNo = entry.startPeriodNo;
    info.EndPeriodNo = 15;
    RecordingUi ui;
    InstallUi(&ui);
    // For example, entry in month 1 from period 0 with {0, 3} chosen settles on {0, 7}, and {0,
    // 10} settles on {0, 15}.
    const PeriodRange settled = SettlePeriodRange(info, entry.chosen);
    // The UI is removed straight after the call, before the local ui is destroyed at the end of
    // the test.
    InstallUi(nullptr);
    EXPECT_EQ(settled.Start, entry.settled.Start);
    EXPECT_EQ(settled.End, entry.settled.End);
    EXPECT_EQ(ui.messages.size(), entry.informed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , PeriodRule,
    ::testing::Values(
        PeriodCase{"FirstQuarterIsTheFirstHalf", 1, 0, {0, 3}, {0, 7}, false},
        PeriodCase{"FirstHalfStays", 1, 0, {0, 7}, {0, 7}, false},
        PeriodCase{"AfterTheFirstHalfIsTheWholeYear", 1, 0, {0, 10}, {0, 15}, false},
        PeriodCase{"TheStartIsAlwaysTheFirstPeriod", 1, 0, {4, 15}, {0, 15}, false},
        PeriodCase{"MidYearEntryIsTheWholeYearFromItsFirstPeriod", 7, 8, {8, 11}, {8, 15}, true},
        PeriodCase{"MidYearEntryOverTheWholeYearSaysNothing", 7, 8, {8, 15}, {8, 15}, false}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zr::test
