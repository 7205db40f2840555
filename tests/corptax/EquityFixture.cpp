/*
 * Implements the DataSetTest fixture. SetUp copies the data file of a generated master
 * installation into the test folder and points the temp and work folders there. It then installs
 * the recording UI and attaches a TDM to the copy. TearDown undoes this, releasing the module
 * before removing the UI. Sql and Single each run in a transaction of their own that they commit,
 * so one statement's changes are visible to the next.
 */
#include "EquityFixture.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "support/MasterInstallation.h"

namespace zr::test {

namespace fs = std::filesystem;

void DataSetTest::SetUp() {
    constexpr int kJournalLines = 40;
    const fs::path master =
        MasterInstallation("equity", kJournalLines) / "data" / "0001" / "qdacc.fdb";
    // Attaching to a copy lets tests drop tables and insert rows without touching the shared
    // installation.
    fs::copy_file(master, folder.Path() / master.filename());
    context.SystemDef.TempDir = (folder.Path() / "temp").string();
    context.SystemDef.WorkDir = context.SystemDef.TempDir;
    fs::create_directories(context.SystemDef.TempDir);
    InstallUi(&ui);
    dm = std::make_unique<TDM>(context);
    dm->IBDatabaseDAT.Attach((folder.Path() / master.filename()).string(), "SYSDBA", "");
}

void DataSetTest::TearDown() {
    // Resetting dm first keeps the recording UI installed for as long as the module exists.
    dm.reset();
    InstallUi(nullptr);
}

void DataSetTest::Sql(const std::string& sql) {
    fb::Transaction transaction(dm->IBDatabaseDAT);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Execute();
    transaction.Commit();
}

std::string DataSetTest::Single(const std::string& sql) {
    fb::Transaction transaction(dm->IBDatabaseDAT);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Open();
    std::string value = query.Next() ? query.Fields(0).AsString() : std::string();
    query.Close();
    transaction.Commit();
    return value;
}

} // namespace zr::test
