#pragma once

#include "sample/DataSetGenerator.h"

#include <vector>

namespace zr::sample {

// One more client of an office: a corporation or a medical corporation with books of its own.
struct ClientProfile {
    DataSetProfile profile;
    int journalLines = kSmallJournalLines;
    bool shared = false; // kept on the share folder instead of the data folder
};

// count clients numbered from firstRec on, as an office has them at year end: corporations
// and medical corporations, with and without manufacturing, of different year ends, kept
// tax-included or tax-excluded, with journals of different lengths, some kept on the share.
// Their codes draw their own sequences, so each client's books differ from the others' and
// adding clients leaves the ones before unchanged.
std::vector<ClientProfile> ClientDataSets(int count, int firstRec);

// The largest number of clients an installation takes: the data list numbers its data sets
// with four digits.
inline constexpr int kMaxClients = 9000;

} // namespace zr::sample
