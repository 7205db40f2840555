// Seeded random inputs for the readers of texts that people type or edit by hand: ini files,
// version texts, amounts, dates and CP932 bytes. Each test checks what must hold for every input,
// so a few thousand of them find the cases nobody thought of; the seeds keep every run alike.

#include "platform/Amount.h"
#include "platform/Cp932.h"
#include "platform/Date.h"
#include "platform/IniFile.h"
#include "platform/Version.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace zr {
namespace {

namespace fs = std::filesystem;

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool OneIn(int n) { return Between(1, n) == 1; }
    template <typename T> const T& Pick(const std::vector<T>& choices) {
        return choices[static_cast<std::size_t>(Between(0, static_cast<int>(choices.size()) - 1))];
    }
    // Pieces drawn from the list, joined.
    std::string Text(const std::vector<std::string>& pieces, int maxPieces) {
        std::string text;
        for (int n = Between(0, maxPieces); n > 0; --n) {
            text += Pick(pieces);
        }
        return text;
    }
    std::string Digits(int length) {
        std::string digits;
        for (int i = 0; i < length; ++i) {
            digits += static_cast<char>('0' + Between(0, 9));
        }
        return digits;
    }
    std::int64_t Int64() { return std::uniform_int_distribution<std::int64_t>()(engine_); }

private:
    std::mt19937 engine_;
};

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Everything a reader sees of an ini file: for each section in order, each key (the first of
// its spellings) with the value it reads as.
std::vector<std::string> Seen(const IniFile& ini) {
    std::vector<std::string> seen;
    for (const std::string& section : ini.ReadSections()) {
        // A section without keys is nothing to read.
        if (!ini.ReadSection(section).empty()) {
            seen.push_back("[" + section + "]");
        }
        std::vector<std::string> keys;
        for (const std::string& key : ini.ReadSection(section)) {
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const std::string& k) { return SameProfileName(k, key); })) {
                keys.push_back(key);
                seen.push_back(key + "=" + ini.ReadString(section, key));
            }
        }
    }
    return seen;
}

// What people put into values, including what ends a line or opens a section.
const std::vector<std::string> kValuePieces = {
    "a",    "Z",  "0",  "9", " ", "\t",       "=", ";",  "[", "]",      "\r",      "\n",
    "\r\n", "\"", "\\", "/", ".", "株式会社", "①", "～", "ｱ", "ゼノム", "C:\\data"};

TEST(RandomIniValues, ReadBackAsWrittenAndNeverAddLinesOfTheirOwn) {
    test::TestFolder folder;
    const fs::path file = folder.Path() / "random.ini";
    Random random(11);
    int refused = 0;
    for (int round = 0; round < 40; ++round) {
        IniFile ini(file);
        std::map<std::pair<std::string, std::string>, std::string> written;
        for (int i = 0; i < 100; ++i) {
            const std::string section = "Section" + std::to_string(random.Between(1, 3));
            const std::string key = "Key" + std::to_string(i);
            const std::string value = random.Text(kValuePieces, 8);
            if (value.find_first_of("\r\n") != std::string::npos) {
                EXPECT_THROW(ini.WriteString(section, key, value), std::invalid_argument) << value;
                EXPECT_FALSE(ini.KeyExists(section, key));
                ++refused;
                continue;
            }
            ini.WriteString(section, key, value);
            written[{section, key}] = value;
        }
        ini.UpdateFile();

        const IniFile reread(file);
        std::size_t keys = 0;
        for (const std::string& section : reread.ReadSections()) {
            for (const std::string& key : reread.ReadSection(section)) {
                ++keys;
                const auto found = written.find({section, key});
                ASSERT_NE(found, written.end())
                    << "[" << section << "] " << key << " was never written";
                // Blanks around a value are not part of it, as the profile functions read it.
                EXPECT_EQ(reread.ReadString(section, key), Trimmed(found->second));
            }
        }
        EXPECT_EQ(keys, written.size());
        fs::remove(file);
    }
    EXPECT_GT(refused, 100); // the refusal was tried, not only the ordinary values
}

// What hand-edited ini files hold, good lines and broken ones, as bytes on disk.
const std::vector<std::string> kLinePieces = {"[S]",
                                              "[ s ]",
                                              "[Other]",
                                              "[",
                                              "]",
                                              "[]",
                                              "K=",
                                              "k=v",
                                              " KEY = value ",
                                              "=",
                                              "==",
                                              ";",
                                              "; c",
                                              "a",
                                              " ",
                                              "\t",
                                              "\r",
                                              "\n",
                                              "\r\n",
                                              Utf8ToCp932("会社=株式会社ゼノム①"),
                                              Utf8ToCp932("[会社]"),
                                              "\x81",
                                              "\x82\xA0"};

TEST(RandomIniFiles, WrittenBackReadTheSame) {
    test::TestFolder folder;
    Random random(12);
    int read = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string bytes = random.Text(kLinePieces, 24);
        // A file of its own each: cutting one file short again and again waits for the disk.
        const fs::path file = folder.Path() / ("edited" + std::to_string(i) + ".ini");
        const fs::path copy = folder.Path() / ("copy" + std::to_string(i) + ".ini");
        test::WriteBytes(file, bytes);
        std::optional<IniFile> ini;
        try {
            ini.emplace(file);
        } catch (const EncodingError&) {
            continue; // bytes that are no CP932 are refused, never guessed at
        }
        ++read;
        const std::vector<std::string> seen = Seen(*ini);
        // Rewriting every file would make this test slow, not stronger.
        if (i % 50 != 0) {
            continue;
        }
        IniFile rewritten(copy);
        for (const std::string& section : ini->ReadSections()) {
            for (const std::string& key : ini->ReadSection(section)) {
                ASSERT_NO_THROW(rewritten.WriteString(section, key, ini->ReadString(section, key)))
                    << bytes;
            }
        }
        rewritten.UpdateFile();
        EXPECT_EQ(Seen(IniFile(copy)), seen) << bytes;
    }
    EXPECT_GT(read, 500);
}

// The number a version part stands for when it is all digits: nullopt beyond 99, however long.
std::optional<int> PartValue(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (significant.size() > 2) {
        return std::nullopt;
    }
    return std::stoi(significant);
}

TEST(RandomVersions, APartBeyondTwoPlacesIsRefusedHoweverLarge) {
    Random random(13);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        std::optional<int> expected = 0;
        const int parts = random.Between(1, 3);
        for (int p = 0; p < parts; ++p) {
            const std::string digits =
                random.Digits(random.OneIn(3) ? random.Between(3, 25) : random.Between(1, 2));
            text += (p > 0 ? "." : "") + digits;
            // A part with a letter in it is no number and counts as 0.
            if (random.OneIn(8)) {
                text += "b";
                continue;
            }
            const std::optional<int> value = PartValue(digits);
            if (!value) {
                expected = std::nullopt;
            } else if (expected) {
                *expected += *value * (p == 0 ? 10000 : p == 1 ? 100 : 1);
            }
        }
        ASSERT_EQ(VersionNumber(text), expected) << text;
        EXPECT_EQ(VersionAtLeast(text, "9.0.0"), expected && *expected >= 90000) << text;
    }
}

TEST(RandomAmounts, TextsOfEveryFormReadBackExactly) {
    Random random(14);
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t raw = random.OneIn(2) ? random.Int64() : random.Int64() % 100000000000;
        const Amount amount = Amount::FromRaw(raw);
        const std::string text = amount.ToText();
        ASSERT_EQ(Amount::ParseOrZero(text), amount) << text;

        // The same figure as people write it: thousands separated, a yen sign, blanks around.
        const bool negative = text.starts_with('-');
        const std::string unsigned_ = negative ? text.substr(1) : text;
        const auto point = std::min(unsigned_.find('.'), unsigned_.size());
        std::string grouped = unsigned_.substr(point);
        for (std::size_t end = point; end > 0; end = end > 3 ? end - 3 : 0) {
            const std::size_t begin = end > 3 ? end - 3 : 0;
            grouped = unsigned_.substr(begin, end - begin) + (end == point ? "" : ",") + grouped;
        }
        const std::string written =
            " " + std::string(negative ? "-" : "") + (random.OneIn(2) ? "\\" : "") + grouped + "\t";
        EXPECT_EQ(Amount::ParseOrZero(written), amount) << written;
    }
}

TEST(RandomAmounts, TextWithAnythingButAFigureReadsAsZero) {
    Random random(15);
    const std::vector<std::string> pieces = {"1",  "0", "9", ",", ".",  "-", "+",
                                             "\\", " ", "e", "x", "１", "¥", "\t"};
    for (int i = 0; i < 5000; ++i) {
        std::string text = random.Text(pieces, 12);
        text.insert(static_cast<std::size_t>(random.Between(0, static_cast<int>(text.size()))),
                    random.OneIn(2) ? "e" : "x");
        EXPECT_TRUE(Amount::ParseOrZero(text).IsZero()) << text;
    }
}

TEST(RandomDates, ExactlyTheDaysOfTheCalendarAreRead) {
    Random random(16);
    for (int i = 0; i < 5000; ++i) {
        const int year = random.Between(1, 9999);
        const int month = random.Between(0, 13);
        const int day = random.Between(0, 32);
        const bool exists =
            std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month),
                                        std::chrono::day(day))
                .ok();
        char slashed[32];
        std::snprintf(slashed, sizeof slashed, random.OneIn(2) ? "%04d/%02d/%02d" : "%04d/%d/%d",
                      year, month, day);
        char compact[32];
        std::snprintf(compact, sizeof compact, "%04d%02d%02d", year, month, day);
        const std::optional<Date> fromSlashed = Date::ParseSlashed(slashed);
        const std::optional<Date> fromCompact = Date::ParseCompact(compact);
        ASSERT_EQ(fromSlashed.has_value(), exists) << slashed;
        ASSERT_EQ(fromCompact.has_value(), exists) << compact;
        if (exists) {
            EXPECT_EQ(*fromSlashed, *fromCompact);
            EXPECT_EQ(fromSlashed->Year(), year);
            EXPECT_EQ(fromSlashed->Month(), month);
            EXPECT_EQ(fromSlashed->Day(), day);
            EXPECT_EQ(Date::ParseSlashed(fromSlashed->FormatSlashed()), fromSlashed);
        }
    }
}

TEST(RandomCp932, WhatIsReadIsWrittenBackToTheSameText) {
    Random random(17);
    for (int i = 0; i < 5000; ++i) {
        std::string bytes;
        for (int n = random.Between(0, 40); n > 0; --n) {
            // Mostly plausible: ASCII, half-width katakana, double-byte pairs with lead bytes of
            // every range (NEC and IBM extensions included); now and then any byte at all.
            switch (random.Between(0, 4)) {
            case 0:
                bytes += static_cast<char>(random.Between(0x20, 0x7E));
                break;
            case 1:
                bytes += static_cast<char>(random.Between(0xA1, 0xDF));
                break;
            case 2:
            case 3:
                bytes += static_cast<char>(random.OneIn(2) ? random.Between(0x81, 0x9F)
                                                           : random.Between(0xE0, 0xFC));
                bytes += static_cast<char>(random.Between(0x40, 0xFC));
                break;
            default:
                bytes += static_cast<char>(random.Between(0, 255));
                break;
            }
        }
        std::string text;
        try {
            text = Cp932ToUtf8(bytes);
        } catch (const EncodingError&) {
            continue;
        }
        std::string back;
        ASSERT_NO_THROW(back = Utf8ToCp932(text)) << text;
        // Duplicate codes come back as the preferred one, which reads as the same text.
        EXPECT_EQ(Cp932ToUtf8(back), text);
        EXPECT_LE(back.size(), bytes.size());
    }
}

} // namespace
} // namespace zr
