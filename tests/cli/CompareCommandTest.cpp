#include "CliFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kCompared = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

using CompareCommand = CliTest;

const std::map<std::string, std::string> kPassword = {{"ZENOMU_PASSWORD", "demo"}};

// The lines of every statement of a comparison's JSON.
std::vector<json> LinesOf(const json& comparison) {
    std::vector<json> lines;
    for (const json& statement : comparison.at("statements")) {
        for (const json& line : statement.at("lines")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Every file of the installation but its databases, with its bytes: what a run may not write.
std::map<fs::path, std::string> SettingsFiles(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && extension != ".fdb" && extension != ".FDB") {
            files.emplace(entry.path(), ReadBytes(entry.path()));
        }
    }
    return files;
}

// The data set's statements beside its previous year for scripts: both years, the change of
// each line, the flagged lines listed first, this year as the export writes it, and the same
// shape as two files set side by side.
TEST_F(CompareCommand, SetsADataSetBesideItsPreviousYearForScripts) {
    const CliRun run = Run(
        {"compare", "--data", DataSet("0001").string(), "--operator", "11", "--json"}, kPassword);
    ASSERT_EQ(run.exitCode, kCompared) << run.err;
    const json comparison = json::parse(run.out);
    std::vector<std::string> titles;
    for (const json& statement : comparison.at("statements")) {
        titles.push_back(statement.at("title"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"貸借対照表", "損益計算書", "製造原価報告書"}));
    EXPECT_NE(comparison.at("current_year"), comparison.at("previous_year"));

    std::size_t flagged = 0;
    for (const json& line : LinesOf(comparison)) {
        if (!line.at("current").is_null() && !line.at("previous").is_null()) {
            EXPECT_EQ(line.at("change").get<long long>(),
                      line.at("current").get<long long>() - line.at("previous").get<long long>())
                << line.dump();
        }
        flagged += line.at("flagged").get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(comparison.at("flagged").size(), flagged);
    EXPECT_GT(flagged, 0u) << "the sample's year has moves worth a question";
    // A year's depreciation adds to its accumulated depreciation, which the file writes
    // negative: the balance grew, and the JSON says so as the terminal does.
    std::size_t depreciation = 0;
    for (const json& line : comparison.at("statements").at(0).at("lines")) {
        const std::string label = line.at("label");
        if (label.ends_with("減価償却累計額")) {
            ++depreciation;
            EXPECT_TRUE(line.at("deduction").get<bool>()) << line.dump();
            EXPECT_GT(line.at("current").get<long long>(), 0) << line.dump();
            EXPECT_GT(line.at("change").get<long long>(), 0) << line.dump();
            EXPECT_EQ(line.at("move"), "増加") << line.dump();
        }
    }
    EXPECT_GE(depreciation, 3u);

    // A file beside itself: the same shape, nothing to ask.
    ASSERT_EQ(ExportAs("0001", "0001.xml").exitCode, 0);
    const std::string file = Out("0001.xml").string();
    const CliRun itself = Run({"show", file, "--against", file, "--json"});
    ASSERT_EQ(itself.exitCode, 0) << itself.err;
    const json same = json::parse(itself.out);
    for (const char* key : {"company", "current_year", "previous_year", "rule", "flagged"}) {
        EXPECT_TRUE(same.contains(key)) << key;
    }
    EXPECT_TRUE(same.at("flagged").empty());
    const auto keysOf = [](const json& line) {
        std::set<std::string> keys;
        for (auto field = line.begin(); field != line.end(); ++field) {
            keys.insert(field.key());
        }
        return keys;
    };
    // This year's column is the file the export writes, line by line.
    const auto thisYear = [](const json& document) {
        std::vector<std::pair<std::string, json>> figures;
        for (const json& line : LinesOf(document)) {
            if (!line.at("current").is_null()) {
                figures.emplace_back(line.at("label"), line.at("current"));
            }
        }
        return figures;
    };
    EXPECT_EQ(thisYear(comparison), thisYear(same));

    const std::set<std::string> keys = keysOf(LinesOf(comparison).front());
    EXPECT_TRUE(keys.contains("change_percent"));
    for (const json& line : LinesOf(same)) {
        EXPECT_EQ(line.at("change"), line.at("current").is_null() ? json(nullptr) : json(0));
        EXPECT_EQ(keysOf(line), keys);
    }
}

// Reading the books writes nothing of an export's: no work copy of the wizard's settings, no
// remembered file or data set; the page goes where an export's file may go.
TEST_F(CompareCommand, ReadsTheBooksWithoutWritingTheExportsSettings) {
    const std::map<fs::path, std::string> before = SettingsFiles(AppData());
    const CliRun page = Run({"compare", "--data", DataSet("0002").string(), "--operator", "11",
                             "--html", Out("0002.html").string()},
                            kPassword);
    ASSERT_EQ(page.exitCode, kCompared) << page.err;
    EXPECT_NE(page.out.find("Page written: "), std::string::npos) << page.out;
    const std::string html = ReadBytes(Out("0002.html"));
    EXPECT_NE(html.find("確認したい増減"), std::string::npos);
    EXPECT_NE(html.find("前期"), std::string::npos);

    const std::map<fs::path, std::string> after = SettingsFiles(AppData());
    for (const auto& [path, bytes] : after) {
        EXPECT_TRUE(before.contains(path)) << "written: " << path;
        if (before.contains(path)) {
            EXPECT_EQ(before.at(path), bytes) << "changed: " << path;
        }
    }
}

// What the command cannot work with is said and nothing is read or written: a command line it
// cannot work with exits 2, as every command's does (CLI11's own refusals and the command's
// alike), a data set or a page it may not use 1.
TEST_F(CompareCommand, RefusesWhatItCannotWorkWith) {
    const std::string data = DataSet("0001").string();
    const std::string inside = (DataSet("0001") / "compare.html").string();
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* said;
    } cases[] = {
        {{"compare", "--data", data}, kBadUsage, "--operator"},
        {{"compare", "--operator", "11"}, kBadUsage, "--data"},
        {{"compare", "--data", data, "--operator", "11", "--json", "--html", Out("p.html")},
         kBadUsage,
         "--json or --html"},
        {{"compare", "--data", data, "--operator", "11", "--from", "7", "--to", "3"},
         kBadUsage,
         "--from"},
        {{"compare", "--data", data, "--operator", "11", "--flag-change", "0"},
         kBadUsage,
         "0 is not a percent above 0"},
        {{"compare", "--data", data, "--operator", "11", "--flag-material", "-1"},
         kBadUsage,
         "-1 is not a percent of 0 or more"},
        {{"compare", "--data", data, "--operator", "11", "--html", inside}, kFailed, "compare: "},
        {{"compare", "--data", DataSet("0005").string(), "--operator", "11"}, kFailed, "compare: "},
    };
    for (const auto& [words, exitCode, said] : cases) {
        const CliRun run = Run(words, kPassword);
        EXPECT_EQ(run.exitCode, exitCode) << words.back() << run.out;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        // Never the largest double written out in full as the range.
        EXPECT_EQ(run.err.find("1797693"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // show's own misuse is said the same way.
    const CliRun show = Run({"show", GoldenFile("0002").string(), "--json"});
    EXPECT_EQ(show.exitCode, kBadUsage) << show.err;
    EXPECT_NE(show.err.find("--json"), std::string::npos) << show.err;
    EXPECT_FALSE(fs::exists(inside));
}

} // namespace
} // namespace zr::test
