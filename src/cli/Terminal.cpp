#include "cli/Terminal.h"

#include "platform/StopRequest.h"

#include <algorithm>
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
// Far more than the logon takes (16 characters of up to 4 bytes).
constexpr std::size_t kLineRoom = 1024;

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

std::string Printable(std::string_view text, bool keepLineBreaks) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F in UTF-8.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if ((c < 0x20 && !(keepLineBreaks && c == '\n')) || c == 0x7F || c1) {
            shown += '?';
            i += c1 ? 1 : 0;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::optional<SecretText> ReadHiddenLine(const std::string& prompt) {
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
    // The terminal hands over whole lines: poll says readable once Enter was pressed. The line
    // is read into room made beforehand, so no copy of it is left in memory given back.
    std::string text;
    text.reserve(kLineRoom);
    const struct Wipe {
        std::string& text;
        ~Wipe() { ClearSecret(text); }
    } wipe{text};
    char buffer[256];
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
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // An interrupt may have ended the terminal's input as well.
            stopIfAsked();
            return std::nullopt;
        }
        const std::size_t room = kLineRoom - text.size();
        text.append(buffer, std::min(static_cast<std::size_t>(got), room));
        ::explicit_bzero(buffer, sizeof buffer);
        if (const std::size_t end = text.find('\n'); end != std::string::npos) {
            text.resize(end);
            return SecretText(std::move(text));
        }
        if (text.size() == kLineRoom) {
            return SecretText(std::move(text)); // far too long: the logon says so
        }
    }
}

} // namespace zr::cli
