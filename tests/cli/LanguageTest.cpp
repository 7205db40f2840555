// One language per run, chosen by the locale as the system's other programs choose it, and the
// tables aligned as a terminal shows them.
#include "CliFixture.h"
#include "support/TextLines.h"

#include <regex>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// What is no text of the program in either language: paths, file names, option and variable
// names, the commands' and the programs' names, the words --tax takes, and names of products.
const std::regex kNames(
    R"((^|\s)[~/][!-~]*|\S+\.xml|\S+\.html|--?[A-Za-z][\w-]*|\$[A-Z_]+|\b(zenomu-rendo-cli|)"
    R"(zenomu-rendo|Firebird|SERVER|JSON|included|excluded|sample|create|export|list|show|)"
    R"(compare|report)\b)");

// The demo installation's company names, and the system's own texts a shared data set's run
// shows, which stay as they are in every language.
const std::vector<std::string> kDataAndSystemTexts = {
    "株式会社ゼノム製作所", "医療法人社団ゼノム会",  "ゼノム商事株式会社",
    "善野　太郎",           "株式会社ゼノム旧版",    "株式会社ゼノム共有",
    "ゼノムグループ",       "共有データから受信中…", "共有データへ送信中…"};

std::string WithoutNames(const std::string& text) {
    std::string rest = std::regex_replace(text, kNames, " ");
    for (const std::string& fixed : kDataAndSystemTexts) {
        for (std::size_t at; (at = rest.find(fixed)) != std::string::npos;) {
            rest.erase(at, fixed.size());
        }
    }
    return rest;
}

bool HasLatinLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool HasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The code points of a UTF-8 text.
std::u32string CodePoints(const std::string& text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text.at(i + k)) & 0x3F);
        }
        points.push_back(c);
        i += length;
    }
    return points;
}

// Columns a line takes on a terminal, by East Asian Width from a table of the characters the
// tables here use (all of them wide, W or F), not by the program's own rule: a character
// beyond ASCII the table does not know fails the test.
int Columns(const std::string& line) {
    static const std::u32string wide = CodePoints(
        "株式会社ゼノム製作所医療法人社団会商事善野　太郎旧版共有グループ"
        "データ名年度結果ファイル資産合計当期純利益作成対象外番号コード状態正常"
        "ゼノム製作所（製造業）医療法人期中開始個人データ版名称共有サーバー合算会計期間バー"
        "ジョンフォルダー～");
    int columns = 0;
    for (const char32_t c : CodePoints(line)) {
        if (c < 0x80) {
            ++columns;
        } else if (wide.find(c) != std::u32string::npos) {
            columns += 2;
        } else {
            ADD_FAILURE() << "no width known for U+" << std::hex << static_cast<int>(c);
            ++columns;
        }
    }
    return columns;
}

struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool japanese;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageTest : public CliTest, public ::testing::WithParamInterface<LanguageCase> {};

// The help of the program, of export and of compare in the language the locale chooses: Japanese
// only (names aside), or English only.
TEST_P(LanguageTest, HelpSpeaksTheLocalesLanguageOnly) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"},
                                                  {"export", "--help"},
                                                  {"compare", "--help"},
                                                  {"sample", "create", "--help"}}) {
        SCOPED_TRACE(words.front());
        const CliRun run = Run(words, GetParam().env);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string rest = WithoutNames(run.out);
        if (GetParam().japanese) {
            EXPECT_FALSE(HasLatinLetter(rest)) << rest;
            EXPECT_NE(run.out.find("使い方"), std::string::npos) << run.out;
        } else {
            EXPECT_FALSE(HasNonAscii(rest)) << rest;
            EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
        }
    }
    // A command line it does not take is said in the same language; CLI11's own words, which
    // name what is wrong, are the detail.
    const CliRun wrong = Run({"export", "--from", "20"}, GetParam().env);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err.find("コマンドライン") != std::string::npos, GetParam().japanese)
        << wrong.err;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageTest,
    ::testing::Values(
        LanguageCase{"LANG_ja", {{"LANG", "ja_JP.UTF-8"}}, true},
        LanguageCase{"LC_ALL_ja", {{"LC_ALL", "ja_JP.UTF-8"}}, true},
        LanguageCase{"LC_MESSAGES_ja", {{"LC_MESSAGES", "ja_JP.UTF-8"}}, true},
        // gettext reads LANGUAGE before the locale's own language, except under "C".
        LanguageCase{"LANGUAGE_ja", {{"LANGUAGE", "ja"}}, true},
        LanguageCase{"LANG_C_UTF8", {{"LANG", "C.UTF-8"}}, false},
        LanguageCase{"LANG_C_with_LANGUAGE_ja", {{"LANG", "C"}, {"LANGUAGE", "ja"}}, false},
        LanguageCase{
            "LC_ALL_C_over_LANG_ja", {{"LC_ALL", "C.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

using BatchLanguageTest = CliTest;

// export --all in either language: its progress, its table and its count in that language
// only, and every row of the table as wide as the heading on a terminal.
TEST_F(BatchLanguageTest, TheBatchSpeaksOneLanguageInColumnsThatLineUp) {
    const struct {
        const char* lang;
        bool japanese;
        const char* heading;
    } cases[] = {{"ja_JP.UTF-8", true, "データ"}, {"C.UTF-8", false, "Data set"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const CliRun run = Export({"--all", "--out-dir", Out(c.lang).string(), "--operator", "11"},
                                  {{"ZENOMU_PASSWORD", "demo"}, {"LANG", c.lang}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string* output : {&run.out, &run.err}) {
            const std::string rest = WithoutNames(*output);
            EXPECT_EQ(c.japanese ? HasLatinLetter(rest) : HasNonAscii(rest), false) << rest;
        }
        const std::vector<std::string> lines = LinesOf(run.out);
        ASSERT_GE(lines.size(), 9u) << run.out;
        EXPECT_TRUE(lines.front().starts_with(c.heading)) << lines.front();
        int rows = 0;
        for (const std::string& line : lines) {
            // The heading and the rows; a reason stands indented below its row, the count last.
            if (line.starts_with("    ") || &line == &lines.back()) {
                continue;
            }
            ++rows;
            EXPECT_EQ(Columns(line), Columns(lines.front())) << line;
        }
        EXPECT_EQ(rows, 8) << run.out;
    }
}

// The data list's columns start where their headings start, whatever the names before them.
TEST_F(BatchLanguageTest, TheDataListLinesUpItsColumns) {
    for (const char* lang : {"ja_JP.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(lang);
        const CliRun run = Run({"list", "--all"}, {{"LANG", lang}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = LinesOf(run.out);
        ASSERT_EQ(lines.size(), 8u) << run.out;
        const std::string heading = std::string(lang).starts_with("ja") ? "フォルダー" : "Folder";
        const std::size_t at = lines.front().find(heading);
        ASSERT_NE(at, std::string::npos) << lines.front();
        const int folderColumn = Columns(lines.front().substr(0, at));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::size_t folder = lines[i].find(AppData().string());
            ASSERT_NE(folder, std::string::npos) << lines[i];
            EXPECT_EQ(Columns(lines[i].substr(0, folder)), folderColumn) << lines[i];
        }
    }
}

// A file the system cannot give: the program says so in its own words with the path, and the
// system's reason comes in the user's language, whole (no character turned into "?"), with no
// wording of the C++ library.
TEST_F(BatchLanguageTest, TheSystemsReasonForAFileComesInTheUsersLanguage) {
    WriteBytes(Out("plain.txt"), "not a folder\n");
    const struct {
        fs::path file;
        const char* japaneseReason;
        const char* englishReason;
    } failures[] = {
        {Out("missing.xml"), "そのようなファイルやディレクトリはありません",
         "No such file or directory"},
        {Out("plain.txt") / "0001.xml", "ディレクトリではありません", "Not a directory"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.file);
        const CliRun japanese = Run({"show", failure.file.string()}, {{"LANG", "ja_JP.UTF-8"}});
        EXPECT_NE(japanese.exitCode, 0);
        EXPECT_NE(japanese.err.find(failure.japaneseReason), std::string::npos) << japanese.err;
        EXPECT_NE(japanese.err.find(failure.file.string()), std::string::npos) << japanese.err;
        EXPECT_EQ(japanese.err.find('?'), std::string::npos) << japanese.err;
        EXPECT_FALSE(HasLatinLetter(WithoutNames(japanese.err))) << japanese.err;

        const CliRun english = Run({"show", failure.file.string()}, {{"LANG", "C.UTF-8"}});
        EXPECT_NE(english.err.find(failure.englishReason), std::string::npos) << english.err;
        EXPECT_EQ(english.err.find("filesystem error"), std::string::npos) << english.err;
        EXPECT_FALSE(HasNonAscii(WithoutNames(english.err))) << english.err;
    }
}

} // namespace
} // namespace zr::test
