#pragma once

#include "platform/UiPort.h"

#include <string>

namespace zr {

// Shows text with each ","-separated piece on a line of its own, with an OK button.
void ShowMessageLines(const std::string& text, MessageIcon icon);

} // namespace zr
