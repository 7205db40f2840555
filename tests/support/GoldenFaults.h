#pragma once

#include <map>
#include <set>
#include <string>

namespace zr::test {

// The checks each reviewed file of tests/golden fails today, by check id. The statements of the
// demo still carry known faults: the subcontracting cost sits among the labour items without a
// group of its own, the medical non-operating groups carry amounts without their items, and the
// first half's equity statement takes the whole year's treasury-stock change. Empty the entries
// when the files are made again without them.
inline const std::map<std::string, std::set<std::string>>& GoldenFaults() {
    static const std::map<std::string, std::set<std::string>> faults = {
        {"0001-full-year",
         {"ScheduleCostGoodsManufactured/LaborCost/items", "ScheduleCostGoodsManufactured/chain"}},
        {"0001-first-half-tax-excluded",
         {"ScheduleCostGoodsManufactured/LaborCost/items", "ScheduleCostGoodsManufactured/chain",
          "StatementChangesNetAssets/自己株式/column"}},
        {"0002",
         {"IncomeStatement/NonOperatingIncome/items",
          "IncomeStatement/NonOperatingExpenses/items"}},
        {"0003", {}},
    };
    return faults;
}

} // namespace zr::test
