#include "sample/DataSetChart.h"

#include "sample/DataSetGenerator.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace zr::sample::test {
namespace {

// The statement builders order a block by keys: an item's key is its statement code and line
// number ("%4s%.4d", for medical corporations "%4s%.3d0"), a group's a fixed 7-character key
// that begins with a code and ends in its level ("1400002" for property, plant and equipment).
// An item keyed ahead of its group is written outside it, so in every demo chart the key of an
// account follows every group key of its code.
TEST(DataSetChartTest, EveryAccountKeyFollowsTheGroupKeysOfItsCode) {
    for (const DataSetProfile& profile : SampleDataSets()) {
        for (const ChartAccount& account : MakeChart(profile)) {
            char key[32];
            std::snprintf(key, sizeof key, profile.dataType == 3 ? "%4s%.3d0" : "%4s%.4d",
                          account.groupM1.c_str(), account.mstRec);
            const std::string deepestGroupKey = account.groupM1 + "002";
            EXPECT_GT(std::string(key), deepestGroupKey)
                << profile.code << " " << account.name << " line " << account.mstRec;
        }
    }
}

} // namespace
} // namespace zr::sample::test
