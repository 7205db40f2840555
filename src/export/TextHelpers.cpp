#include "export/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace zr {
namespace {

constexpr std::string_view kIdeographicSpace = "　";

} // namespace

std::string RemoveBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == ' ') {
            ++pos;
        } else if (text.substr(pos, kIdeographicSpace.size()) == kIdeographicSpace) {
            pos += kIdeographicSpace.size();
        } else {
            result += text[pos++];
        }
    }
    return result;
}

bool IsTrueText(std::string_view text) {
    constexpr std::string_view kTrue = "TRUE";
    return std::equal(text.begin(), text.end(), kTrue.begin(), kTrue.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace zr
