/*
 * Checks Amount as a signed 64-bit count of ten-thousandths, where raw 5000 is 0.5. The tests
 * cover rounding to yen, three text forms, parsing of currency texts, rejection of unreadable
 * text, and the round trip from text back to the same raw value.
 */
#include "platform/Amount.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// hash is empty for a zero yen amount, while zeroPattern shows it as "0".
struct FormatCase {
    std::int64_t raw;
    std::int64_t yen;
    const char* hash;
    const char* zeroPattern;
    const char* text;
};

// Only the exact half rounds away from zero: 25000 is 2.5 and becomes 3, 14999 is 1.4999 and stays
// 1, and -12345678 is -1234.5678 and becomes -1235.
TEST(AmountFormat, RoundsHalvesAwayFromZero) {
    const FormatCase cases[] = {
        {0, 0, "", "0", "0"},
        {5000, 1, "1", "1", "0.5"},
        {-5000, -1, "-1", "-1", "-0.5"},
        {4999, 0, "", "0", "0.4999"},
        {-4999, 0, "", "0", "-0.4999"},
        {14999, 1, "1", "1", "1.4999"},
        {25000, 3, "3", "3", "2.5"},
        {-25000, -3, "-3", "-3", "-2.5"},
        {12500000000, 1250000, "1250000", "1250000", "1250000"},
        {-12345678, -1235, "-1235", "-1235", "-1234.5678"},
        {10, 0, "", "0", "0.001"},
        {-1200, 0, "", "0", "-0.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const Amount amount = Amount::FromRaw(c.raw);
        EXPECT_EQ(amount.RoundedYen(), c.yen);
        EXPECT_EQ(amount.FormatHash(), c.hash);
        EXPECT_EQ(amount.Format0(), c.zeroPattern);
        EXPECT_EQ(amount.ToText(), c.text);
    }
}

// INT64_MIN has no positive counterpart in 64 bits, so its text has to be produced without
// negating it.
TEST(AmountFormat, ToTextCoversTheWholeRange) {
    EXPECT_EQ(Amount::FromRaw(INT64_MIN).ToText(), "-922337203685477.5808");
    EXPECT_EQ(Amount::FromRaw(INT64_MAX).ToText(), "922337203685477.5807");
}

// For example, "\\1,000" is 1000 yen, which is 1000 × 10000 = 10000000 raw.
TEST(AmountParse, ReadsCurrencyTexts) {
    const struct {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"1250000", 12500000000},
        {"-3.5", -35000},
        {"+3.5", 35000},
        {"1,250,000", 12500000000},
        {"\\1,000", 10000000},
        {"\u00A51,000", 10000000},
        {"-\\1,000", -10000000},
        {"\\-1,000", -10000000},
        {"  42\t", 420000},
        {"0.1234", 1234},
        {".5", 5000},
        {"7.", 70000},
        {"0.12345", 1235},   // fifth decimal rounds half away from zero
        {"-0.12345", -1235}, // on both sides
        {"0.12344", 1234},
        {"0.99995", 10000},
        {"-0", 0},
        {"922337203685477.5807", INT64_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Amount::ParseOrZero(c.text).Raw(), c.raw);
    }
}

// The last two texts do not fit: 9223372036854775807 yen times 10000 exceeds INT64_MAX, and
// "…5808" is one past it.
TEST(AmountParse, UnreadableTextIsZero) {
    const char* const cases[] = {
        "",
        " ",
        "abc",
        "12abc",
        "1 000",
        "1.2.3",
        "--1",
        "-+1",
        "\\\\1",
        "\\",
        "-",
        ".",
        ",100",
        "100,",
        "1,,000",
        "1e3",
        "1.2,3",
        "１２",
        "\\1\\",
        "1-",
        "\\-\\1",
        "-\\-1",
        "9223372036854775807",
        "922337203685477.5808",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // IsZero cannot tell unreadable text from "0", which is the contract of ParseOrZero.
        EXPECT_TRUE(Amount::ParseOrZero(text).IsZero());
    }
}

TEST(AmountParse, TextRoundTrips) {
    // Values include ones with four decimals and ones without decimals.
    for (const std::int64_t raw : {0LL, 1LL, -1LL, 35000LL, -12345678LL, 12500000000LL}) {
        const Amount amount = Amount::FromRaw(raw);
        EXPECT_EQ(Amount::ParseOrZero(amount.ToText()), amount) << amount.ToText();
    }
}

} // namespace
} // namespace zr
