#pragma once

#include "data/database/DataInfoFile.h"
#include "platform/Date.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zr::sample {

// What the data list and the data information file say about a data set, read back from its
// database so that both agree with the data itself.
struct DataSetSummary {
    std::string entText; // ENTTEXT, the name in the data list
    std::string code;    // SCODE1
    std::string kana;    // SKANA
    std::string shougou;
    int dataType = 0;
    int codeType = 0;
    int tantou = 0;
    int nendo = 0;
    Date kishu;
    Date kimatu;
    int siten = 0;
    int bumon = 0;
    int dataLock = 0;
    int facilityCount = 0;   // SISETUMST rows with a code
    int departmentCount = 0; // BUMONMST rows with a code
    std::int64_t journalCount = 0;
    int verMajor = 0;
    int verMinor1 = 0;
    int verMinor2 = 0;

    // "%d.%d.%d" of the data version.
    std::string VersionText() const;
};

DataSetSummary ReadDataSetSummary(const std::filesystem::path& fdbFile);

// The information file of a demo data set: closed, not taken from a shared server, keeping no
// personal numbers; merged when mergeKind is above 0.
TDataInfomationRec DataInformationOf(const DataSetSummary& summary, int mergeKind = 0);

} // namespace zr::sample
