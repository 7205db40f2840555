#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace zr {

// The text with its ASCII letters in upper / lower case; every other byte (Japanese text in
// UTF-8) unchanged, as the file systems and databases of the installation compare names.
inline std::string AsciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
    });
    return text;
}

inline std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    return text;
}

} // namespace zr
