/*
 * Converts text between the program's UTF-8 and the server's CP932, passing pure ASCII through
 * unchanged when decoding.
 */
#include "fb/Text.h"

#include "fb/Error.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace zr::fb {

std::string DecodeServerText(std::string_view raw) {
    // ASCII is identical in both encodings, so no conversion is needed; bytes that are not valid
    // CP932 come back raw.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return (c & 0x80) == 0; })) {
        return std::string(raw);
    }
    try {
        return Cp932ToUtf8(raw);
    } catch (const EncodingError&) {
        return std::string(raw);
    }
}

std::string EncodeForServer(std::string_view utf8) {
    try {
        return Utf8ToCp932(utf8);
    } catch (const EncodingError& error) {
        throw Error(std::string("Text that has no Shift_JIS form: ") + error.what());
    }
}

} // namespace zr::fb
