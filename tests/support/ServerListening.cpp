/*
 * Probes the loopback Firebird port with a single TCP connect, closing the socket straight away.
 */
#include "support/ServerListening.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zr::test {

bool ServerListening() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // If no socket can be made, this counts as no server.
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listening =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listening;
}

} // namespace zr::test
