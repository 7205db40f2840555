#pragma once

#include "data/install/AccInfo.h"

#include <stdexcept>
#include <string>

namespace zr {

// A data set this program cannot handle (an unknown data kind or account scheme), or a
// missing ACCDEF1 row. The text is the message shown to the user.
class EAccInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Slot (0-15) of the fiscal month at which entry starts; 0 for a month outside 1-12.
int StartPeriodNo(int kaisino);
// Months from one date to another after moving each to the closing date of its month period
// under closing day sime (99: month end; outside 1-28 and not 99: the date as it is).
int MonthCount(const Date& from, const Date& to, int sime);
// Slot of the last month of a year whose last month lies monthCount months after its first;
// -1 when it is not within twelve months.
int EndPeriodNo(int monthCount);

// DataTypeName, CodeTypeName, MedicalGeneral; throws EAccInfoError for a combination this
// program cannot handle.
void SetTypeLabels(TACCINF& info);
// "法人", or "個人／不動産": the data kind and, when there is one, the account scheme.
std::string CombinedTypeLabel(const TACCINF& info);
// The period numbers, month counts and previous-year dates that follow from the ACCDEF1 row.
void DerivePeriods(TACCINF& info);

} // namespace zr
