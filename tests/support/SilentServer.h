#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace zr::test {

// A server on the loopback address that accepts every connection and never answers: what a
// database server looks like to a client when it hangs, or when something else holds its port.
class SilentServer {
public:
    SilentServer(); // listens on a free port of 127.0.0.1
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    // The server's name in the database client's host/port form: "127.0.0.1/PORT".
    std::string HostAndPort() const;
    int Accepted() const { return accepted_.load(); }

private:
    void Accept();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::vector<int> connections_;
    std::thread acceptor_;
};

} // namespace zr::test
