#pragma once

#include "platform/RunMark.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zr {

// This process's mark on the logon registration it made: a file of this user's, locked for as
// long as the process lives, that names the registration (the system database, the operator,
// the computer and the time it was registered). The system database cannot tell whether the
// program that registered a logon still runs; the mark can: a mark no process holds locked was
// left by a program that ended without removing its registration (killed outright, a power
// cut), and only such a registration may be taken over.
//
// Marks live in the user's state folder (UserStateDir), which no other user can reach and which
// survives a restart. The registration rows themselves stay as every program of the
// installation writes and reads them.
class LogonMark {
public:
    // What a mark records of a registration.
    struct Registration {
        std::string Computer;
        std::string LogonTime; // as the database renders it
    };

    // The mark of operator opCode (group × 10000 + code) on the system database databaseName.
    LogonMark(const std::string& databaseName, std::int32_t opCode);

    // The registration a mark of this user names when no live process holds it; this object
    // then holds its lock. Empty when there is no such mark or a process holds it.
    std::optional<Registration> LockAbandoned();
    // Records the registration this process made and holds the mark for the process's life.
    // False when it cannot (no state folder, or another process holds the mark).
    bool Hold(const Registration& registration);
    // Removes the mark: its registration was removed.
    void Remove() { mark_.Remove(); }

private:
    std::string databaseName_;
    RunMark mark_;
};

} // namespace zr
