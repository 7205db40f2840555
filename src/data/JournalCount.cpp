/*
 * Counts the rows of the SIWAKE table, either in the caller's transaction or on a background
 * thread. That thread starts at construction with its own connection, and Result waits for it.
 */
#include "data/JournalCount.h"

#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <exception>
#include <utility>

namespace zr {
namespace {

constexpr const char* kCountJournal = "SELECT COUNT(*) AS RECCNT FROM SIWAKE";

} // namespace

std::int64_t CountJournalLines(fb::Transaction& transaction) {
    fb::Query count(transaction);
    count.Prepare(kCountJournal);
    count.Open();
    // A result set with no row counts as 0.
    return count.Next() ? count.FieldByName("RECCNT").AsInt64() : 0;
}

BackgroundJournalCount::BackgroundJournalCount(std::string folder,
                                               const std::string& databaseName,
                                               const std::string& user,
                                               const std::string& password)
    : folder_(std::move(folder)),
      count_(std::async(std::launch::async, [databaseName, user, password] {
          // The thread uses its own connection and its own copies of the strings, so nothing of
          // the caller's is shared.
          fb::Connection connection;
          connection.Attach(databaseName, user, password);
          fb::Transaction transaction(connection, fb::TransactionKind::Concurrency);
          fb::TransactionScope scope(transaction);
          const std::int64_t lines = CountJournalLines(transaction);
          scope.Commit();
          return lines;
      })) {}

std::optional<std::int64_t> BackgroundJournalCount::Result() {
    // get waits for the thread and leaves the future empty, so only the first call has a count to
    // hand back. Any exception from the thread becomes nullopt.
    try {
        return count_.get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace zr
