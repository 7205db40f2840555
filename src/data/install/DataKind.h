#pragma once

#include <cstdint>

namespace zr {

// The kind of a data set (DATATYPE of the data list and of the data set's own information).
// Unscoped so that it compares with the database's integer as it is read.
enum DataKind : std::int32_t {
    kCorporation = 1,
    kSoleProprietor = 2,
    kMedicalCorporation = 3,
};

} // namespace zr
