#pragma once

#include "fb/Error.h"

#include <firebird/Interface.h>

namespace zr::fb {

// Turns the text and codes of a failed call into an Error.
Error ErrorFromStatus(Firebird::IStatus* status);

// Status wrapper for every call into the client library: a failed call throws Error at once,
// so no call site can forget to look at the status.
class Status : public Firebird::BaseStatusWrapper<Status> {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    static void checkException(Status* status) {
        if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS)) {
            throw ErrorFromStatus(status->status);
        }
    }
};

} // namespace zr::fb
