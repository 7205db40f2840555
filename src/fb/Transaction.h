#pragma once

namespace Firebird {
class ITransaction;
}

namespace zr::fb {

class Connection;

// The three parameter sets the database module uses.
enum class TransactionKind {
    ReadCommitted, // read_committed, rec_version, nowait
    Concurrency,   // concurrency, nowait (a snapshot)
    Consistency,   // write, consistency (table-stable, waits for locks)
};

// A transaction on one connection, started and ended any number of times. Not active after
// construction; destroying an active one rolls it back.
class Transaction {
public:
    explicit Transaction(Connection& connection,
                         TransactionKind kind = TransactionKind::ReadCommitted);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Each throws Error when the transaction is in the wrong state for it.
    void Start();
    void Commit();
    void Rollback();
    void CommitRetaining();
    bool InTransaction() const { return transaction_ != nullptr; }

    Connection& GetConnection() const { return connection_; }
    TransactionKind Kind() const { return kind_; }
    Firebird::ITransaction* Handle() const { return transaction_; }

private:
    friend class Connection;
    friend class TransactionScope;
    void RollbackQuietly() noexcept;

    Connection& connection_;
    TransactionKind kind_;
    Firebird::ITransaction* transaction_ = nullptr;
};

// Starts the transaction only when it is not active and ends only what it started: commit on
// Commit(), rollback when the scope is left otherwise (also by an exception). A scope inside
// another one on the same transaction therefore leaves the outer one alone.
class TransactionScope {
public:
    explicit TransactionScope(Transaction& transaction);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void Commit();
    bool Started() const { return started_; }

private:
    Transaction& transaction_;
    bool started_ = false;
};

} // namespace zr::fb
