/*
 * Reads the RECCNT column of a count query's first row, or 0 when there is no row.
 */
#include "data/database/RecordCount.h"

#include "fb/Query.h"

namespace zr {

std::int64_t RecordCount(fb::Transaction& transaction, const char* sql) {
    fb::Query count(transaction);
    count.Prepare(sql);
    count.Open();
    return count.Next() ? count.FieldByName("RECCNT").AsInt64() : 0;
}

} // namespace zr
