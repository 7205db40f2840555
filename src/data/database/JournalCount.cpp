#include "data/database/JournalCount.h"

#include "data/database/RecordCount.h"
#include "fb/Connection.h"
#include "fb/Transaction.h"

#include <exception>
#include <utility>

namespace zr {
namespace {

constexpr const char* kCountJournal = "SELECT COUNT(*) AS RECCNT FROM SIWAKE";

} // namespace

std::int64_t CountJournalLines(fb::Transaction& transaction) {
    return RecordCount(transaction, kCountJournal);
}

BackgroundJournalCount::BackgroundJournalCount(std::string folder, const std::string& databaseName,
                                               const std::string& user, const std::string& password)
    : folder_(std::move(folder)),
      count_(std::async(std::launch::async, [databaseName, user, password] {
          fb::Connection connection;
          connection.Attach(databaseName, user, password);
          fb::Transaction transaction(connection, fb::TransactionKind::Concurrency);
          fb::TransactionScope scope(transaction);
          const std::int64_t lines = CountJournalLines(transaction);
          scope.Commit();
          return lines;
      })) {}

std::optional<std::int64_t> BackgroundJournalCount::Result() {
    try {
        return count_.get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace zr
