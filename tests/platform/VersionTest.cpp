#include "platform/Version.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(Version, ReadsOneToThreeParts) {
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"9", 90000},
        {"9.0", 90000},
        {"9.0.0", 90000},
        {"8.99.99", 89999},
        {"9.1", 90100},
        {"9.1.2", 90102},
        {"09.01.02", 90102},
        {"0", 0},
        // Parts that are not numbers count as 0, as the accounting product reads them.
        {"", 0},
        {"1.2.3.4", 0},
        {"9.", 90000},
        {".9", 900},
        {"9..1", 90001},
        {"9.a", 90000},
        {"9.1b", 90000},
        // A part beyond two places would spill into its neighbour.
        {"100", std::nullopt},
        {"9.100", std::nullopt},
        {"-1", std::nullopt},
        // However far beyond: an int cannot hold these, which makes them no smaller.
        {"9.2147483648.0", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9.0.-2147483649", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VersionNumber(c.text), c.number);
    }
}

TEST(Version, ComparesInstalledWithRequired) {
    const struct {
        const char* installed;
        const char* required;
        bool ok;
    } cases[] = {
        {"9", "9.0.0", true},
        {"9.0.0", "9", true},
        {"9.0.1", "9.0.0", true},
        {"10.0", "9.99.99", true},
        {"8.99.99", "9.0.0", false},
        {"9.0.0", "9.0.1", false},
        {"", "9.0.0", false},
        {"9.0.0", "", true},
        {"abc", "1", false},
        {"9.a", "9.0.0", true},
        {"9.100", "9.0.0", false},
        {"0", "0", false}, // nothing installed never passes
        {"1.2.3.4", "1", false},
        {"9.100.0", "9.0.0", false},
        {"9.2147483648.0", "9.0.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " >= " + c.required);
        EXPECT_EQ(VersionAtLeast(c.installed, c.required), c.ok);
    }
}

} // namespace
} // namespace zr
