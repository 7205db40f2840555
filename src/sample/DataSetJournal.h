#pragma once

#include "platform/Date.h"
#include "sample/DataSetChart.h"
#include "sample/DataSetGenerator.h"
#include "sample/DataSetRandom.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zr::sample {

// One journal line: one debit and one credit of the same amount (whole yen, tax included);
// tax is the consumption tax contained in it, on the side whose tax code is taxable.
struct JournalLine {
    Date date;
    int period = 1; // 1..16, adjustment periods 4, 8, 12, 16
    const ChartAccount* kari = nullptr;
    const ChartAccount* kasi = nullptr;
    std::int64_t amount = 0;
    std::int64_t tax = 0;
    int kariTaxCode = 810;
    int kasiTaxCode = 810;
    std::string facility; // SISETUMST.SCODE, medical corporations only
    std::string tekiyou;
};

// A movement of a net-assets account booked for a change reason of the statement of changes
// in net assets (KES_HENDOUKEISAN.REC), in the account's own direction.
struct EquityChange {
    int reason = 0;
    const ChartAccount* account = nullptr;
    std::int64_t amount = 0;
};

// Change reasons of the demo corporations: REC, sort key, text. Record 4 is the net income,
// which the statement takes from the income statement, so no journal line carries it.
struct ChangeReason {
    int rec;
    int sortKey;
    const char* text;
};
const std::vector<ChangeReason>& ChangeReasons();

// The first day of the fiscal year and the period of a date in it.
Date FiscalStart(const DataSetProfile& profile);
int PeriodOfMonthOffset(int monthOffset); // 0..11 -> 1..3, 5..7, 9..11, 13..15

// True for the codes whose tax the tax-excluded presentation moves to a tax account (the same
// list as the database function ZR_TAXCODE_KAZEI).
bool IsTaxedCode(int taxCode);

// What a corporation's notes state about its year, as its books have it at the year end: the
// stored notes repeat these figures, so they agree with the statements.
struct NoteFigures {
    std::int64_t discountedBills = 0; // 割引手形 still running at the year end
    std::int64_t endorsedBills = 0;   // 裏書手形 likewise
    std::int64_t accumulatedDepreciation = 0;
    std::int64_t sharesIssued = 0;
    std::int64_t treasurySharesOpening = 0;
    std::int64_t treasurySharesBought = 0;
    std::int64_t dividend = 0; // resolved at the general meeting within the year
    std::int64_t dividendPerShare = 0;
    Date meetingDate;  // the general meeting that resolved it
    Date dividendPaid; // the day it took effect
};

// The year of the profile's business, kept as its bookkeeper would, with about lineCount
// journal lines (never fewer than the business's own monthly routine needs): each line is
// handed to sink in order. The business's figures depend on the seed of random, not on
// lineCount.
struct SampleBooks {
    // Fiscal-year opening balances in each account's own direction (balance-sheet accounts).
    std::map<std::string, std::int64_t> openings;
    // The same by facility (medical corporations): facility code, account code, yen.
    std::map<std::string, std::map<std::string, std::int64_t>> facilityOpenings;
    // The movements of the net-assets accounts for the statement of changes in net assets.
    std::vector<EquityChange> changes;
    // Corporations only.
    NoteFigures notes;
};
SampleBooks GenerateBooks(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                          const DataSetRandom& random, int lineCount,
                          const std::function<void(const JournalLine&)>& sink);

} // namespace zr::sample
