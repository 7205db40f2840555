#include "data/shared/ShareLock.h"

#include "platform/StopRequest.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

// A copy of a large data set over a slow line takes minutes; a holder that keeps the lock far
// longer has hung, and the share counts as in use.
constexpr auto kLongestWait = std::chrono::minutes(5);
constexpr auto kPollInterval = std::chrono::milliseconds(100);

struct Held {
    int fd = -1;
    int users = 0;
};

std::mutex heldMutex;
std::map<std::string, Held>& HeldLocks() noexcept {
    static std::map<std::string, Held> held;
    return held;
}

bool LockNow(int fd) {
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &region) == 0;
}

} // namespace

ShareLock::ShareLock(const std::string& folder, const std::function<void()>& onWait)
    : key_(fs::path(folder).lexically_normal().string()) {
    {
        const std::lock_guard lock(heldMutex);
        auto found = HeldLocks().find(key_);
        if (found != HeldLocks().end()) {
            ++found->second.users;
            state_ = State::Held;
            return;
        }
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        state_ = State::NoFolder;
        return;
    }
    const fs::path file = fs::path(folder) / kFileName;
    // Every installation that reaches the share must be able to lock the file, whoever made it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        failure_ = file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()) {
        ::fchmod(fd, 0666);
    }
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    bool waited = false;
    while (!LockNow(fd)) {
        if (errno != EAGAIN && errno != EACCES) {
            failure_ = file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::close(fd);
            state_ = State::Busy;
            return;
        }
        if (StopRequested()) {
            ::close(fd);
            throw EStopRequested();
        }
        if (!waited) {
            waited = true;
            onWait();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    const std::lock_guard lock(heldMutex);
    HeldLocks()[key_] = Held{fd, 1};
    state_ = State::Held;
}

ShareLock::~ShareLock() {
    if (state_ != State::Held) {
        return;
    }
    const std::lock_guard lock(heldMutex);
    auto found = HeldLocks().find(key_);
    if (found != HeldLocks().end() && --found->second.users == 0) {
        ::close(found->second.fd); // the lock goes with its file description
        HeldLocks().erase(found);
    }
}

} // namespace zr
