/*
 * Prepares each data-list test on top of the database-module fixture. It points the data list in
 * the system database at the copy's root and logs operator 11 on. Scalar reads a single value
 * through the module's system-database transaction.
 */
#include "DataListFixture.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

namespace zr::test {

void DataListTest::SetUp() {
    TdmTest::SetUp();
    // A skipped or failed base setup may leave the copy or the module unset, so nothing below
    // runs.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    RelocateDataList(SystemDatabase(), TdmMaster(), copy->Root());
    LogOn(11);
}

std::string DataListTest::Scalar(const std::string& sql) {
    fb::TransactionScope scope(dm->IBTransactionDEF);
    fb::Query q(dm->IBTransactionDEF);
    q.Prepare(sql);
    q.Open();
    // A query with no rows gives the empty string rather than failing here.
    const std::string value = q.Next() ? q.Fields(0).AsString() : std::string();
    q.Close();
    // Commits the read-only transaction so the module's connection is not left with it open.
    scope.Commit();
    return value;
}

} // namespace zr::test
