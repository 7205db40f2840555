#include "CliFixture.h"
#include "support/GoldenFaults.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kChecked = 0;
constexpr int kCheckFailed = 1;
constexpr int kNotShown = 2;

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

using ShowCommand = CliTest;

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

TEST_F(ShowCommand, NamesTheCheckAChangedAmountBreaksWithItsDifference) {
    // The first item of the non-operating income, 100 more.
    std::string bytes = ReadBytes(GoldenFile("0003"));
    const std::size_t group = bytes.find("<NonOperatingIncome ");
    ASSERT_NE(group, std::string::npos);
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
    const CliRun missing = Run({"show", Out("missing.xml").string()});
    EXPECT_EQ(missing.exitCode, kNotShown);
    EXPECT_NE(missing.err.find("missing.xml"), std::string::npos) << missing.err;
}

TEST_F(ShowCommand, WritesThePageAndSaysWhatTheChecksFound) {
    const CliRun run =
        Run({"show", GoldenFile("0002").string(), "--html", Out("0002.html").string()});
    EXPECT_EQ(run.exitCode, GoldenFaults().at("0002").empty() ? kChecked : kCheckFailed);
    EXPECT_NE(run.out.find("Page written: " + Out("0002.html").string()), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("検算: 一致 "), std::string::npos) << run.out;
    const std::string page = ReadBytes(Out("0002.html"));
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(page.find("医療法人社団ゼノム会"), std::string::npos);
    EXPECT_NE(page.find("利益処分計算書"), std::string::npos);
}

// Bytes that are no CP932 are said once, in the command's own words: nothing of the XML
// library's own printing reaches the terminal.
TEST_F(ShowCommand, AFileWithBytesThatAreNoShiftJisIsSaidOnce) {
    std::string bytes = ReadBytes(GoldenFile("0001-full-year"));
    const std::size_t name = bytes.find("<KOMONSAKINAME>");
    ASSERT_NE(name, std::string::npos);
    bytes.insert(name + 15, "\x85\x30\xFF");
    WriteBytes(Out("bad.xml"), bytes);
    const CliRun run = Run({"show", Out("bad.xml").string()});
    EXPECT_EQ(run.exitCode, kNotShown);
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
