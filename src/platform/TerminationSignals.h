#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace zr {

// SIGINT, SIGTERM and SIGHUP, taken out of the kernel's hands so a program can end them in
// order: the work asked to stop, whatever it holds released, then the process ends on its own
// main thread. The default actions would end the process at once, past every release; a plain
// signal handler could do next to nothing safely, and the database engine's threads must never
// see the process torn down under them.
//
// How a program uses it:
//
//   int main(int argc, char** argv) {
//       zr::TerminationSignals::Block();   // first, before any thread exists
//       ...
//       zr::TerminationSignals signals([&](int signal) {
//           // runs on the watcher thread, once per signal received
//       });
//       ...
//   }
//
// Block() must come before the first thread starts (the Firebird engine, Qt and the C++
// library start threads of their own): a thread inherits the signal mask of the thread that
// started it, and a signal is delivered to any thread that does not block it.
//
// The handler runs on the watcher thread, not on the thread doing the work. It may take locks
// and call thread-safe functions, but must not touch what the work's thread owns. What it
// typically does:
//   - a program without a window: RequestStop() (platform/StopRequest.h) and
//     fb::CancelRunningOperations() (fb/Cancel.h), so that the database call under way fails at
//     once and the work unwinds through its normal release; then main returns 128 + signal.
//   - a Qt program: the same two calls when a run is under way (the run blocks the event loop
//     until it returns), and the close sequence posted to the event loop, e.g.
//     QMetaObject::invokeMethod(mainWindow, "close", Qt::QueuedConnection); never a widget
//     touched from the handler itself.
class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    // Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, and so in every thread it
    // starts later. Call at the start of main. Without a watcher the signals stay pending.
    static void Block();

    // Starts the watcher thread that hands each of the three signals to handler. Block() must
    // have run. Throws std::system_error when the watcher cannot be set up.
    explicit TerminationSignals(Handler handler);
    // Stops the watcher (a signal that arrives afterwards stays pending).
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first signal received, 0 while none was.
    int Received() const { return received_.load(); }

    // The exit status a shell expects of a process ended by signal: 128 + signal.
    static int ExitStatus(int signal) { return 128 + signal; }

private:
    void Watch();

    Handler handler_;
    int signalFd_ = -1;
    int stopFd_ = -1;
    std::atomic<int> received_{0};
    std::thread watcher_;
};

} // namespace zr
