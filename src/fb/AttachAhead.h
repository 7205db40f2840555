#pragma once

#include "fb/Connection.h"

#include <future>
#include <memory>
#include <string>

namespace zr::fb {

// An attach made on a thread of its own while its caller goes on with other work, such as
// logging on to another database, and handed later to the connection that asks for the same
// database as the same user. Nothing is read through it before it is handed over.
class AttachAhead {
public:
    AttachAhead() = default;
    // Waits for an attach under way and detaches what was not handed over.
    ~AttachAhead();
    AttachAhead(const AttachAhead&) = delete;
    AttachAhead& operator=(const AttachAhead&) = delete;

    // Starts attaching; what was ahead before is dropped.
    void Start(const std::string& databaseName, const std::string& user,
               const std::string& password);
    // Hands the attachment to connection (which must not be connected) when it was started for
    // databaseName and user and succeeded, and says so. Otherwise it is dropped and the caller
    // attaches by itself, which also reports the attach's error. Nothing stays ahead either way.
    bool HandTo(Connection& connection, const std::string& databaseName, const std::string& user);
    // Waits for an attach under way and detaches it.
    void Drop();

private:
    std::unique_ptr<Connection> Wait();

    std::string databaseName_;
    std::string user_;
    std::future<std::unique_ptr<Connection>> attach_;
};

} // namespace zr::fb
