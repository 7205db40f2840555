#pragma once

#include "sample/DataSetGenerator.h"

#include <string>
#include <vector>

namespace zr::sample {

// One account of a demo chart, as it goes into KAMOKUMST.
struct ChartAccount {
    std::string kcode;
    std::string userCode;
    std::string name;
    int taishaku = 1; // 1, 4 debit nature; 2, 3 credit nature; 2 and 4 count against their total
    std::string bspl; // "B" or "P"
    std::string groupM1;
    std::string groupM2;
    int mstRec = 0;
    int subRec = 0;
    int taxCode = 810; // the code its ordinary postings carry

    bool DebitNature() const { return taishaku == 1 || taishaku == 4; }
};

// The chart of accounts of a profile: corporation (with manufacturing accounts when the profile
// says so), sole proprietor or medical corporation.
std::vector<ChartAccount> MakeChart(const DataSetProfile& profile);

// The fixed account names that ACCDEF2 maps to accounts for the profile's data kind.
std::vector<std::string> FixedAccountNames(const DataSetProfile& profile);

// The account with this name; throws std::out_of_range when the chart has none.
const ChartAccount& FindAccount(const std::vector<ChartAccount>& chart, const std::string& name);
const ChartAccount* FindAccountOrNull(const std::vector<ChartAccount>& chart,
                                      const std::string& name);

} // namespace zr::sample
