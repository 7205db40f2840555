#pragma once

#include "acclib/Balance.h"
#include "acclib/StatementSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Pieces shared by the ordinary and the multi-business loaders.

// The line of a slot at or behind the end grows Lines and Order (with the hidden key), so a data
// set with more accounts than the caller's slots is loaded completely.
TBALANCE& LineForSlot(std::vector<TBALANCE>& lines, std::vector<TQSORT>& order, int slot);

// Opening balance, period debits and credits, net movement and running balance of a row.
void FillPeriodFigures(PeriodFigures& figures, std::int32_t taishaku, const TrialBalanceRow& row);

// The previous year's movements of a row (ZANM15 .. ZANM00, periods 1 to 16) and its balances
// from its opening (KISHU1) at indexes -15 to 0.
void FillPreviousYear(TBALANCE& line, const TrialBalanceRow& row);

// CP932 bytes of the user code in a plain layout's display-order key.
inline constexpr int kUserCodeWidth = 4;

// Format("%s%2.2d", code, subrec).
std::string SubrecKey(const std::string& code, std::int32_t subrec);

// True when text holds nothing but half-width spaces.
bool IsBlank(const std::string& text);

// text with every from replaced by to, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// The statement with the values its text names; the others are left out.
SqlCall Bind(std::string sql, const std::vector<SqlCall::Param>& values);

// Trial-balance rows with a look at the next row, for the sub-account rows of the plain layout.
class RowReader {
public:
    explicit RowReader(TrialBalanceCursor& cursor) : cursor_(cursor) {}
    bool Next(TrialBalanceRow& row);
    // The next row without taking it; nullptr after the last one.
    const TrialBalanceRow* Peek();

private:
    TrialBalanceCursor& cursor_;
    TrialBalanceRow pending_;
    bool hasPending_ = false;
};

// Takes the sub-account rows that follow an account row of the plain layout into its list:
// HOJCNT entries, one more when the first of them has a blank HCODE. Fewer rows than announced
// give a shorter list.
void ReadSubAccounts(RowReader& reader, TBALANCE& line);

} // namespace zr
