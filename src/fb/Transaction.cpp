/*
 * Manages one client-library transaction handle per Transaction and keeps each object in its
 * connection's transactions_ list for its whole lifetime. Start builds a TPB from the kind and
 * stores the handle. Commit and Rollback end the transaction and null the handle, which is what
 * InTransaction tests, while CommitRetaining keeps the handle. TransactionScope starts only an
 * inactive transaction and ends only what it started.
 */
#include "fb/Transaction.h"

#include "fb/Connection.h"
#include "fb/Xpb.h"

#include <algorithm>
#include <ibase.h>

namespace zr::fb {

Transaction::Transaction(Connection& connection, TransactionKind kind)
    : connection_(connection), kind_(kind) {
    connection_.transactions_.push_back(this);
}

Transaction::~Transaction() {
    // Rolling back before deregistering keeps an active handle from outliving the object.
    RollbackQuietly();
    auto& list = connection_.transactions_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transaction::Start() {
    if (InTransaction()) {
        throw Error("The transaction is already active.");
    }
    if (!connection_.IsConnected()) {
        throw Error("The database is not connected.");
    }
    // Status is declared before Xpb because the builder holds a reference to it and must be
    // destroyed first.
    Status status;
    Xpb tpb(status, Firebird::IXpbBuilder::TPB);
    switch (kind_) {
    case TransactionKind::ReadCommitted:
        // nowait makes a lock conflict fail at once instead of waiting.
        tpb.Tag(isc_tpb_read_committed).Tag(isc_tpb_rec_version).Tag(isc_tpb_nowait);
        break;
    case TransactionKind::Concurrency:
        tpb.Tag(isc_tpb_concurrency).Tag(isc_tpb_nowait);
        break;
    case TransactionKind::Consistency:
        // No wait tag here, so this kind waits for locks.
        tpb.Tag(isc_tpb_write).Tag(isc_tpb_consistency);
        break;
    }
    transaction_ = connection_.Handle()->startTransaction(&status, tpb.Length(), tpb.Buffer());
}

void Transaction::Commit() {
    if (!InTransaction()) {
        throw Error("The transaction is not active.");
    }
    Status status;
    transaction_->commit(&status); // releases the interface on success
    // If commit fails, Status throws before this line and the transaction stays active, so the
    // caller can still roll back.
    transaction_ = nullptr;
}

void Transaction::Rollback() {
    if (!InTransaction()) {
        throw Error("The transaction is not active.");
    }
    Status status;
    transaction_->rollback(&status);
    transaction_ = nullptr;
}

void Transaction::CommitRetaining() {
    if (!InTransaction()) {
        throw Error("The transaction is not active.");
    }
    Status status;
    // The handle stays set, so the transaction remains active after a retaining commit.
    transaction_->commitRetaining(&status);
}

void Transaction::RollbackQuietly() noexcept {
    if (!InTransaction()) {
        return;
    }
    try {
        Status status;
        transaction_->rollback(&status);
    } catch (const std::exception&) {
        // On a failed rollback only the local handle is released; either way transaction_ ends
        // null and nothing escapes the noexcept.
        transaction_->release(); // the attachment is gone; only our handle is left
    }
    transaction_ = nullptr;
}

TransactionScope::TransactionScope(Transaction& transaction) : transaction_(transaction) {
    if (!transaction_.InTransaction()) {
        transaction_.Start();
        started_ = true;
    }
}

TransactionScope::~TransactionScope() {
    if (started_) {
        transaction_.RollbackQuietly();
    }
}

void TransactionScope::Commit() {
    if (started_) {
        // started_ is cleared only after a successful commit, so after a failing commit the
        // destructor still rolls back.
        transaction_.Commit();
        started_ = false;
    }
}

} // namespace zr::fb
