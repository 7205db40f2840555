/*
 * Tests AttachAhead, which attaches to a database ahead of time and hands the attachment to a
 * Connection only when path and user match. It also tests Connection::TakeOver refusing a
 * connection in use. Attachments are counted from the TempDatabase's own connection, so each test
 * can tell whether an attachment made by the code under test is still open.
 */
#include "fb/AttachAhead.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

using test::TempDatabase;

// Attachments to the database of connection other than connection's own.
int OtherAttachments(Connection& connection) {
    // Each call runs in a new transaction, so the monitoring tables are read afresh. Excluding the
    // current and system attachments leaves only those made by the code under test.
    Transaction read(connection);
    TransactionScope scope(read);
    Query q(read);
    q.Prepare("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS "
              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    q.Open();
    q.Next();
    return q.FieldByName("N").AsInt();
}

TEST(AttachAheadTest, HandsItsAttachmentOnlyToTheSameDatabaseAndUser) {
    TempDatabase db;
    const std::string elsewhere = (db.Folder() / "none.fdb").string();
    struct Case {
        const char* name;
        std::string startedFor;
        std::string askedFor;
        std::string askingUser;
        bool handed;
    };
    // The last case starts for a file that does not exist. The attach fails, so even a matching
    // request is refused.
    const Case cases[] = {
        {"the same database and user", db.Path(), db.Path(), TempDatabase::kUser, true},
        {"another database", db.Path(), elsewhere, TempDatabase::kUser, false},
        {"another user", db.Path(), db.Path(), "QUENDA", false},
        {"an attach that failed", elsewhere, elsewhere, TempDatabase::kUser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachAhead ahead;
        ahead.Start(c.startedFor, TempDatabase::kUser, TempDatabase::kPassword);
        Connection taker;
        EXPECT_EQ(ahead.HandTo(taker, c.askedFor, c.askingUser), c.handed);
        EXPECT_EQ(taker.IsConnected(), c.handed);
        // Nothing stays ahead: what was not handed over has been let go.
        EXPECT_FALSE(ahead.HandTo(taker, c.askedFor, c.askingUser));
        // After a handover the taker's attachment is the only other one. Otherwise nothing is left
        // open.
        EXPECT_EQ(OtherAttachments(db.Db()), c.handed ? 1 : 0);
        if (c.handed) {
            // The attachment works as one of its own and goes with the connection.
            Transaction work(taker);
            TransactionScope scope(work);
            Query q(work);
            q.Prepare("SELECT 1 AS ONE FROM RDB$DATABASE");
            q.Open();
            ASSERT_TRUE(q.Next());
            EXPECT_EQ(q.FieldByName("ONE").AsInt(), 1);
            q.Close();
            scope.Commit();
            EXPECT_EQ(taker.DatabaseName(), db.Path());
            // Detaching the taker closes the attachment that was handed over, so the count drops
            // to zero.
            taker.Detach();
            EXPECT_EQ(OtherAttachments(db.Db()), 0);
        }
    }
}

TEST(AttachAheadTest, WhatIsNotTakenIsDetachedWhenDroppedOrDestroyed) {
    TempDatabase db;
    {
        AttachAhead ahead;
        ahead.Start(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);
        // Drop detaches at once, without waiting for the destructor.
        ahead.Drop();
        EXPECT_EQ(OtherAttachments(db.Db()), 0);
        // Started again after a drop, and left to the destructor.
        ahead.Start(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);
    }
    EXPECT_EQ(OtherAttachments(db.Db()), 0);
}

// TakeOver throws when the taking connection is already attached or when the source has a
// transaction bound. The source stays connected and the taker stays unattached.
TEST(ConnectionTest, TakingOverRefusesAConnectionInUse) {
    TempDatabase db;
    Connection first;
    first.Attach(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);
    Connection second;
    second.Attach(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);
    EXPECT_THROW(second.TakeOver(first), Error); // second is connected itself
    Connection withTransaction;
    Transaction bound(first);
    EXPECT_THROW(withTransaction.TakeOver(first), Error); // first has a transaction
    EXPECT_TRUE(first.IsConnected());
    EXPECT_FALSE(withTransaction.IsConnected());
}

} // namespace
} // namespace zr::fb
