/*
 * Splits text with getline: "a\n\nb\n" gives "a", "" and "b", keeping carriage returns.
 */
#include "support/TextLines.h"

#include <sstream>

namespace zr::test {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace zr::test
