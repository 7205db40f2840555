#pragma once

#include <string>
#include <string_view>

namespace zr {

// pattern with its first placeholder (such as "%s" or "%d") replaced by value; the pattern
// unchanged when it has none. Patterns read from files go through here rather than printf.
std::string ReplacePlaceholder(std::string_view pattern, std::string_view placeholder,
                               std::string_view value);

} // namespace zr
