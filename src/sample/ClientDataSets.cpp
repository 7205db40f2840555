/*
 * Derives the profiles of an office's demo clients from each client's position i and its code
 * alone, so the same count and firstRec always give the same list. Kind, start month, journal
 * length, tax method and share placement each cycle with their own period, spreading the
 * combinations across clients.
 */
#include "sample/ClientDataSets.h"

#include "sample/SystemDatabase.h"

#include <array>

namespace zr::sample {
namespace {

// Cycles of different lengths, so that the combinations repeat only after many clients.
constexpr std::array kStartMonths{4, 10, 1, 7, 3, 6, 9, 12, 5, 8, 11};
// Seven lengths against eleven start months: the pair repeats only every 77 clients.
constexpr std::array kJournalLines{600, 1500, 900, 4000, 2500, 1200, 8000};
constexpr int kMedicalEvery = 4;
constexpr int kManufacturingEvery = 3;
constexpr int kSharedEvery = 5;

} // namespace

std::vector<ClientProfile> ClientDataSets(int count, int firstRec) {
    std::vector<ClientProfile> clients;
    clients.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The code comes from the record number, not from i, so a client keeps its code whatever
        // firstRec the list starts from.
        const std::string code = DataListCode(firstRec + i);
        ClientProfile client;
        DataSetProfile& profile = client.profile;
        profile.code = code;
        // Every fourth client is medical (i = 3, 7, 11, …); of the rest, those with i divisible by
        // three manufacture (i = 0, 6, 9, 12; i = 3 is medical and skipped).
        const bool medical = i % kMedicalEvery == kMedicalEvery - 1;
        if (medical) {
            profile.dataType = 3;
            profile.companyName = "医療法人社団顧客" + code + "会";
            profile.entryName = "顧客" + code + "会（医療法人）";
        } else {
            profile.companyName = "株式会社顧客" + code;
            profile.entryName = "顧客" + code;
            profile.manufacturing = i % kManufacturingEvery == 0;
        }
        // The year number cycles from 5 to 44 over forty clients.
        profile.nendo = 5 + i % 40;
        profile.fiscalStartMonth = kStartMonths[static_cast<std::size_t>(i) % kStartMonths.size()];
        // Every year ends within 2019, as an office's clients of one filing season do.
        profile.fiscalStartYear = profile.fiscalStartMonth == 1 ? 2019 : 2018;
        // Tax method alternates in pairs: i = 0 and 1 keep books tax-excluded, i = 2 and 3
        // tax-included, and so on.
        profile.taxExcluded = (i / 2) % 2 == 0 ? 1 : 0;
        profile.mainJournal = true;
        client.journalLines = kJournalLines[static_cast<std::size_t>(i) % kJournalLines.size()];
        // Every fifth client, i = 4, 9, 14, …, sits on the share folder.
        client.shared = i % kSharedEvery == kSharedEvery - 1;
        clients.push_back(std::move(client));
    }
    return clients;
}

} // namespace zr::sample
