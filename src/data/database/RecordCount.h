#pragma once

#include <cstdint>

namespace zr {

namespace fb {
class Transaction;
}

// The RECCNT column of a count statement without parameters (0 when it gives no row).
std::int64_t RecordCount(fb::Transaction& transaction, const char* sql);

} // namespace zr
