#pragma once

#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace zr::fb {

class Transaction;

// Whether an attach given up while a server did not answer is still waiting inside the client
// library. The library's shutdown at the process's end waits for it, up to the connect
// timeout (fb/ConnectWait.h).
bool AbandonedAttachUnderWay();

// One attachment to a database, always with SQL dialect 3 and the character set SJIS_0208
// (CP932 bytes pass through unchanged; see Query for the conversion to UTF-8).
// Transactions and queries made on a connection must not outlive it.
class Connection {
public:
    Connection() = default;
    ~Connection(); // detaches, ignoring errors
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // databaseName as made by MakeDatabaseName (UTF-8). The embedded engine wants the user
    // "SYSDBA" and takes any password.
    void Attach(const std::string& databaseName, const std::string& user,
                const std::string& password);
    // How a new database is laid out. Forced writes off trades safety against a crash for
    // speed: only for databases that can be made again, such as the sample installation.
    struct CreateOptions {
        int pageSize = 8192;
        bool forcedWrites = true;
    };
    // Creates a new database (default character set SJIS_0208) and stays attached to it.
    void Create(const std::string& databaseName, const std::string& user,
                const std::string& password, const CreateOptions& options);
    void Create(const std::string& databaseName, const std::string& user,
                const std::string& password) {
        Create(databaseName, user, password, CreateOptions{});
    }
    // Uses the attachment of owner, which must stay attached while this connection is: several
    // threads then work on one attachment, each with transactions of its own (the client
    // library takes one call of an attachment at a time). Detach leaves the attachment to its
    // owner.
    void Share(const Connection& owner);
    // Rolls back the transactions still active on this connection, then detaches. Disconnected
    // afterwards even when the server could not be told (a lost connection).
    void Detach();
    bool IsConnected() const { return attachment_ != nullptr; }
    // The name given to the last Attach or Create.
    const std::string& DatabaseName() const { return databaseName_; }

    Firebird::IAttachment* Handle() const { return attachment_; }

private:
    friend class Transaction;
    void Open(const std::string& databaseName, const std::string& user, const std::string& password,
              const CreateOptions* create);

    Firebird::IAttachment* attachment_ = nullptr;
    bool shared_ = false;
    std::string databaseName_;
    std::vector<Transaction*> transactions_;
};

} // namespace zr::fb
