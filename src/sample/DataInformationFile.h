#pragma once

#include "sample/DataSetSummary.h"

#include <filesystem>

namespace zr::sample {

// Writes the information file that sits beside a data set's database: the data set closed and
// not taken from a shared server (DATASTS), and its summary (DATAINFO).
void WriteDataInformationFile(const std::filesystem::path& iniFile, const DataSetSummary& summary);

} // namespace zr::sample
