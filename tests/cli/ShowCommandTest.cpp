/*
 * Runs the `show` command on the golden intermediate files, on copies edited byte by byte, and on
 * input built to be refused, then checks its exit code, standard output, standard error and any
 * HTML page it writes. Which checks should fail or warn is learned by running the review library's
 * own parser and checks on the same bytes in this process, so the command is measured against an
 * oracle and not against itself. Marker strings such as "[不一致] " are counted to tie the printed
 * findings to the expected number of faults. Each test writes its inputs under Out() before
 * running the command on them.
 */
#include "CliFixture.h"
#include "GoldenEdits.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "support/GoldenFaults.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// Exit codes as the command returns them. kNotShown and kBadUsage share the value 2, so the cases
// that expect kBadUsage also match the wording on standard error.
constexpr int kChecked = 0;
constexpr int kCheckFailed = 1;
constexpr int kNotShown = 2;
constexpr int kCommandFailed = 3;
constexpr int kBadUsage = 2;

// Parses the bytes and runs every check in this process, keeping the ids of the checks in the
// given state; the set drops an id that comes back more than once.
std::set<std::string> ChecksIn(const std::string& bytes, review::CheckState state) {
    std::set<std::string> ids;
    for (const review::CheckResult& check :
         review::CheckFile(review::ParseIntermediateFile(bytes))) {
        if (check.State == state) {
            ids.insert(check.Id);
        }
    }
    return ids;
}

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    // The search starts again one byte after each match, so overlapping matches are counted: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

using ShowCommand = CliTest;

// A golden file with no known faults must exit 0 and print no "[不一致] " line; otherwise it exits 1
// with one such line per fault. COLUMNS is pinned so the layout does not follow the terminal the
// tests run in.
TEST_F(ShowCommand, PrintsEachReviewedFileAndExitsByItsChecks) {
    for (const auto& [name, faults] : GoldenFaults()) {
        const CliRun run = Run({"show", GoldenFile(name).string()}, {{"COLUMNS", "100"}});
        EXPECT_EQ(run.exitCode, faults.empty() ? kChecked : kCheckFailed) << name << run.err;
        EXPECT_EQ(Count(run.out, "[不一致] "), faults.size()) << run.out;
        for (const char* heading : {"貸借対照表\n", "損益計算書\n", "製造原価報告書\n", "検算\n"}) {
            EXPECT_NE(run.out.find(heading), std::string::npos) << name << ": " << heading;
        }
        EXPECT_EQ(run.err, "");
    }
}

// Each edit of tests/cli/golden-edits.txt is caught as a figure (1) or a departure from the
// format (2), naming the check and its difference; the balanced ones pass.
TEST_F(ShowCommand, CatchesEachEditOfTheReviewedFilesTheFixtureLists) {
    // Asserted so that an empty list cannot let the loop pass without checking anything.
    const std::vector<GoldenEdit> cases = GoldenEdits();
    ASSERT_FALSE(cases.empty());
    for (const GoldenEdit& edit : cases) {
        SCOPED_TRACE(edit.name);
        // The same edited bytes are written for the command and handed to ChecksIn below, so both
        // look at identical input.
        const std::string bytes = Edited(ReadBytes(GoldenFile(edit.golden)), edit.edits);
        WriteBytes(Out(edit.name + ".xml"), bytes);
        const CliRun run = Run({"show", Out(edit.name + ".xml").string()}, {{"COLUMNS", "120"}});
        EXPECT_EQ(run.exitCode, edit.exitCode) << run.out << run.err;
        const std::set<std::string> failed = ChecksIn(bytes, review::CheckState::Failed);
        const std::set<std::string> warned = ChecksIn(bytes, review::CheckState::Warning);
        for (const std::string& id : edit.failingChecks) {
            // A leading '~' marks a check that is expected to warn rather than fail; substr(1)
            // drops the mark before the lookup.
            if (id.starts_with('~')) {
                EXPECT_TRUE(warned.contains(id.substr(1))) << id << " did not warn";
                EXPECT_NE(run.out.find("[注意] "), std::string::npos) << run.out;
            } else {
                EXPECT_TRUE(failed.contains(id)) << id << " did not fail";
            }
        }
        // A figure that does not balance must print the marker, its difference and the page-style
        // heading; a format error must say why the file is refused; any other exit code must print
        // no mismatch at all.
        if (edit.exitCode == kCheckFailed) {
            EXPECT_NE(run.out.find("[不一致] "), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("  差額 "), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("【不一致】"), std::string::npos) << run.out;
        } else if (edit.exitCode == kNotShown) {
            EXPECT_NE(run.err.find("is not an intermediate file the filing application takes"),
                      std::string::npos)
                << run.err;
        } else {
            EXPECT_EQ(run.out.find("[不一致] "), std::string::npos) << run.out;
        }
    }
}

// Input no intermediate file has is refused before it can take the machine: a document type
// declaration (whose entities would expand), more bytes or elements than any intermediate file
// holds, an amount no balance sheet holds, and what is not a regular file.
TEST_F(ShowCommand, RefusesInputThatCouldTakeTheMachine) {
    const std::string golden = ReadBytes(GoldenFile("0003"));
    // The declaration has to go before the root element, so the golden file is split at
    // "<REPORT>".
    const std::size_t root = golden.find("<REPORT>");
    const std::size_t notes = golden.find("<ListNotesNonConsolidated>") +
                              std::string("<ListNotesNonConsolidated>").size();
    std::string manyElements = golden;
    std::string empties;
    // The loop runs 100,001 times, so the inserted elements alone exceed the 100,000 the message
    // names.
    for (int i = 0; i <= 100000; ++i) {
        empties += "<x/>";
    }
    manyElements.insert(notes, empties);
    const std::size_t current = golden.find("Amount=\"", golden.find("<CurrentAssets "));
    std::string hugeAmounts = golden;
    // Inserted just after the opening tag that carries the CurrentAssets amount. Two items at the
    // largest signed 64-bit value plus 2 cannot be summed in 64 bits.
    hugeAmounts.insert(golden.find('>', current) + 1,
                       "<Item Label=\"a\">9223372036854775807</Item>"
                       "<Item Label=\"b\">9223372036854775807</Item><Item Label=\"c\">2</Item>");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"entity.xml",
         golden.substr(0, root) + "<!DOCTYPE REPORT [<!ENTITY e \"x\">]>" + golden.substr(root),
         "document type declaration"},
        {"large.xml", golden + "<!--" + std::string(9 * 1024 * 1024, ' ') + "-->",
         "the limit is 8,388,608 bytes"},
        {"elements.xml", manyElements, "more than 100,000 elements"},
        {"amount.xml", hugeAmounts, "more than any balance sheet can hold"},
    };
    for (const auto& input : cases) {
        WriteBytes(Out(input.name), input.bytes);
        const CliRun run = Run({"show", Out(input.name).string()});
        EXPECT_EQ(run.exitCode, kNotShown) << input.name << run.out;
        EXPECT_NE(run.err.find(input.reason), std::string::npos) << run.err;
        // Refused input prints nothing to standard output, so the refusal comes before any part of
        // the report.
        EXPECT_EQ(run.out, "") << input.name;
    }
    // A FIFO no one writes to, and a device that never ends.
    ASSERT_EQ(::mkfifo(Out("fifo.xml").c_str(), 0600), 0);
    // Opening the FIFO with no writer would block, and /dev/zero never reaches an end. The run is
    // started and waited for with a bound, so a hang shows up as a failed run and does not stall
    // the suite.
    for (const fs::path& input : {Out("fifo.xml"), fs::path("/dev/zero")}) {
        const pid_t pid = Start({"show", input.string()});
        const CliRun run = Finish(pid, std::chrono::seconds(120));
        EXPECT_EQ(run.exitCode, kNotShown) << input;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

// The page goes only where the export's own file may go: never over the installation's
// files, the file shown or a file of another kind; over a page of its own it may.
TEST_F(ShowCommand, WritesThePageOnlyWhereTheExportMayWrite) {
    const fs::path input = Out("0003.xml");
    fs::copy_file(GoldenFile("0003"), input);
    WriteBytes(Out("notes.txt"), "my notes\n");
    const fs::path settings = AppData() / "tavrel" / "quendazaimu" / "ini" / "qdzaimu.ini";
    // The targets are a data set's database, the installation's settings, the file being shown,
    // and a text file that is not a page. Each must be left byte for byte as it was, and the run
    // must exit 3.
    for (const fs::path& target :
         {DataSet("0001") / "qdacc.fdb", settings, input, Out("notes.txt")}) {
        const std::string before = ReadBytes(target);
        const CliRun run = Run({"show", input.string(), "--html", target.string()});
        EXPECT_EQ(run.exitCode, kCommandFailed) << target << run.out;
        EXPECT_NE(run.err.find("the page was not written"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(target), before) << target;
    }
    // A missing parent folder is not created; the run fails instead.
    const CliRun missingFolder =
        Run({"show", input.string(), "--html", Out("missing/page.html").string()});
    EXPECT_EQ(missingFolder.exitCode, kCommandFailed) << missingFolder.err;
    // The second run writes over the page the first one made, which must be allowed.
    for (int time = 0; time < 2; ++time) {
        const CliRun run = Run({"show", input.string(), "--html", Out("page.html").string()});
        EXPECT_EQ(run.exitCode, kChecked) << run.err;
    }
}

TEST_F(ShowCommand, NamesTheCheckAChangedAmountBreaksWithItsDifference) {
    // The first item of the non-operating income, 100 more.
    std::string bytes = ReadBytes(GoldenFile("0003"));
    const std::size_t group = bytes.find("<NonOperatingIncome ");
    ASSERT_NE(group, std::string::npos);
    // The amount is the text between the first Item's '>' after the group and the next '<'. It is
    // parsed, raised by 100 and written back, so exactly one check breaks, with a difference of
    // -100.
    const std::size_t start = bytes.find('>', bytes.find("<Item ", group)) + 1;
    const std::size_t end = bytes.find('<', start);
    bytes.replace(start, end - start,
                  std::to_string(std::stoll(bytes.substr(start, end - start)) + 100));
    WriteBytes(Out("changed.xml"), bytes);
    const CliRun run = Run({"show", Out("changed.xml").string()}, {{"COLUMNS", "120"}});
    EXPECT_EQ(run.exitCode, kCheckFailed);
    EXPECT_EQ(Count(run.out, "[不一致] "), 1u) << run.out;
    EXPECT_NE(run.out.find("[不一致] 営業外収益: 明細の合計"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("差額 -100\n"), std::string::npos) << run.out;
}

struct NotAnIntermediateFile {
    const char* name;
    std::string bytes;
};

// Covered here: plain text, XML with a different root, and the full-year file cut 200 bytes short
// so that it is no longer well formed. None of them may leave a page behind.
TEST_F(ShowCommand, RefusesWhatIsNotAnIntermediateFile) {
    const std::string golden = ReadBytes(GoldenFile("0001-full-year"));
    const NotAnIntermediateFile cases[] = {
        {"text.xml", "Zenomu,2019\n"},
        {"other-root.xml", "<?xml version=\"1.0\"?><HTML><BODY/></HTML>"},
        {"truncated.xml", golden.substr(0, golden.size() - 200)},
    };
    for (const NotAnIntermediateFile& input : cases) {
        WriteBytes(Out(input.name), input.bytes);
        const CliRun run =
            Run({"show", Out(input.name).string(), "--html", Out("p.html").string()});
        EXPECT_EQ(run.exitCode, kNotShown) << input.name;
        EXPECT_NE(run.err.find("is not an intermediate file"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << input.name;
        EXPECT_FALSE(fs::exists(Out("p.html"))) << input.name;
    }
    // A path that does not exist is refused with the same code, and the message names the file.
    const CliRun missing = Run({"show", Out("missing.xml").string()});
    EXPECT_EQ(missing.exitCode, kNotShown);
    EXPECT_NE(missing.err.find("missing.xml"), std::string::npos) << missing.err;
}

TEST_F(ShowCommand, WritesThePageAndSaysWhatTheChecksFound) {
    const CliRun run =
        Run({"show", GoldenFile("0002").string(), "--html", Out("0002.html").string()});
    // The exit code follows the fixture's fault list for this file, so the test keeps holding if
    // that list changes.
    EXPECT_EQ(run.exitCode, GoldenFaults().at("0002").empty() ? kChecked : kCheckFailed);
    EXPECT_NE(run.out.find("Page written: " + Out("0002.html").string()), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("検算: 一致 "), std::string::npos) << run.out;
    const std::string page = ReadBytes(Out("0002.html"));
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(page.find("医療法人社団ゼノム会"), std::string::npos);
    EXPECT_NE(page.find("利益処分計算書"), std::string::npos);
}

// Beside itself a file shows nothing to ask; beside its first half the whole year lists the
// lines that moved with their change, the lines of one file alone, and both files' checks; a
// last year that is no intermediate file ends the command as it would alone.
TEST_F(ShowCommand, SetsAFileBesideAnotherLineByLine) {
    const std::string year = GoldenFile("0001-full-year").string();
    const std::string half = GoldenFile("0001-first-half-tax-excluded").string();
    // A file set beside itself flags no changes, and the balance check is printed once for each
    // side, hence two.
    const CliRun same = Run({"show", year, "--against", year}, {{"COLUMNS", "100"}});
    EXPECT_EQ(same.exitCode, kChecked) << same.err;
    EXPECT_NE(same.out.find("確認したい増減 0件"), std::string::npos) << same.out;
    EXPECT_EQ(Count(same.out, "検算: 一致 "), 2u);

    const CliRun moved = Run({"show", year, "--against", half}, {{"COLUMNS", "100"}});
    EXPECT_EQ(moved.exitCode,
              GoldenFaults().at("0001-first-half-tax-excluded").empty() ? kChecked : kCheckFailed)
        << moved.err;
    // The flagged line shows current, previous and change: 117,368,046 − 73,383,367 = 43,984,679,
    // and 43,984,679 / 73,383,367 ≈ 0.599, printed as +59.9%.
    const std::regex savings("\\*\\s+普通預金（増加）\\s+117,368,046\\s+73,383,367\\s+43,984,679"
                             "\\s+\\+59\\.9%");
    EXPECT_TRUE(std::regex_search(moved.out, savings)) << moved.out;
    EXPECT_NE(moved.out.find("仮受消費税（前期のみ）"), std::string::npos);
    EXPECT_NE(moved.out.find("未払消費税等（当期のみ）"), std::string::npos);
    EXPECT_EQ(moved.err, "");

    // With these stricter options the savings line, up 59.9%, is no longer flagged, while the
    // sales line still is.
    const CliRun stricter =
        Run({"show", year, "--against", half, "--flag-change", "100", "--flag-material", "10"},
            {{"COLUMNS", "100"}});
    EXPECT_EQ(stricter.out.find("普通預金（増加）"), std::string::npos);
    EXPECT_NE(stricter.out.find("*   売上高（増加）"), std::string::npos) << stricter.out;

    WriteBytes(Out("text.xml"), "Zenomu,2019\n");
    // A previous year that is not an intermediate file ends the run with the same code and message
    // as showing it alone.
    const CliRun broken = Run({"show", year, "--against", Out("text.xml").string()});
    EXPECT_EQ(broken.exitCode, kNotShown);
    EXPECT_NE(broken.err.find("text.xml is not an intermediate file"), std::string::npos)
        << broken.err;

    const CliRun page =
        Run({"show", year, "--against", half, "--html", Out("compare.html").string()});
    EXPECT_NE(page.out.find("Page written: "), std::string::npos) << page.out;
    const std::string html = ReadBytes(Out("compare.html"));
    EXPECT_NE(html.find("確認したい増減"), std::string::npos);
    EXPECT_NE(html.find("43,984,679"), std::string::npos);
}

// Two files are set side by side only as two years of one company: another company's file is
// refused unless asked for, and a last year that does not end before this one starts, or the
// same file twice, is warned of in every output. The first half beside its whole year is one
// year and passes without a word. Each output names both files' companies and years.
TEST_F(ShowCommand, SaysWhatTheTwoFilesAreAndRefusesAnotherCompanys) {
    const std::string year = GoldenFile("0001-full-year").string();
    const std::string half = GoldenFile("0001-first-half-tax-excluded").string();
    const std::string medical = GoldenFile("0002").string();
    const std::string bytes = ReadBytes(GoldenFile("0001-full-year"));
    // Edited copies of one file that differ only in their fiscal years: one year after it and one
    // year before it.
    WriteBytes(Out("next-year.xml"),
               Edited(bytes, "set JIGYOUNENDOFROM 20190401; set JIGYOUNENDOTO 20200331"));
    WriteBytes(Out("last-year.xml"),
               Edited(bytes, "set JIGYOUNENDOFROM 20170401; set JIGYOUNENDOTO 20180331"));
    WriteBytes(Out("copy.xml"), bytes);
    const std::string nextYear = Out("next-year.xml").string();
    const std::string lastYear = Out("last-year.xml").string();
    const struct {
        std::string current, previous;
        std::vector<std::string> options;
        int exitCode;
        std::vector<std::string> warnings; // of the JSON, as scripts read them
        const char* previousYear;
    } cases[] = {
        {year, lastYear, {}, kChecked, {}, "2017/04/01 - 2018/03/31"},
        {year, half, {}, kChecked, {}, "2018/04/01 - 2019/03/31"},
        {year, nextYear, {}, kChecked, {"previous_not_before"}, "2019/04/01 - 2020/03/31"},
        {year, year, {}, kChecked, {"same_file"}, "2018/04/01 - 2019/03/31"},
        {year, Out("copy.xml").string(), {}, kChecked, {"same_file"}, nullptr},
        {year, medical, {}, kBadUsage, {}, nullptr},
        {year, medical, {"--any-company"}, kChecked, {"other_company"}, nullptr},
    };
    // Each case runs twice, once as JSON and once as text, and both must end with the same exit
    // code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous + (c.options.empty() ? "" : " --any-company"));
        std::vector<std::string> words = {"show", c.current, "--against", c.previous};
        words.insert(words.end(), c.options.begin(), c.options.end());
        std::vector<std::string> asJson = words;
        asJson.push_back("--json");
        const CliRun json = Run(asJson);
        const CliRun text = Run(words, {{"COLUMNS", "100"}});
        EXPECT_EQ(json.exitCode, c.exitCode) << json.err;
        EXPECT_EQ(text.exitCode, c.exitCode) << text.err;
        // Another company's file without --any-company prints no JSON. The error names both
        // companies and the option that would allow the comparison.
        if (c.exitCode == kBadUsage) {
            EXPECT_EQ(json.out, "");
            EXPECT_NE(json.err.find("株式会社ゼノム製作所"), std::string::npos) << json.err;
            EXPECT_NE(json.err.find("医療法人社団ゼノム会"), std::string::npos) << json.err;
            EXPECT_NE(json.err.find("--any-company"), std::string::npos) << json.err;
            continue;
        }
        const nlohmann::json document = nlohmann::json::parse(json.out);
        EXPECT_EQ(document.at("warnings").get<std::vector<std::string>>(), c.warnings);
        EXPECT_EQ(document.at("company"), "株式会社ゼノム製作所");
        EXPECT_EQ(document.at("current_year"), "2018/04/01 - 2019/03/31");
        const std::string previousCompany = document.at("previous_company");
        if (c.previousYear != nullptr) {
            EXPECT_EQ(document.at("previous_year"), c.previousYear);
        }
        // The text names both, and warns where the JSON does (on standard error beside it).
        EXPECT_NE(text.out.find("当期 2018/04/01 - 2019/03/31  株式会社ゼノム製作所\n"),
                  std::string::npos)
            << text.out;
        // The previous year is read from the JSON, so the text output and the JSON are checked
        // against each other.
        EXPECT_NE(text.out.find("前期 " + document.at("previous_year").get<std::string>() + "  " +
                                previousCompany + "\n"),
                  std::string::npos)
            << text.out;
        // Each warning appears once as "注意: " in the text and once on the JSON run's standard
        // error.
        EXPECT_EQ(Count(text.out, "注意: "), c.warnings.size()) << text.out;
        EXPECT_EQ(Count(json.err, "show: warning: "), c.warnings.size()) << json.err;
    }
}

// Bytes that are no CP932 are said once, in the command's own words: nothing of the XML
// library's own printing reaches the terminal.
TEST_F(ShowCommand, AFileWithBytesThatAreNoShiftJisIsSaidOnce) {
    std::string bytes = ReadBytes(GoldenFile("0001-full-year"));
    const std::size_t name = bytes.find("<KOMONSAKINAME>");
    ASSERT_NE(name, std::string::npos);
    // 15 is the length of "<KOMONSAKINAME>", so the three bytes land at the start of the name's
    // text.
    bytes.insert(name + 15, "\x85\x30\xFF");
    WriteBytes(Out("bad.xml"), bytes);
    const CliRun run = Run({"show", Out("bad.xml").string()});
    EXPECT_EQ(run.exitCode, kNotShown);
    // Exactly one line on standard error, and it starts with the command's "show: " prefix.
    EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("show: ", 0), 0u) << run.err;
}

TEST_F(ShowCommand, ANameWithControlCharactersCannotSteerTheTerminal) {
    std::string bytes = ReadBytes(GoldenFile("0001-full-year"));
    const std::size_t name = bytes.find("<KOMONSAKINAME>");
    ASSERT_NE(name, std::string::npos);
    // XML holds no ESC, but a carriage return and the one-character CSI of C1 it does.
    bytes.insert(name + 15, "&#13;&#155;2J");
    WriteBytes(Out("escape.xml"), bytes);
    const CliRun run = Run({"show", Out("escape.xml").string()});
    EXPECT_EQ(run.exitCode, kChecked) << run.err;
    EXPECT_NE(run.out.find("??2J"), std::string::npos) << run.out.substr(0, 400);
    EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

} // namespace
} // namespace zr::test
