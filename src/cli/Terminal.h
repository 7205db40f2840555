#pragma once

#include "platform/Secret.h"

#include <optional>
#include <string>
#include <string_view>

namespace zr::cli {

// Width of the terminal on standard output; $COLUMNS, else 80, when it is not a terminal.
int TerminalColumns();

// A text from the data (a company's name, a folder) as it may go to a terminal: its control
// characters (C0 with the tab, DEL, C1) become "?", so that nothing in it can move the cursor,
// clear the screen, hide what follows or break a tab-separated line. keepLineBreaks keeps
// "\n" for a message of several lines.
std::string Printable(std::string_view text, bool keepLineBreaks = false);

// Reads a line from the terminal on standard input without showing what is typed (a password:
// no copy of it is left behind); none when standard input is not a terminal or ends first.
// Throws EStopRequested when the command is interrupted while it waits.
std::optional<SecretText> ReadHiddenLine(const std::string& prompt);

} // namespace zr::cli
