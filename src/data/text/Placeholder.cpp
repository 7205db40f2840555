/*
 * Replaces only the first occurrence: "%s of %s" with "A" gives "A of %s".
 */
#include "data/text/Placeholder.h"

namespace zr {

std::string ReplacePlaceholder(std::string_view pattern, std::string_view placeholder,
                               std::string_view value) {
    std::string result(pattern);
    // An empty placeholder is found at 0, so value is prepended.
    if (const auto at = result.find(placeholder); at != std::string::npos) {
        result.replace(at, placeholder.size(), value);
    }
    return result;
}

} // namespace zr
