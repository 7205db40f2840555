#pragma once

#include <functional>
#include <stdexcept>

namespace zr {

// A request that the running work stop at its next step: a termination signal, the window
// closed during a run, or a database failure that ends the application. Any thread may make
// it; the work sees it through StopRequested(), ThrowIfStopRequested() and the database layer,
// which refuses to start a statement once it is made.
void RequestStop();
// True once a stop was requested, except inside a ReleaseSection of the calling thread.
bool StopRequested();
// Whether a stop was requested, inside a ReleaseSection too: what a release must not wait for
// (a server that does not answer) is given up once the program is stopping.
bool StopRequestMade();
// Throws EStopRequested when StopRequested().
void ThrowIfStopRequested();
// Forgets the request (a program that goes on after a stopped run, and the tests).
void ClearStopRequest();

class EStopRequested : public std::runtime_error {
public:
    EStopRequested();
};

// What runs inside one on this thread runs even after a stop was requested: releasing what the
// stopped work held (the logon registration, the data set, temporary files), and a step that
// must not be left half done, must not be stopped too. While one is active on any thread the
// database work is not cancelled either (CancelUnlessReleasing).
class ReleaseSection {
public:
    ReleaseSection();
    ~ReleaseSection();
    ReleaseSection(const ReleaseSection&) = delete;
    ReleaseSection& operator=(const ReleaseSection&) = delete;
    // Whether the calling thread is inside one.
    static bool Active();
};

// Runs cancel (what makes the work under way give up at once) unless a ReleaseSection is
// active on some thread; no section begins while cancel runs, so none is cut short by it.
void CancelUnlessReleasing(const std::function<void()>& cancel);

} // namespace zr
