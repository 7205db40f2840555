/*
 * Listens on a kernel-chosen loopback port, and a background thread accepts connections and keeps
 * them open without ever reading or writing.
 */
#include "support/SilentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace zr::test {

SilentServer::SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so bind picks a free one, which getsockname then reads back.
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the silent server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts only after the port is known.
    acceptor_ = std::thread(&SilentServer::Accept, this);
}

SilentServer::~SilentServer() {
    stopping_ = true;
    acceptor_.join();
    // After the join, no other thread touches connections_, so they are closed here, at
    // destruction only.
    for (int connection : connections_) {
        ::close(connection);
    }
    ::close(listener_);
}

std::string SilentServer::HostAndPort() const {
    return "127.0.0.1/" + std::to_string(port_);
}

void SilentServer::Accept() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long the loop takes to see stopping_, and so how long the
        // destructor's join waits.
        if (::poll(&ready, 1, 20) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            connections_.push_back(connection);
            ++accepted_;
        }
    }
}

} // namespace zr::test
