/*
 * Keeps the process-wide connect timeout in an atomic, and a per-thread chain of ConnectWait
 * objects. Each constructor makes itself the thread's current wait and each destructor restores
 * the one before, so nested waits must end in reverse order of creation.
 */
#include "fb/ConnectWait.h"

#include <atomic>

namespace zr::fb {
namespace {

std::atomic<int> connectTimeout{kDefaultConnectTimeout};
thread_local ConnectWait* currentWait = nullptr;

} // namespace

void SetConnectTimeout(int seconds) {
    // Zero or a negative value falls back to the default, so SetConnectTimeout(0) gives 15.
    connectTimeout.store(seconds >= 1 ? seconds : kDefaultConnectTimeout);
}

int ConnectTimeout() {
    return connectTimeout.load();
}

ConnectWait::ConnectWait(std::function<void()> whileWaiting)
    : whileWaiting_(std::move(whileWaiting)), previous_(currentWait) {
    currentWait = this;
}

ConnectWait::~ConnectWait() {
    currentWait = previous_;
}

void ConnectWait::GiveUp() {
    if (currentWait != nullptr) {
        currentWait->givenUp_ = true;
    }
}

ConnectWait* ConnectWait::Current() {
    return currentWait;
}

void ConnectWait::WhileWaiting() const {
    if (whileWaiting_) {
        whileWaiting_();
    }
}

} // namespace zr::fb
