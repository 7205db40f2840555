#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zr {

// Windows code page 932, the "Shift_JIS" of the accounting installation and the filing
// application. glibc's SHIFT_JIS lacks characters such as ～ ① ㈱, so iconv "CP932" is used.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both throw EncodingError on input that does not convert, never dropping bytes silently.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

} // namespace zr
