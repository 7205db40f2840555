#pragma once

#include <string>
#include <vector>

namespace zr::test {

// The lines of a program's output or a rendered text, without their line breaks.
std::vector<std::string> LinesOf(const std::string& text);

} // namespace zr::test
