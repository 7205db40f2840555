#pragma once

#include "sample/DataSetLedger.h"

#include <cmath>
#include <vector>

namespace zr::sample {

// How finely a simulated business books: a busy flow of a month (the sales invoices, the
// supplier invoices, the petty-cash receipts) is split into Pieces(weight) lines. The journal's
// length follows the scale; the business's figures do not.
struct Volume {
    double scale = 1.0;
    int Pieces(double weight) const {
        return std::max(1, static_cast<int>(std::lround(scale * weight)));
    }
};

// What a simulation draws on: plan for the business's own figures, split for how they are cut
// into lines, so that the figures stay the same whatever the journal's length.
struct BookRandom {
    DataSetRandom plan;
    DataSetRandom split;
};

// The year of each kind of business, from its opening balances to its closing entries. Each
// books through ledger (openings first) and flushes it at every month's end.
struct CorporationYear {
    std::vector<EquityChange> changes;
    NoteFigures notes;
};
CorporationYear KeepCorporationBooks(Ledger& ledger, const DataSetProfile& profile,
                                     BookRandom& random, Volume volume);
std::vector<EquityChange> KeepMedicalBooks(Ledger& ledger, const DataSetProfile& profile,
                                           BookRandom& random, Volume volume);
void KeepProprietorBooks(Ledger& ledger, const DataSetProfile& profile, BookRandom& random,
                         Volume volume);

// The income taxes of quarter (0..3) at rateHundredths of the year's income so far, less what
// earlier quarters accrued (accrued is updated); the per-capita levy when there is no income.
// The last quarter also gives back what the earlier ones accrued beyond the year's taxes.
void AccrueIncomeTaxes(Ledger& ledger, int quarter, std::int64_t rateHundredths,
                       std::int64_t& accrued, const char* facility = "");

} // namespace zr::sample
