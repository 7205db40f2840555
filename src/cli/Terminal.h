#pragma once

#include <optional>
#include <string>

namespace zr::cli {

// Width of the terminal on standard output; $COLUMNS, else 80, when it is not a terminal.
int TerminalColumns();

// Reads a line from the terminal on standard input without showing what is typed; none when
// standard input is not a terminal or ends first. Throws EStopRequested when the command is
// interrupted while it waits.
std::optional<std::string> ReadHiddenLine(const std::string& prompt);

} // namespace zr::cli
