#include "export/Cp932XmlEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <mutex>
#include <stdexcept>

namespace zr {
namespace {

// libxml2 calls the conversion functions from whichever thread serializes or parses; an
// iconv descriptor is not to be shared between threads.
class ThreadConverter {
public:
    ThreadConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~ThreadConverter() {
        if (IsOpen()) {
            iconv_close(cd_);
        }
    }
    ThreadConverter(const ThreadConverter&) = delete;
    ThreadConverter& operator=(const ThreadConverter&) = delete;

    // The contract of libxml2's conversion callbacks: the number of bytes written, -1 when out
    // is too small for anything, -2 at a character that does not convert (inlen then counts
    // what was consumed before it, so the serializer can write a character reference),
    // -3 when the chunk ends inside a character.
    int Convert(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
        if (in == nullptr || !IsOpen()) {
            *outlen = 0;
            if (inlen != nullptr) {
                *inlen = 0;
            }
            return in == nullptr ? 0 : -2;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = static_cast<std::size_t>(*inlen);
        std::size_t outLeft = static_cast<std::size_t>(*outlen);
        const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        const int savedErrno = errno;
        *inlen -= static_cast<int>(inLeft);
        *outlen -= static_cast<int>(outLeft);
        if (result != static_cast<std::size_t>(-1)) {
            return *outlen;
        }
        switch (savedErrno) {
        case E2BIG:
            return -1;
        case EINVAL:
            return -3;
        default:
            return -2;
        }
    }

    bool IsOpen() const noexcept { return cd_ != reinterpret_cast<iconv_t>(-1); }

private:
    iconv_t cd_;
};

int Cp932ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
    thread_local ThreadConverter converter("UTF-8", "CP932");
    return converter.Convert(out, outlen, in, inlen);
}

int Utf8ToCp932(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
    thread_local ThreadConverter converter("CP932", "UTF-8");
    return converter.Convert(out, outlen, in, inlen);
}

// libxml2 prints what it finds wrong (bytes that are no CP932, a file cut off) straight to
// standard error, past the program's own message; its callers read the same from its return
// values and its last error, and say it once in their own words.
void Unprinted(void* /*context*/, const char* /*format*/, ...) {}

} // namespace

void RegisterCp932XmlEncoding() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!ThreadConverter("CP932", "UTF-8").IsOpen()) {
            throw std::runtime_error("iconv cannot convert to CP932");
        }
        // The parser's global tables are made here, once, before threads of the caller use
        // libxml2 side by side.
        xmlInitParser();
        // libxml2 keeps the handler (registered under the upper-case name) and looks it up
        // before its built-in and iconv encodings.
        xmlNewCharEncodingHandler(kShiftJisEncoding, Cp932ToUtf8, Utf8ToCp932);
        xmlSetGenericErrorFunc(nullptr, Unprinted);
        xmlThrDefSetGenericErrorFunc(nullptr, Unprinted);
    });
}

} // namespace zr
