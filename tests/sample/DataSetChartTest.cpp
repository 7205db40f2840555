#include "sample/DataSetChart.h"

#include "sample/DataSetGenerator.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zr::sample::test {
namespace {

// The statement builders order a block by keys: an item's key is its statement code and line
// number ("%4s%.4d", for medical corporations "%4s%.3d0"), a group's a fixed 7-character key
// that begins with a code and ends in its level ("1400002" for property, plant and equipment).
// Users number their accounts from 1, which keys some of them ahead of their groups; one demo
// data set does the same so that the reviewed files show those accounts in their groups, and
// the others keep every key behind the group keys of its code.
TEST(DataSetChartTest, OnlyTheChartNumberedFromOneKeysAccountsAheadOfTheirGroups) {
    for (const DataSetProfile& profile : SampleDataSets()) {
        std::vector<std::string> ahead;
        for (const ChartAccount& account : MakeChart(profile)) {
            char key[32];
            std::snprintf(key, sizeof key, profile.dataType == 3 ? "%4s%.3d0" : "%4s%.4d",
                          account.groupM1.c_str(), account.mstRec);
            if (std::string(key) < account.groupM1 + "002") {
                ahead.push_back(account.name);
            }
        }
        EXPECT_EQ(!ahead.empty(), profile.linesFromOne)
            << profile.code << ": " << (ahead.empty() ? "" : ahead.front());
    }
}

} // namespace
} // namespace zr::sample::test
