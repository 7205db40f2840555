#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zr::sample {

// What distinguishes one demo data set from another. The chart of accounts, the journal and the
// settings rows follow from these values (and from the seed); nothing else is configurable.
struct DataSetProfile {
    std::string code;        // "0001" .. "0005": folder name below data\ and DATALIST code
    int dataType = 1;        // ACCDEF1.DATATYPE: 1 corporation, 2 individual, 3 medical corporation
    int codeType = 1;        // ACCDEF1.CODETYPE
    std::string companyName; // ACCDEF1.SHOUGOU (UTF-8 here, CP932 in the database)
    std::string entryName;   // ACCDEF1.ENTTEXT, the name shown in the data list
    int nendo = 0;           // ACCDEF1.NENDO, the fiscal year number ("期")
    int fiscalStartYear = 0; // calendar year of the first day of the fiscal year (KISHU)
    int fiscalStartMonth = 4;   // calendar month of KISHU; the year runs twelve months from it
    int closingDay = 99;        // ACCDEF1.SIME, 99 = month end
    int kaisiNo = 1;            // ACCDEF1.KAISINO, fiscal month (1..12) at which entry starts
    int taxExcluded = 1;        // ACCDEF1.TAXDEFUH: 0 tax included, 1 tax excluded
    bool manufacturing = false; // the chart carries manufacturing-cost accounts
    int accVersionMajor = 9;    // ACCVERSION row 1
    int accVersionMinor1 = 3;
    int accVersionMinor2 = 0;
    bool mainJournal = false; // takes the caller's journal length; the others keep a small journal
    bool clerkRights = false; // the demo clerk (operator 12) may open this data set
    // The chart numbers the accounts of each statement code from 1, as users' charts do, so
    // that some of them sort ahead of their groups in the statements; the others from 20.
    bool linesFromOne = false;
    // The books of the year before the data set's own, from which its previous-year figures
    // come: the same business with draws of its own, closing with the stock the data set's year
    // opens with, and without the events that are new in the data set's year.
    bool previousYear = false;
    // A merged parent (GASSAN 1): the data sets whose books it adds up, each also made as a data
    // set of its own from the same seed, so the parent's figures are the sum of theirs.
    std::vector<DataSetProfile> members;
};

// The five data sets of the demo installation, in data-list order.
std::vector<DataSetProfile> SampleDataSets();

// The data sets kept on the installation's shared server: a corporation and a merged parent
// whose members are its children in the share.
struct SharedProfiles {
    DataSetProfile shared;
    DataSetProfile merged;
};
SharedProfiles SharedSampleDataSets();

// Creates (the file must not exist) one data-set database: schema, standard rows, stored
// procedures and the demo content of the profile. The same seed gives byte-for-byte the same
// rows. journalLines applies to a profile with mainJournal; the others get a fixed small journal.
// Throws std::runtime_error (or the Firebird wrapper's error) on failure, and removes a half-made
// file before doing so.
void CreateDataSetDatabase(const std::filesystem::path& fdbFile, const DataSetProfile& profile,
                           std::uint32_t seed, int journalLines);

// Journal length of the main data set when the caller does not choose one, and of the others.
inline constexpr int kDefaultJournalLines = 20000;
inline constexpr int kSmallJournalLines = 600;

} // namespace zr::sample
