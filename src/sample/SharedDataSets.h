#pragma once

#include "sample/SampleInstallation.h"
#include "sample/SystemDatabase.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zr::sample {

struct DataSetFileNames {
    std::string dataFile;    // the database of a data set
    std::string dataIniFile; // its information file
};

// Lays out <staging>/share, the installation's stand-in for the mounted share of the office's
// server, as it will stand at <dataRoot>/share: one shared corporation, and a merged parent with
// its children in the subfolders 1 and 3 (the subfolder 2 holds no data set), each with its
// information file. Each has books of its own from seed; the merged parent's are the sum of its
// children's. Their rows (NETDRIVE 1, from REC firstRec on) are appended to dataList.
std::vector<SampleInstallation::SharedDataSet>
BuildSharedDataSets(const std::filesystem::path& staging, const std::filesystem::path& dataRoot,
                    std::uint32_t seed, const DataSetFileNames& names, int firstRec,
                    std::vector<DataListEntry>& dataList);

// Lays out one more data set of profile on the share, <staging>/share/<its code>, with its own
// books of journalLines lines, and appends its row (NETDRIVE 1, REC rec) to dataList.
SampleInstallation::SharedDataSet
AddSharedDataSet(const std::filesystem::path& staging, const std::filesystem::path& dataRoot,
                 std::uint32_t seed, const DataSetFileNames& names, const DataSetProfile& profile,
                 int journalLines, int rec, std::vector<DataListEntry>& dataList);

} // namespace zr::sample
