#pragma once

#include <optional>
#include <string>

namespace zr {

// A named lock that one process of the user holds at a time: an advisory lock (flock) on the
// file "<name>.lock" in the user's runtime folder ($XDG_RUNTIME_DIR, else a private folder below
// the user's cache, see PrivateFolder.h). It stands in for a named mutex of the user's session,
// so other programs of the installation can take the same names.
class InstanceLock {
public:
    // Takes the lock; Held() tells whether that worked.
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return fd_ >= 0; }

    // True when some process (this one included, through another InstanceLock) holds name.
    static bool HeldElsewhere(const std::string& name);

private:
    int fd_ = -1;
};

// The names the accounting application, its tools and this program hold while they run.
inline constexpr const char* kAccountingAppLock = "MERIDO000";
inline constexpr const char* kAccountingToolsLock = "MERIDO_TOOLS";
inline constexpr const char* kZenomuRendoLock = "ZENOMU_RENDO";

// Why this program must not start now, in the order the checks are made: the accounting
// application first, its tools next, a running copy of this program last; before them, that
// the user has no folder for the locks. Nothing when it may.
std::optional<std::string> StartRefusal();

} // namespace zr
