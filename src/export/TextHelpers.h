#pragma once

#include <string>
#include <string_view>

namespace zr {

// text without half-width spaces and ideographic spaces ("　").
std::string RemoveBlanks(std::string_view text);

// True when text reads "TRUE" in any letter case, as settings store booleans.
bool IsTrueText(std::string_view text);

} // namespace zr
