#include "support/OwnerSql.h"

#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace zr::test {

void RunSqlAsOwner(const std::filesystem::path& databaseFile, const std::string& sql) {
    fb::Connection connection;
    connection.Attach(databaseFile.string(), "SYSDBA", "");
    fb::Transaction transaction(connection);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Execute();
    transaction.Commit();
}

} // namespace zr::test
