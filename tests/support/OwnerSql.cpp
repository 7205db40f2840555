/*
 * Runs a single statement as SYSDBA on a database file, with its own transaction, and rewrites the
 * stored paths of both data-list tables.
 */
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
    // The change is kept only if Commit is reached.
    transaction.Commit();
}

void RelocateDataList(const std::filesystem::path& systemDatabase,
                      const std::filesystem::path& from, const std::filesystem::path& to) {
    // REPLACE works on every row of each table and changes each occurrence of from anywhere in
    // PASNAME.
    for (const char* table : {"DATALIST", "CHILD_DATALIST"}) {
        RunSqlAsOwner(systemDatabase, std::string("UPDATE ") + table +
                                          " SET PASNAME=REPLACE(PASNAME,'" + from.string() + "','" +
                                          to.string() + "')");
    }
}

} // namespace zr::test
