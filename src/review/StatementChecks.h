#pragma once

#include "review/IntermediateFile.h"

#include <string>
#include <vector>

namespace zr::review {

enum class CheckState {
    Passed,
    Failed,
    // A figure shown for the reader and not judged: the file writes an item that reduces its
    // group without a sign, or a subtotal among the items, so the item sum proves nothing.
    Shown,
};

// One comparison of a figure the file writes with what its parts make.
struct CheckResult {
    std::string Id; // stable name, e.g. "BalanceSheet/CurrentAssets", "IncomeStatement/GrossProfit"
    std::string Title; // what is compared, as the reader of the statements says it
    CheckState State = CheckState::Passed;
    Yen Written = 0;  // the figure in the file
    Yen Expected = 0; // what its parts add up to
    Yen Difference() const { return Written - Expected; }
};

// The checks of the statements of one file, in the order of the statements: every
// balance-sheet group against its lines, the balance, the income statement's chain and its
// groups, the cost of manufacturing and its place in the cost of sales, the equity statement's
// columns against themselves, the balance sheet and the net income, the closing inventories.
std::vector<CheckResult> CheckStatements(const IntermediateFile& file);

bool AnyFailed(const std::vector<CheckResult>& checks);

} // namespace zr::review
