#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Characters that company names and the program's texts contain and that plain Shift_JIS
// converters lose.
TEST(Cp932, RoundTripsWindowsCharacters) {
    const struct {
        const char* utf8;
        std::string cp932;
    } cases[] = {
        {"abc-123 ~\\", "abc-123 ~\\"}, // ASCII unchanged, backslash and tilde included
        {"～", "\x81\x60"},
        {"①", "\x87\x40"},
        {"㈱", "\x87\x8A"},
        {"－", "\x81\x7C"},
        {"ⅰ", "\xFA\x40"}, // IBM extension
        {"＼", "\x81\x5F"},
        {"￥", "\x81\x8F"},
        {"￣", "\x81\x50"},
        {"ｱﾟ", "\xB1\xDF"}, // half-width katakana, one byte each
        {"株式会社ゼノム", "\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0\x83\x5B\x83\x6D\x83\x80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Cp932, DuplicateCodesEncodeToThePreferredOne) {
    // NEC and IBM extensions repeat characters; like Windows, encoding picks one code.
    const struct {
        std::string cp932;
        const char* utf8;
        std::string preferred;
    } cases[] = {
        {"\xED\x40", "纊", "\xFA\x5C"}, // NEC-selected IBM extension
        {"\x87\x9A", "∵", "\x81\xE6"},  // NEC row 13
        {"\xFA\x5B", "∵", "\x81\xE6"},  // IBM extension
        {"\xEE\xF9", "￢", "\x81\xCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.preferred);
    }
}

TEST(Cp932, EncodesLookAlikesToTheWindowsCodes) {
    // Text typed elsewhere often holds the JIS forms; Windows stores them as the same codes.
    EXPECT_EQ(Utf8ToCp932("\u301C"), "\x81\x60"); // wave dash
    EXPECT_EQ(Utf8ToCp932("\u2212"), "\x81\x7C"); // minus sign
    // The yen sign becomes the one-byte 0x5C, which reads back as a backslash.
    EXPECT_EQ(Utf8ToCp932("\u00A5"), "\\");
}

TEST(Cp932, RejectsBytesThatAreNoCp932) {
    const std::string cases[] = {
        "\x81",     // lead byte at the end
        "ab\x81",   // the same after text
        "\x81\x20", // lead byte with an invalid second byte
        "\x81\x7F", //
        "\x80",     // undefined single bytes
        "\xA0",     //
        "\xFD",     //
        "a\x80"
        "b", // never skipped silently
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_THROW(Cp932ToUtf8(bytes), EncodingError);
    }
}

TEST(Cp932, RejectsTextWithoutCp932Form) {
    const char* const cases[] = {
        "\xF0\x9F\x98\x80", // emoji
        "caf\u00E9",        // é
        "\u00A0",           // no-break space
        "\xC3",             // broken UTF-8
        "\xFF",             //
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Utf8ToCp932(text), EncodingError);
    }
}

TEST(Cp932, ErrorNamesThePlace) {
    try {
        Cp932ToUtf8("abc\x80");
        FAIL() << "no error";
    } catch (const EncodingError& error) {
        EXPECT_NE(std::string(error.what()).find("byte 3"), std::string::npos) << error.what();
    }
}

TEST(Cp932, ConvertsLongTexts) {
    // Half-width katakana triple in size, beyond the first output guess.
    const std::string cp932(10000, '\xB1');
    std::string utf8;
    for (int i = 0; i < 10000; ++i) {
        utf8 += "ｱ";
    }
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
    EXPECT_EQ(Utf8ToCp932(utf8), cp932);
}

} // namespace
} // namespace zr
