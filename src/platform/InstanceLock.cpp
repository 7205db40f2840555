#include "platform/InstanceLock.h"

#include "platform/PrivateFolder.h"
#include "platform/SystemPaths.h"
#include "platform/Translation.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace zr {
namespace {

constexpr const char* kAccountingAppRunning =
    "クエンダ財務が起動しています。同時に起動することは出来ません。";
constexpr const char* kAccountingToolsRunning =
    "クエンダ財務ツールが起動しています。同時に起動することは出来ません。";
constexpr const char* kAlreadyRunning = "アプリケーションは既に起動しています。";

// The names are this user's: another account's wizard or accounting application on the same
// machine blocks nothing here. The session's runtime folder is the user's own; without one, a
// folder below the user's cache with the checks of every private folder, so that no other
// account can take a name first or leave its files behind in a shared one such as /tmp.
std::filesystem::path LockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return runtime;
    }
    return EnsurePrivateFolder(UserRuntimeDir() / "zenomu-rendo" / "locks");
}

// A file that cannot even be opened belongs to nobody we could see.
int OpenLockFile(const std::string& name) {
    try {
        const std::string path = (LockFolder() / (name + ".lock")).string();
        return ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    } catch (const std::runtime_error&) {
        return -1;
    }
}

} // namespace

InstanceLock::InstanceLock(const std::string& name) : fd_(OpenLockFile(name)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor releases the lock
    }
}

bool InstanceLock::HeldElsewhere(const std::string& name) {
    const int fd = OpenLockFile(name);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::optional<std::string> StartRefusal() {
    try {
        LockFolder();
    } catch (const std::runtime_error& error) {
        return Tr("There is no folder of this user's to keep the program's locks in ({1}). Set "
                  "XDG_RUNTIME_DIR to a folder only this user can write, or give the account a "
                  "home folder it can write.",
                  {error.what()});
    }
    if (InstanceLock::HeldElsewhere(kAccountingAppLock)) {
        return kAccountingAppRunning;
    }
    if (InstanceLock::HeldElsewhere(kAccountingToolsLock)) {
        return kAccountingToolsRunning;
    }
    if (InstanceLock::HeldElsewhere(kZenomuRendoLock)) {
        return kAlreadyRunning;
    }
    return std::nullopt;
}

} // namespace zr
