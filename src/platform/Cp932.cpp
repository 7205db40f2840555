/*
 * Converts between CP932 and UTF-8 through iconv, with one conversion descriptor per direction in
 * each thread. Each public function hands its input to its thread-local Converter. The Converter
 * resets the shift state, converts into a buffer that grows as needed, and throws EncodingError
 * when the input cannot be converted; the message gives the byte offset and up to four bytes in
 * hex.
 */
#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace zr {
namespace {

// Two upper-case hex digits per byte, separated by spaces: the bytes 0x82 0xA0 give "82 A0".
std::string HexBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char c : bytes) {
        if (!hex.empty()) {
            hex += ' ';
        }
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

// One conversion descriptor per direction and thread: iconv_t carries shift state and must not
// be shared between threads, and opening one per call costs more than the conversion itself.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)), from_(from) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw EncodingError(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        std::string output;
        // The first size is only a guess; E2BIG below doubles the buffer, so the guess only
        // decides how often it grows.
        output.resize(input.size() * 2 + 16);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                const std::size_t used = output.size() - outLeft;
                // Resizing may move the buffer, so out is rebuilt from the count already written.
                output.resize(output.size() * 2);
                out = output.data() + used;
                outLeft = output.size() - used;
                continue;
            }
            // iconv stops at the start of the bad sequence. EINVAL means the input ends inside a
            // character; any other error is a sequence with no conversion.
            const std::size_t offset = input.size() - inLeft;
            throw EncodingError(std::string(errno == EINVAL ? "Incomplete " : "Unconvertible ") +
                                from_ + " text at byte " + std::to_string(offset) + " (" +
                                HexBytes(input.substr(offset, 4)) + ")");
        }
        output.resize(output.size() - outLeft);
        return output;
    }

private:
    iconv_t cd_;
    const char* from_;
};

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    // Built on the first call in each thread and closed when that thread ends; a failing
    // iconv_open throws from that first call.
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Convert(cp932);
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Convert(utf8);
}

} // namespace zr
