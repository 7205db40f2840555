#pragma once

#include <functional>
#include <string>

namespace zr {

// The lock an installation holds on a shared data set's folder while it reads and changes the
// share's marks (STATUS and SHARE_STATUS of its information file) and copies the data set. The
// marks alone are checked in one step and written in another: two installations starting at
// the same moment would both find the share free and both take it. The file system gives the
// lock (an open-file-description lock on a file in the share's folder, which NFS and SMB pass
// on to the server), so it holds between computers, and it goes with its holder however that
// ends. The information file keeps its fields as every program of the installation writes
// them; programs that do not know the lock still see the marks.
//
// One process holds each share's lock once: a ShareLock of a folder this process already
// holds shares the lock (a receive that takes its own steps in turn).
class ShareLock {
public:
    enum class State {
        Held,     // the lock is this process's
        NoFolder, // the folder is not there: nothing to lock, nothing to take
        Busy,     // another installation held it for longer than the wait allows
        Failed,   // the lock cannot be had here (a read-only share, no room); Failure() says why
    };

    // Takes the lock of the data set in folder, waiting while another installation holds it;
    // onWait runs once, when it has to wait. A stop request ends the wait with EStopRequested
    // (outside a ReleaseSection: a release that has begun waits to the end).
    ShareLock(const std::string& folder, const std::function<void()>& onWait);
    ~ShareLock();
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;

    State Result() const { return state_; }
    // The system's reason for Failed.
    const std::string& Failure() const { return failure_; }

    // The file in a share's folder that carries the lock; never a file of the data set.
    static constexpr const char* kFileName = ".zenomu-rendo-share.lock";

private:
    std::string key_;
    State state_ = State::Failed;
    std::string failure_;
};

} // namespace zr
