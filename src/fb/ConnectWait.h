#pragma once

#include <functional>

namespace zr::fb {

// Seconds an attach to a database server waits for the server to answer. The client library's
// own default is three minutes, long enough to take a server that accepts the connection and
// never answers for a frozen program.
inline constexpr int kDefaultConnectTimeout = 15;
// For every attach made afterwards in this process; a value below 1 means the default.
void SetConnectTimeout(int seconds);
int ConnectTimeout();

// What the thread attaching to a server does while it waits for the answer. Without one it
// simply waits (at most ConnectTimeout()); with one, whileWaiting is called about every 50 ms
// on the waiting thread (a window keeps painting and takes its clicks), and GiveUp() from it
// ends the wait at once. A stop request (platform/StopRequest.h) ends the wait too, even
// while releasing: a stopping program does not wait for a server that may never answer. Either way
// the attach fails with codes::kCancelled and whatever the server answers later is let go.
// Installed for the calling thread for the object's lifetime.
class ConnectWait {
public:
    explicit ConnectWait(std::function<void()> whileWaiting);
    ~ConnectWait();
    ConnectWait(const ConnectWait&) = delete;
    ConnectWait& operator=(const ConnectWait&) = delete;

    // Ends the wait of the attach under way on this thread (from whileWaiting).
    static void GiveUp();

    // The installed wait of the calling thread, or nullptr.
    static ConnectWait* Current();
    void WhileWaiting() const;
    bool GivenUp() const { return givenUp_; }

private:
    std::function<void()> whileWaiting_;
    ConnectWait* previous_;
    bool givenUp_ = false;
};

} // namespace zr::fb
