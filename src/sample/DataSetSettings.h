#pragma once

#include "sample/DataSetChart.h"
#include "sample/DataSetGenerator.h"
#include "sample/DataSetJournal.h"

#include <vector>

namespace zr::fb {
class Transaction;
}

namespace zr::sample {

// Writes what a data set keeps beside its accounts and journal: the settings stores (ACCREG,
// ACCREG_BLOB_BINARY, MSD_HOUKOKU, SISETREG), facilities and departments with their groups and
// the operators' rights, the change reasons with the equity changes the books booked, and the
// stored notes with the books' figures. What is written depends on the data kind.
void WriteDataSetSettings(fb::Transaction& transaction, const DataSetProfile& profile,
                          const std::vector<ChartAccount>& chart, const SampleBooks& books);

// The operator code (group 10000) of the demo clerk whose rights cover only data set 0001.
inline constexpr int kClerkOpCode = 10000 * 10000 + 12;

} // namespace zr::sample
