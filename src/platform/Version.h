#pragma once

#include <optional>
#include <string_view>

namespace zr {

// A version text of up to three numbers separated by full stops, read as the integer
// "%.2d%.2d%.2d" ("9" and "9.0.0" are both 90000). A part that is not a number counts as 0;
// empty text and text of more than three parts give 0. A number outside 0..99, however large,
// cannot be written in two places and gives nullopt.
std::optional<int> VersionNumber(std::string_view text);

// True when both texts are readable, installed is above 0 and not below required.
bool VersionAtLeast(std::string_view installed, std::string_view required);

} // namespace zr
