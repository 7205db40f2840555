#pragma once

#include <optional>
#include <string_view>

namespace zr {

// A version text of one to three numbers separated by full stops read as the integer
// "%.2d%.2d%.2d" ("9" and "9.0.0" are both 90000). Empty text, four parts or a part that is
// not a number give nullopt.
std::optional<int> VersionNumber(std::string_view text);

// True when both texts are readable, installed is above 0 and not below required.
bool VersionAtLeast(std::string_view installed, std::string_view required);

} // namespace zr
