/*
 * Runs one database attach on a std::async thread and keeps the names it was started with for
 * HandTo to check. Wait is the one place where the future is collected and the names cleared, and
 * Start, HandTo, Drop and the destructor all go through it.
 */
#include "fb/AttachAhead.h"

#include <exception>
#include <system_error>
#include <utility>

namespace zr::fb {

AttachAhead::~AttachAhead() {
    Drop();
}

void AttachAhead::Start(const std::string& databaseName, const std::string& user,
                        const std::string& password) {
    Drop();
    try {
        // The lambda copies the strings, since the thread may outlive the caller's arguments.
        attach_ = std::async(std::launch::async, [databaseName, user, password] {
            auto connection = std::make_unique<Connection>();
            connection->Attach(databaseName, user, password);
            return connection;
        });
    } catch (const std::system_error&) {
        return; // no thread to spare: attached when asked for
    }
    // Names are recorded only after the thread started, so a failed launch leaves them empty and
    // HandTo declines.
    databaseName_ = databaseName;
    user_ = user;
}

bool AttachAhead::HandTo(Connection& connection, const std::string& databaseName,
                         const std::string& user) {
    // Compared before Wait, which clears the names.
    const bool same = databaseName == databaseName_ && user == user_;
    std::unique_ptr<Connection> ahead = Wait();
    if (!ahead || !same) {
        return false;
    }
    connection.TakeOver(*ahead);
    return true;
}

void AttachAhead::Drop() {
    Wait();
}

std::unique_ptr<Connection> AttachAhead::Wait() {
    databaseName_.clear();
    user_.clear();
    if (!attach_.valid()) {
        return nullptr;
    }
    try {
        // get rethrows any exception from Attach; in Drop the returned connection is destroyed
        // with the unique_ptr.
        return attach_.get();
    } catch (const std::exception&) {
        return nullptr; // the asker attaches again and reports it
    }
}

} // namespace zr::fb
