#include "platform/InstanceLock.h"

#include "platform/SystemPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zr {
namespace {

constexpr const char* kAccountingAppRunning =
    "クエンダ財務が起動しています。同時に起動することは出来ません。";
constexpr const char* kAccountingToolsRunning =
    "クエンダ財務ツールが起動しています。同時に起動することは出来ません。";
constexpr const char* kAlreadyRunning = "アプリケーションは既に起動しています。";

// flock needs no write access, so a lock file another user made still serves. A file that cannot
// even be opened belongs to nobody we could see.
int OpenLockFile(const std::string& name) {
    const std::string path = (RuntimeDir() / (name + ".lock")).string();
    return ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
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
