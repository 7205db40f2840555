/*
 * Counts a data set's journal lines, preferring the total that SIWAKE_KENSU keeps over a pass
 * through SIWAKE. BackgroundJournalCount runs that count on a connection and snapshot transaction
 * of its own in an async thread, and Result collects it once.
 */
#include "data/database/JournalCount.h"

#include "data/database/RecordCount.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <exception>
#include <utility>

namespace zr {
namespace {

constexpr const char* kCountJournal = "SELECT COUNT(*) AS RECCNT FROM SIWAKE";
constexpr const char* kHasKeptCount =
    "SELECT COUNT(*) AS RECCNT FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='SIWAKE_KENSU'";
constexpr const char* kKeptCount = "SELECT KENSU FROM SIWAKE_KENSU WHERE REC=1";

// The count the data set keeps of its journal; empty when it keeps none.
std::optional<std::int64_t> KeptJournalLines(fb::Transaction& transaction) {
    // Checking the catalogue first means a data set without the table is not an error; it just
    // keeps no count.
    if (RecordCount(transaction, kHasKeptCount) == 0) {
        return std::nullopt;
    }
    fb::Query kept(transaction);
    kept.Prepare(kKeptCount);
    kept.Open();
    // A table with no REC=1 row, or a null KENSU, counts as keeping nothing, so CountJournalLines
    // falls back to the full count.
    if (!kept.Next() || kept.FieldByName("KENSU").IsNull()) {
        return std::nullopt;
    }
    return kept.FieldByName("KENSU").AsInt64();
}

} // namespace

bool KeepsJournalCount(fb::Transaction& transaction) {
    return KeptJournalLines(transaction).has_value();
}

std::int64_t CountJournalLines(fb::Transaction& transaction) {
    if (const std::optional<std::int64_t> kept = KeptJournalLines(transaction)) {
        return *kept;
    }
    return RecordCount(transaction, kCountJournal);
}

BackgroundJournalCount::BackgroundJournalCount(std::string folder, const std::string& databaseName,
                                               const std::string& user, const std::string& password)
    : folder_(std::move(folder)),
      count_(std::async(std::launch::async, [databaseName, user, password] {
          fb::Connection connection;
          connection.Attach(databaseName, user, password);
          // A Concurrency transaction reads one snapshot, so lines added during the pass do not
          // change the count.
          fb::Transaction transaction(connection, fb::TransactionKind::Concurrency);
          fb::TransactionScope scope(transaction);
          const std::int64_t lines = CountJournalLines(transaction);
          scope.Commit();
          return lines;
      })) {}

std::optional<std::int64_t> BackgroundJournalCount::Result() {
    try {
        // get rethrows whatever the thread threw, such as a failed attach or query, and that
        // becomes an empty result.
        return count_.get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace zr
