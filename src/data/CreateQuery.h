#pragma once

#include "fb/Query.h"

#include <memory>
#include <string>

namespace zr {

class TDM;

// Connection names of CreateQuery.
inline constexpr const char* kSystemConnection = "ACCDEF";
inline constexpr const char* kDataConnection = "ACCDAT";

// A new query on the system database (name "ACCDEF", IBTransactionDEF) or on the open data set
// (any other name: IBTransactionDAT, or IBTransactionDATSS with snapshot); null on failure.
std::unique_ptr<fb::Query> CreateQuery(TDM& dm, const std::string& name, bool snapshot);

} // namespace zr
