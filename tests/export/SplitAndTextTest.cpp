/*
 * Tests TMojiBunkatu and IsTrueText. With a comma delimiter the splitter follows comma-text rules,
 * where quotes group text and blanks outside quotes also separate. With any other delimiter, only
 * quotes group and blanks stay in the parts.
 */
#include "export/MojiBunkatu.h"
#include "export/TextHelpers.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Copies every part out by index, in order.
std::vector<std::string> Parts(const TMojiBunkatu& splitter) {
    std::vector<std::string> parts;
    for (int i = 0; i < splitter.Count(); ++i) {
        parts.push_back(splitter.Item(i));
    }
    return parts;
}

TEST(MojiBunkatu, SplitsByCommaTextOrPlainDelimiterRules) {
    struct Case {
        char delimiter;
        std::string text;
        std::vector<std::string> parts;
    };
    // An unclosed quote takes the rest of the text, and a doubled quote inside quotes gives a
    // single quote. With ';', blanks are kept, so " a " and a lone " " survive as parts.
    const Case cases[] = {
        {',', "a,b,c", {"a", "b", "c"}},
        {',', "", {""}},
        {',', "   ", {""}},
        {',', "a,,b", {"a", "", "b"}},
        {',', ",a", {"", "a"}},
        {',', "a,", {"a", ""}},
        // Blanks outside quotes separate parts too, and around parts they are dropped.
        {',', " a , b ", {"a", "b"}},
        {',', "東京 本社,大阪", {"東京", "本社", "大阪"}},
        {',', "\"東京 本社\",\"a,b\"", {"東京 本社", "a,b"}},
        {',', "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {',', "\"open", {"open"}},
        {';', "a b;c", {"a b", "c"}},
        {';', " a ;\"x;y\"; ", {" a ", "x;y", " "}},
        {';', "a;", {"a", ""}},
        {';', "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.delimiter) + " " + c.text);
        TMojiBunkatu splitter(c.delimiter);
        // The first split shows that Split replaces earlier parts rather than adding to them.
        splitter.Split("left over from an earlier split");
        splitter.Split(c.text);
        EXPECT_EQ(Parts(splitter), c.parts);
    }
}

TEST(MojiBunkatu, ItemOutsideThePartsIsEmpty) {
    TMojiBunkatu splitter;
    splitter.Split("a,b");
    // Any index outside 0 to Count()-1 gives empty text rather than failing.
    EXPECT_EQ(splitter.Item(-1), "");
    EXPECT_EQ(splitter.Item(splitter.Count()), "");
    EXPECT_EQ(splitter.Item(1), "b");
}

// Only the word true, in any letter case, counts. Blanks around it, digits and other words are
// false.
TEST(TextHelpers, IsTrueTextAcceptsTrueInAnyCaseOnly) {
    for (const char* text : {"TRUE", "true", "True"}) {
        EXPECT_TRUE(IsTrueText(text)) << text;
    }
    for (const char* text : {"", "1", "YES", " true", "TRUEX", "TRU"}) {
        EXPECT_FALSE(IsTrueText(text)) << text;
    }
}

} // namespace
} // namespace zr
