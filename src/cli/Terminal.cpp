#include "cli/Terminal.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zr::cli {
namespace {

// The terminal as it was before a hidden line is read, so an interrupt can give the echo back.
termios savedTerminal{};

void RestoreTerminalAndStop(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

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
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
        return std::nullopt;
    }
    termios hidden = savedTerminal;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    hidden.c_lflag |= ECHONL;
    std::cerr << prompt << std::flush;
    const auto previousInterrupt = std::signal(SIGINT, RestoreTerminalAndStop);
    const auto previousTerminate = std::signal(SIGTERM, RestoreTerminalAndStop);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(SIGINT, previousInterrupt);
    std::signal(SIGTERM, previousTerminate);
    if (!read) {
        return std::nullopt;
    }
    return line;
}

} // namespace zr::cli
