#pragma once

#include "sample/DataSetSummary.h"
#include "sample/SampleInstallation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zr::sample {

// The data group every operator and data set of the demo installation belongs to: the group
// the programs work in after start-up.
inline constexpr int kSampleGroupId = 10000;

// A data set's code in the data list: its REC in four digits ("0006").
std::string DataListCode(int rec);

struct DataListEntry {
    int rec = 0;
    std::filesystem::path folder; // where the data set will live, not where it is being built
    DataSetSummary summary;
    int netDrive = 0; // 1: kept on the shared server, folder is the share folder
    int gassan = 0;   // 1: merged parent, 10: one of its children
    int rowNo = 0;    // a child's number
    std::vector<DataListEntry> children;
};

// Creates the system database (the file must not exist): tables and procedures of system.sql,
// the operators with their passwords, the data list and the installation's settings rows.
void CreateSystemDatabase(const std::filesystem::path& fdbFile,
                          const std::vector<SampleOperator>& operators,
                          const std::vector<DataListEntry>& dataList);

} // namespace zr::sample
