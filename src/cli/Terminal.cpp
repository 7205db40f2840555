#include "cli/Terminal.h"

#include "platform/StopRequest.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zr::cli {
namespace {

// How often a prompt that waits looks whether the command was interrupted: the termination
// signals go to their watcher, so the wait itself is never broken off.
constexpr int kStopLookMilliseconds = 100;

// Gives the terminal its settings back however the read ends.
class EchoOff {
public:
    EchoOff() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (active_) {
            termios hidden = saved_;
            hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            hidden.c_lflag |= ECHONL;
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        }
    }
    ~EchoOff() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

private:
    termios saved_{};
    bool active_;
};

} // namespace

int TerminalColumns() {
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        int value = 0;
        const char* end = columns + std::strlen(columns);
        if (std::from_chars(columns, end, value).ptr == end && value > 0) {
            return value;
        }
    }
    return 80;
}

std::optional<std::string> ReadHiddenLine(const std::string& prompt) {
    if (!isatty(STDIN_FILENO)) {
        return std::nullopt;
    }
    std::cerr << prompt << std::flush;
    const EchoOff echoOff;
    if (!echoOff.Active()) {
        return std::nullopt;
    }
    // The prompt's line ends before whatever the stop has to say.
    const auto stopIfAsked = [] {
        if (StopRequested()) {
            std::cerr << '\n';
            ThrowIfStopRequested();
        }
    };
    // The terminal hands over whole lines: poll says readable once Enter was pressed.
    std::string line;
    for (;;) {
        stopIfAsked();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, kStopLookMilliseconds);
        if (ready < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // An interrupt may have ended the terminal's input as well.
            stopIfAsked();
            return std::nullopt;
        }
        line.append(buffer, static_cast<std::size_t>(got));
        if (const std::size_t end = line.find('\n'); end != std::string::npos) {
            line.resize(end);
            return line;
        }
    }
}

} // namespace zr::cli
