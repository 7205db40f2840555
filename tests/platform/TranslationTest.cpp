#include "platform/Translation.h"

#include "support/JapaneseTexts.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

// Places are filled in one pass, in whatever order the text has them; what is no place of an
// argument (an argument's own braces among it) stays as it is.
TEST(Translation, FillsEachPlaceOnceWithItsArgument) {
    const struct {
        const char* text;
        std::vector<std::string_view> arguments;
        const char* filled;
    } cases[] = {
        {"{1} of {2} written", {"3", "5"}, "3 of 5 written"},
        {"{2} の {1}", {"a", "b"}, "b の a"},
        {"file {1}: {2}", {"a{2}.xml", "read-only"}, "file a{2}.xml: read-only"},
        {"{0} {} {x} {3} {1", {"a", "b"}, "{0} {} {x} {3} {1"},
        {"{1}{1}", {"ab"}, "abab"},
        {"no places", {"a"}, "no places"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FillPlaces(c.text, c.arguments), c.filled) << c.text;
    }
}

// Without a language asked for, the program's texts are its English; asked for Japanese, as
// the wizard asks, they come from the catalogue the build made beside the program.
TEST(Translation, ReadsTheCatalogueInTheLanguageAskedFor) {
    EXPECT_STREQ(Tr("Usage"), "Usage");
    EXPECT_EQ(Tr("in use by operator {1}", {"12"}), "in use by operator 12");
    {
        const JapaneseTexts japanese;
        EXPECT_STREQ(Tr("Usage"), "使い方");
        EXPECT_EQ(Tr("in use by operator {1}", {"12"}), "担当者 12 が使用中");
        // A text the catalogue does not hold stays as written.
        EXPECT_STREQ(Tr("no such text"), "no such text");
    }
    EXPECT_STREQ(Tr("Usage"), "Usage");
}

} // namespace
} // namespace zr::test
