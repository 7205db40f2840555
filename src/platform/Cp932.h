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
// Bytes 0x5C and 0x7E are the ASCII backslash and tilde both ways; the yen sign U+00A5 and the
// overline U+203E encode to them too (one way). The full-width ＼ ￥ ￣ are 0x815F 0x818F
// 0x8150. Characters that NEC and IBM extensions both hold encode to the code Windows prefers
// (∵ to 0x81E6, 纊 to 0xFA5C), so decoding and encoding again may change such bytes.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

} // namespace zr
