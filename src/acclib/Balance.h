#pragma once

#include "acclib/PeriodArray.h"
#include "platform/Amount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

// The range figures and per-period arrays that a line and its sub-accounts share.
struct PeriodFigures {
    Amount ZENZAN;   // balance brought forward to the first period of the range
    Amount KARIKEI;  // debit total of the range
    Amount KASIKEI;  // credit total of the range
    Amount ZANDAKA;  // balance at the end of the range
    Amount KOUSEIHI; // composition ratio in percent with one decimal
    Amount KAISIZAN; // opening balance as delivered by the trial-balance procedure
    AmountPeriods KARI;
    AmountPeriods KASI;
    AmountPeriods ZOUGEN; // net movement in the line's own direction
    AmountPeriods RUIKEI; // cumulative balance after each period
    Amount KAISIZAN2;     // copy of KAISIZAN
};

// Sub-account entry of an account line (plain layout only).
struct THOJOUTIWAKE : PeriodFigures {
    std::string HCODE;
    std::string HNAME;
};

// One statement line: a total line of the layout or an account of the trial balance.
struct TBALANCE : PeriodFigures {
    std::string KCODE;    // account code; empty on total lines
    std::string USERCODE; // the user's account number
    std::string GROUPM1;  // statement code that places the line in the statements
    std::string GROUPM2;  // group code by which the line is added into the totals
    std::string GROUPM3;  // multi-business matching code (third string of the account part)
    std::string GROUPM4;  // fourth string of the account part (multi-business)
    std::string KNAME;    // print name
    std::int32_t TAISHAKU = 0;
    std::string BSPL; // "B" balance sheet, "P" income statement
    Amount KISHU0;    // fiscal-year opening when entry starts after the first month
    std::int32_t HOJCNT = 0;
    std::vector<THOJOUTIWAKE> SubAccounts;
    std::int32_t MSTREC = 0;
    std::int32_t SUBREC = 0;
    std::int32_t KENSU = 0; // number of lines added into this total line
    std::int32_t Flag = 0;  // cleared when a total line is relabelled
    Amount HIKAKU;          // previous-year comparison figure for the same range
};

// Display-order entry: lines are shown in the order of their keys, compared byte by byte.
struct TQSORT {
    std::string Key;
    std::int32_t Slot = 0;
};

// Key of empty and hidden slots: the single byte 0xDF ("ﾟ" in CP932), behind every real key.
inline const std::string kHiddenKey = "\xDF";

// Debit-nature lines (attribute 1 and 4) keep debit - credit, the others credit - debit.
inline bool IsDebitNature(std::int32_t taishaku) {
    return taishaku == 1 || taishaku == 4;
}

// Net movement of one period in the direction of the attribute.
inline Amount NetMovement(std::int32_t taishaku, Amount debit, Amount credit) {
    return IsDebitNature(taishaku) ? debit - credit : credit - debit;
}

} // namespace zr
