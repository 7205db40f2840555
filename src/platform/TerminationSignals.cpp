/*
 * Hands SIGINT, SIGTERM and SIGHUP to a handler on a watcher thread: the signals are read from a
 * signalfd rather than delivered, and an eventfd lets the destructor wake the watcher and make it
 * return. The constructor opens both descriptors before it starts the thread. The destructor
 * writes the eventfd, joins the thread and only then closes the descriptors, so the watcher never
 * polls a closed one.
 */
#include "platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>

namespace zr {
namespace {

// The same set serves Block() and the signalfd, so the watcher reads exactly the signals that were
// held back.
sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// errno must still hold the failing call's code here, which is why the eventfd failure saves and
// restores it around close.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

void TerminationSignals::Block() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(Handler handler) : handler_(std::move(handler)) {
    const sigset_t set = TerminationSet();
    // A signalfd only receives signals that are blocked; without Block() each signal would take
    // its default action instead.
    signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (signalFd_ < 0) {
        ThrowSystemError("signalfd");
    }
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) {
        const int saved = errno;
        ::close(signalFd_);
        errno = saved;
        ThrowSystemError("eventfd");
    }
    // Started last, once both descriptors are valid and handler_ is set.
    watcher_ = std::thread([this] { Watch(); });
}

TerminationSignals::~TerminationSignals() {
    const std::uint64_t one = 1;
    if (::write(stopFd_, &one, sizeof one) != sizeof one) {
        // An eventfd write cannot fail short of a full counter; the watcher would then hang
        // the join, so end the process rather than wait forever.
        std::abort();
    }
    watcher_.join();
    ::close(stopFd_);
    ::close(signalFd_);
}

void TerminationSignals::Watch() {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        // Waits with no timeout; an interrupted poll is retried, and any other failure ends the
        // watcher.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The stop request is checked before any signal, so a signal that arrives together with it
        // stays pending.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        signalfd_siginfo info{};
        if ((fds[0].revents & POLLIN) == 0 ||
            ::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;
        }
        const int signal = static_cast<int>(info.ssi_signo);
        int none = 0;
        // Only a 0 is replaced, so Received() keeps the first signal; the handler still runs for
        // every one.
        received_.compare_exchange_strong(none, signal);
        handler_(signal);
    }
}

} // namespace zr
