/*
 * Exercises Transaction and TransactionScope against a throwaway database, whose fixture creates
 * table T before each test. Rows are inserted through Query on the transaction under test. They
 * are then counted through a second, separate attachment, so only committed rows are seen. The
 * cases cover nested scopes that leave the commit to whichever scope started the transaction, and
 * rollback when a scope is left by an exception. They also cover misuse of Start and Commit,
 * rollback on destruction or detach, and the error codes of a NOWAIT update conflict under both
 * transaction kinds.
 */
#include "fb/Transaction.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Query.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

using test::TempDatabase;

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER);");
    }

    // Every insert writes V=0 under the given ID, so inserting the same ID twice in one
    // transaction breaks the primary key.
    void Insert(Transaction& transaction, int id) {
        Query q(transaction);
        q.Prepare("INSERT INTO T (ID, V) VALUES (:ID, 0)");
        q.SetInt("ID", id);
        q.Execute();
    }

    // Rows as another attachment sees them once committed.
    int CommittedRows() {
        // A fresh attachment on each call, so the count cannot include work still uncommitted in
        // the fixture's own connection.
        Connection other;
        other.Attach(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);
        Transaction read(other);
        TransactionScope scope(read);
        Query q(read);
        q.Prepare("SELECT COUNT(*) AS N FROM T");
        q.Open();
        q.Next();
        return q.FieldByName("N").AsInt();
    }

    TempDatabase db;
};

TEST_F(TransactionTest, NestedScopeLeavesTheOuterTransactionToItsOwner) {
    Transaction tr(db.Db());
    {
        // tr is not running yet, so this scope starts it; the inner scope finds it running, and
        // its Commit leaves it open, which is why rows 1 and 2 still count 0 outside.
        TransactionScope outer(tr);
        EXPECT_TRUE(outer.Started());
        Insert(tr, 1);
        {
            TransactionScope inner(tr);
            EXPECT_FALSE(inner.Started());
            Insert(tr, 2);
            inner.Commit();
        }
        EXPECT_TRUE(tr.InTransaction());
        EXPECT_EQ(CommittedRows(), 0);
        {
            TransactionScope failing(tr);
            Insert(tr, 3);
        } // left without Commit: not its transaction, so no rollback either
        EXPECT_TRUE(tr.InTransaction());
        // Only the owner's commit publishes all three rows, including row 3 from the scope that
        // was left without Commit: the count becomes 3.
        outer.Commit();
    }
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_EQ(CommittedRows(), 3);
}

TEST_F(TransactionTest, ScopeRollsBackWhatItStartedWhenLeftByAnException) {
    Transaction tr(db.Db());
    // The second insert of ID 1 throws from Execute, so Commit is never reached; the scope started
    // tr and rolls it back while unwinding, leaving no rows.
    EXPECT_THROW(
        {
            TransactionScope scope(tr);
            Insert(tr, 1);
            Insert(tr, 1); // primary key violation
            scope.Commit();
        },
        Error);
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_EQ(CommittedRows(), 0);
}

TEST_F(TransactionTest, StartCommitRetainingAndMisuse) {
    Transaction tr(db.Db(), TransactionKind::Concurrency);
    // Commit before Start and a second Start both throw Error. CommitRetaining publishes row 1 but
    // keeps tr open, so the later Rollback drops only row 2 and the count stays 1.
    EXPECT_THROW(tr.Commit(), Error);
    tr.Start();
    EXPECT_THROW(tr.Start(), Error);
    Insert(tr, 1);
    tr.CommitRetaining();
    EXPECT_TRUE(tr.InTransaction());
    EXPECT_EQ(CommittedRows(), 1);
    Insert(tr, 2);
    tr.Rollback();
    EXPECT_EQ(CommittedRows(), 1);
}

TEST_F(TransactionTest, DetachRollsBackAndDestroyedTransactionRollsBack) {
    {
        // Destroyed while active with row 1 pending, the transaction rolls back.
        Transaction tr(db.Db());
        tr.Start();
        Insert(tr, 1);
    }
    EXPECT_EQ(CommittedRows(), 0);

    Transaction tr(db.Db());
    tr.Start();
    Insert(tr, 2);
    // Detaching the connection ends tr as well, and its pending row 2 is dropped.
    db.Db().Detach();
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_EQ(CommittedRows(), 0);
}

TEST_F(TransactionTest, NowaitLockConflictFailsAtOnceWithItsCode) {
    {
        // Row 1 is committed first, so both attachments can see and update it.
        Transaction setup(db.Db());
        TransactionScope scope(setup);
        Insert(setup, 1);
        scope.Commit();
    }
    Connection other;
    other.Attach(db.Path(), TempDatabase::kUser, TempDatabase::kPassword);

    // Each pass leaves the update pending in holder; blocked, on another attachment, updates the
    // same row and must fail at once rather than wait. Both transactions are destroyed at the end
    // of the pass, freeing the row for the next kind.
    for (TransactionKind kind : {TransactionKind::ReadCommitted, TransactionKind::Concurrency}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Transaction holder(db.Db(), kind);
        holder.Start();
        Query hold(holder);
        hold.Prepare("UPDATE T SET V=1 WHERE ID=1");
        hold.Execute();

        Transaction blocked(other, kind);
        blocked.Start();
        Query update(blocked);
        update.Prepare("UPDATE T SET V=2 WHERE ID=1");
        try {
            update.Execute();
            ADD_FAILURE() << "no lock conflict";
        } catch (const Error& error) {
            // "deadlock / update conflicts with concurrent update", not lock_conflict.
            EXPECT_EQ(error.ErrorCode(), codes::kDeadlock) << error.what();
            EXPECT_TRUE(error.HasCode(codes::kUpdateConflict));
            // The primary code is the deadlock code, kUpdateConflict is also in the status, and
            // SQLCODE is -913.
            EXPECT_EQ(error.SqlCode(), -913);
        }
    }
}

} // namespace
} // namespace zr::fb
