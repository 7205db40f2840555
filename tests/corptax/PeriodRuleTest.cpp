/*
 * Runs SettlePeriodRange over a table of cases and compares the result with what the conditions
 * page is expected to settle. Each case builds a TACCINF from its entry month and first period,
 * with period 15 as the last, and installs a recording UI. It then settles the chosen range twice,
 * once when leaving the page and once on a selection. Both times it expects the same range, plus
 * one message only where the case says so. The message wording depends on the moment. For example,
 * entry month 7 with first period 8 turns a chosen {8, 11} into {8, 15} and informs, while {8, 15}
 * stays as it is and says nothing.
 */
#include "corptax/ExportSession.h"
#include "support/RecordingUi.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

// One row of the table: the range chosen goes in, and the settled range and whether a message
// appears are what come out.
struct PeriodCase {
    const char* name;
    int kaisino;       // month of the year at which entry starts
    int startPeriodNo; // the data set's first period
    PeriodRange chosen;
    PeriodRange settled;
    bool informed;
};

// Makes gtest print only the case name when a failing parameter is shown, instead of dumping the
// struct's bytes.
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
    // Leaving the page and selecting on the panel settle alike and inform in their own words.
    for (const PeriodSettling moment : {PeriodSettling::OnNext, PeriodSettling::OnSelection}) {
        // Cleared for each moment so the second pass checks only the message its own call
        // produced.
        ui.messages.clear();
        const PeriodRange settled = SettlePeriodRange(info, entry.chosen, moment);
        EXPECT_EQ(settled.Start, entry.settled.Start);
        EXPECT_EQ(settled.End, entry.settled.End);
        // The two moments use different wording, and both texts end in a carriage return, so the
        // texts are compared exactly.
        const std::vector<std::string> informed = {
            moment == PeriodSettling::OnNext
                ? "期中開始のため、計算対象期間は通期に設定します。\r"
                : "期中開始のため、計算対象期間は「通期」を設定します。\r"};
        EXPECT_EQ(ui.Texts(), entry.informed ? informed : std::vector<std::string>{});
    }
    // EXPECT failures do not abort the test, so this line is reached even when a check fails, and
    // no later test sees this recording UI.
    InstallUi(nullptr);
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
