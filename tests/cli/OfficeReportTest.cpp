#include "cli/OfficeReport.h"

#include "CliFixture.h"
#include "ReportBrowser.h"
#include "XmlTree.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kReportWritten = 0;
constexpr int kPagesRefused = 1;
constexpr int kReportNotWritten = 2;
constexpr int kSomeNotWritten = 1;

const std::map<std::string, std::string> kPassword = {{"ZENOMU_PASSWORD", "demo"}};
const std::map<std::string, std::string> kJapanese = {{"LANG", "ja_JP.UTF-8"}};

// A page as a browser's parser reads it, looked at with XPath.
class HtmlPage {
public:
    explicit HtmlPage(const std::string& html)
        : doc_(htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET)) {}

    // The nodes the expression finds below context (the document when null).
    std::vector<xmlNode*> Nodes(const std::string& expression, xmlNode* context = nullptr) const {
        std::vector<xmlNode*> nodes;
        const std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> xpath(
            xmlXPathNewContext(doc_.get()), xmlXPathFreeContext);
        xpath->node = context;
        const std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()),
                                   xpath.get()),
            xmlXPathFreeObject);
        if (found && found->nodesetval) {
            for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
                nodes.push_back(found->nodesetval->nodeTab[i]);
            }
        }
        return nodes;
    }
    std::string Text(const std::string& expression, xmlNode* context = nullptr) const {
        std::string text;
        for (xmlNode* node : Nodes(expression, context)) {
            xmlChar* content = xmlNodeGetContent(node);
            text += reinterpret_cast<const char*>(content);
            xmlFree(content);
        }
        return text;
    }
    bool Parsed() const { return doc_ != nullptr; }

private:
    XmlDoc doc_;
};

std::optional<long long> Yen(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<long long>(std::stoll(text));
}

// This year's and last year's key figures of a data set as compare --json gives them: the
// income statement's lines by their captions, total assets the sum of the groups below
// 資産の部, net assets what the balance leaves beside the liabilities.
struct Figures {
    std::map<std::string, std::optional<long long>> current;
    std::map<std::string, std::optional<long long>> previous;
};

long long SectionSum(const json& lines, const std::string& section, const char* year) {
    long long sum = 0;
    std::optional<int> depth;
    for (const json& line : lines) {
        const int lineDepth = line.at("depth");
        if (!depth) {
            if (line.at("label") == section) {
                depth = lineDepth;
            }
            continue;
        }
        if (lineDepth <= *depth) {
            break;
        }
        if (lineDepth == *depth + 1 && !line.at(year).is_null()) {
            sum += line.at(year).get<long long>();
        }
    }
    return sum;
}

Figures FiguresOf(const json& comparison) {
    Figures figures;
    const json& balanceSheet = comparison.at("statements").at(0).at("lines");
    const json& income = comparison.at("statements").at(1).at("lines");
    for (const auto& [id, label] : std::map<std::string, std::string>{
             {"sales", "売上高"}, {"ordinary-income", "経常利益"}, {"net-income", "当期純利益"}}) {
        for (const json& line : income) {
            if (line.at("label") == label && line.at("group")) {
                for (const auto& [year, into] :
                     {std::pair{"current", &figures.current}, {"previous", &figures.previous}}) {
                    (*into)[id] = line.at(year).is_null()
                                      ? std::nullopt
                                      : std::optional<long long>(line.at(year).get<long long>());
                }
                break;
            }
        }
    }
    for (const auto& [year, into] :
         {std::pair{"current", &figures.current}, {"previous", &figures.previous}}) {
        const long long assets = SectionSum(balanceSheet, "資産の部", year);
        (*into)["total-assets"] = assets;
        (*into)["net-assets"] = assets - SectionSum(balanceSheet, "負債の部", year);
    }
    return figures;
}

// The figures a page shows in its cells of each key figure: this year's and last year's.
Figures FiguresShown(const HtmlPage& page, const std::string& cells) {
    Figures shown;
    for (xmlNode* cell : page.Nodes(cells)) {
        const std::string id = page.Text("@data-figure", cell);
        shown.current[id] = Yen(page.Text(".//*[contains(@class,'this')]/@data-yen", cell));
        shown.previous[id] = Yen(page.Text(".//*[contains(@class,'last')]/@data-yen", cell));
    }
    return shown;
}

void ExpectSameFigures(const Figures& shown, const Figures& compared) {
    ASSERT_EQ(shown.current.size(), 5u);
    for (const auto& [id, figure] : compared.current) {
        SCOPED_TRACE(id);
        EXPECT_EQ(shown.current.at(id), figure);
        EXPECT_EQ(shown.previous.at(id), compared.previous.at(id));
    }
}

// The paper of a printed page as the PDF states it: wider than high or not.
std::string PaperOf(const fs::path& pdf) {
    const std::string bytes = ReadBytes(pdf);
    const std::size_t box = bytes.find("/MediaBox [0 0 ");
    if (box == std::string::npos) {
        return "none";
    }
    std::istringstream numbers(bytes.substr(box + 15, 40));
    double width = 0;
    double height = 0;
    numbers >> width >> height;
    // A4 is 595 × 842 points.
    const bool a4 =
        std::abs(std::min(width, height) - 595) < 2 && std::abs(std::max(width, height) - 842) < 2;
    return !a4 ? "not A4" : width > height ? "A4 landscape" : "A4 portrait";
}

// tidy's verdict on a page: exit 0 clean, 1 warnings only, 2 errors.
int TidyErrors(const fs::path& page, std::string& said) {
    const fs::path log = page.string() + ".tidy";
    const std::string command = "tidy -e -q '" + page.string() + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    said = ReadBytes(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path Screenshots() {
    return fs::path(ZR_SCREENSHOT_DIR);
}

// Amounts as Japanese statements print them: separators, and △ before a negative one.
TEST(OfficeReportFigures, PrintNegativesWithATriangle) {
    const std::vector<std::pair<long long, std::string>> cases = {{0, "0"},
                                                                  {999, "999"},
                                                                  {1234567, "1,234,567"},
                                                                  {-1234, "△1,234"},
                                                                  {-1000000, "△1,000,000"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(cli::FormatReportYen(amount), text) << amount;
    }
}

class OfficeReportTest : public CliTest {
protected:
    // The data set's figures beside its previous year from its books, as compare prints them.
    json Compare(const fs::path& appData, const fs::path& dataSet) {
        const CliRun run = Run({"compare", "--data", dataSet.string(), "--operator", "11",
                                "--appdata", appData.string(), "--json"},
                               kPassword);
        EXPECT_EQ(run.exitCode, 0) << dataSet << run.err;
        return json::parse(run.out);
    }
    json CompareInOffice(const fs::path& office, const std::string& code) {
        return Compare(office, office / "tavrel/quendazaimu/data" / code);
    }
};

// The office's year end as its partner opens it: every client of an office of twelve more
// once, with the figures and flagged moves compare gives each, the pages of a corporation and
// of a medical corporation, nothing fetched, drawn, printed on A4 and valid HTML.
TEST_F(OfficeReportTest, TheBrowserShowsEveryClientWithTheFiguresOfItsComparison) {
    if (!BrowserAtHand()) {
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh --tests)";
    }
    const fs::path office = Out("office");
    const CliRun made = Run({"sample", "create", "--appdata", office.string(), "--clients", "12"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path folder = Out("year-end");
    const CliRun batch = Export({"--all", "--out-dir", folder.string(), "--operator", "11",
                                 "--appdata", office.string(), "--report", "--json"},
                                {{"ZENOMU_PASSWORD", "demo"}, {"LANG", "ja_JP.UTF-8"}});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    const json rows = json::parse(batch.out.substr(0, batch.out.rfind(']') + 1));

    const BrowsedPage index = Browse(folder / "index.html");
    EXPECT_EQ(index.requests, std::vector<std::string>());
    const HtmlPage page(index.dom);
    ASSERT_TRUE(page.Parsed());
    // Nothing but the page itself: no style sheet, picture, frame or script from elsewhere.
    EXPECT_TRUE(page.Nodes("//link | //img | //iframe | //object | //script[@src]").empty());
    EXPECT_EQ(page.Nodes("//table[@id='clients']/tbody/tr").size(), rows.size());
    std::size_t written = 0;
    for (const json& row : rows) {
        const std::string code = row.at("dataSet");
        SCOPED_TRACE(code);
        const std::vector<xmlNode*> found = page.Nodes("//tr[@data-code='" + code + "']");
        ASSERT_EQ(found.size(), 1u);
        if (row.at("result") != "written") {
            EXPECT_NE(page.Text("td[contains(@class,'result')]", found[0]), "");
            continue;
        }
        ++written;
        const json comparison = CompareInOffice(office, code);
        ExpectSameFigures(FiguresShown(page, "//tr[@data-code='" + code + "']/td[@data-figure]"),
                          FiguresOf(comparison));
        EXPECT_EQ(page.Text("@data-flagged", found[0]),
                  std::to_string(comparison.at("flagged").size()));
        EXPECT_EQ(page.Text("@data-failed", found[0]), "0");
    }
    // The demo's five offered data sets and the twelve clients.
    EXPECT_EQ(written, 17u);
    // The chart names the clients with flagged moves and has a mark for every client.
    EXPECT_EQ(page.Nodes("//*[@id='change-chart']//*[@class='mark']").size(), written);
    // The script ran: its controls are shown; nineteen rows need no second page.
    EXPECT_EQ(page.Nodes("//*[@id='controls' and not(@hidden)]").size(), 1u);
    EXPECT_EQ(page.Nodes("//*[@id='pager' and @hidden]").size(), 1u);
    EXPECT_EQ(page.Text("//*[@id='shown-count']"), std::to_string(rows.size()));
    EXPECT_NE(page.Text("//h1"), "");
    EXPECT_NE(index.dom.find("決算一覧"), std::string::npos);

    // A corporation and a medical corporation of the twelve.
    for (const auto& [code, kind] :
         std::map<std::string, std::string>{{"0008", "法人"}, {"0011", "医療法人"}}) {
        SCOPED_TRACE(code);
        const fs::path client = folder / "pages" / (code + ".html");
        const BrowsedPage browsed = Browse(client);
        EXPECT_EQ(browsed.requests, std::vector<std::string>());
        const HtmlPage clientPage(browsed.dom);
        EXPECT_EQ(clientPage.Text("//header//span[@class='kind']"), kind);
        ExpectSameFigures(FiguresShown(clientPage, "//table[@id='key-figures']//tr[@data-figure]"),
                          FiguresOf(CompareInOffice(office, code)));
        EXPECT_EQ(clientPage.Nodes("//*[@id='key-chart']//*[local-name()='rect']").size(), 12u);
        EXPECT_EQ(clientPage.Nodes("//a[@href='../index.html']").size(), 1u);
        Screenshot(client, Screenshots() / ("report-client-" + code + ".png"), 1000, 3000);
        const fs::path pdf = Screenshots() / ("report-client-" + code + ".pdf");
        PrintToPdf(client, pdf);
        EXPECT_EQ(PaperOf(pdf), "A4 portrait");
        std::string said;
        EXPECT_LT(TidyErrors(client, said), 2) << said;
    }
    Screenshot(folder / "index.html", Screenshots() / "report-index.png", 1600, 1400);
    const fs::path pdf = Screenshots() / "report-index.pdf";
    PrintToPdf(folder / "index.html", pdf);
    EXPECT_EQ(PaperOf(pdf), "A4 landscape");
    std::string said;
    EXPECT_LT(TidyErrors(folder / "index.html", said), 2) << said;
}

// A folder of files with the data list beside it: the rows in the list's order with what each
// data set became, a file that is no intermediate file listed as such and read into nothing,
// a file set beside last year's file as show --against sets it, and one without a last year
// shown without.
TEST_F(OfficeReportTest, AFolderOfFilesIsReadAsTheDataListOrdersIt) {
    const fs::path folder = Out("files");
    const fs::path last = Out("last-year");
    fs::create_directories(folder);
    fs::create_directories(last);
    fs::copy_file(GoldenFile("0001-full-year"), folder / "0001_株式会社ゼノム製作所.xml");
    fs::copy_file(GoldenFile("0003"), folder / "0003_卸.xml");
    WriteBytes(folder / "0002_memo.xml", "<?xml version=\"1.0\"?><memo>not a file</memo>");
    WriteBytes(folder / "notes.txt", "the client called on Monday");
    // Last year's file of 0001 (its first half stands in for it: other figures, same lines).
    fs::copy_file(GoldenFile("0001-first-half-tax-excluded"), last / "0001_old.xml");

    const CliRun run = Run({"report", folder.string(), "--previous", last.string()}, kJapanese);
    ASSERT_EQ(run.exitCode, kReportWritten) << run.err;
    const HtmlPage page(ReadBytes(folder / "index.html"));
    std::vector<std::string> codes;
    for (xmlNode* row : page.Nodes("//table[@id='clients']/tbody/tr")) {
        codes.push_back(page.Text("@data-code", row));
    }
    // The data list's seven, then the file no data set claims.
    EXPECT_EQ(codes, (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006",
                                               "0007", "notes"}));
    const auto result = [&](const std::string& code) {
        return page.Text("//tr[@data-code='" + code + "']/td[contains(@class,'result')]");
    };
    EXPECT_TRUE(result("0002").starts_with("中間ファイルではありません")) << result("0002");
    EXPECT_TRUE(result("notes").starts_with("中間ファイルではありません"));
    EXPECT_TRUE(result("0004").starts_with("対象外")) << result("0004");
    EXPECT_EQ(result("0006"), "ファイルなし");
    for (const std::string code : {"0002", "notes", "0006"}) {
        EXPECT_EQ(page.Text("//tr[@data-code='" + code + "']//*[@data-yen]"), "") << code;
        EXPECT_FALSE(fs::exists(folder / "pages" / (code + ".html"))) << code;
    }
    EXPECT_EQ(page.Text("//tr[@data-code='0002']/td[@class='kind']"), "医療法人");

    // 0001 beside last year's file as show --against sets them.
    const CliRun against = Run({"show", (folder / "0001_株式会社ゼノム製作所.xml").string(),
                                "--against", (last / "0001_old.xml").string(), "--json"});
    ASSERT_EQ(against.exitCode, 0) << against.err;
    const json comparison = json::parse(against.out);
    ExpectSameFigures(FiguresShown(page, "//tr[@data-code='0001']/td[@data-figure]"),
                      FiguresOf(comparison));
    EXPECT_EQ(page.Text("//tr[@data-code='0001']/@data-flagged"),
              std::to_string(comparison.at("flagged").size()));
    EXPECT_GT(comparison.at("flagged").size(), 0u);
    // 0003 has no file last year.
    EXPECT_NE(page.Text("//tr[@data-code='0003']//*[contains(@class,'last')]").find("前期なし"),
              std::string::npos);
    const HtmlPage client(ReadBytes(folder / "pages/0003.html"));
    EXPECT_NE(client.Text("//*[@id='no-previous-year']").find("前期なし"), std::string::npos);
    EXPECT_EQ(
        client.Text("//table[@id='key-figures']//td[contains(@class,'this')]/@data-yen").empty(),
        false);
}

// The pages go where every output of the program may go: no link followed, no file of
// another kind replaced; a page that may not be written is said on its row, an index that may
// not be written leaves everything as it was.
TEST_F(OfficeReportTest, WritesThroughNoLinkAndOverNoOtherFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& outside)> plant;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"pages folder a link",
         [](const fs::path& folder, const fs::path& outside) {
             fs::create_directory_symlink(outside, folder / "pages");
         },
         kPagesRefused},
        {"page a link to a page elsewhere",
         [](const fs::path& folder, const fs::path& outside) {
             fs::create_directories(folder / "pages");
             fs::create_symlink(outside / "0001.html", folder / "pages/0001.html");
         },
         kPagesRefused},
        {"page a file of another kind",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directories(folder / "pages");
             WriteBytes(folder / "pages/0001.html", "<p>the partner's own notes</p>");
         },
         kPagesRefused},
        {"index a file of another kind",
         [](const fs::path& folder, const fs::path&) {
             WriteBytes(folder / "index.html", "<p>the office's own start page</p>");
         },
         kReportNotWritten},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const fs::path root = Out(std::string("target-") + entry.name);
        const fs::path folder = root / "files";
        const fs::path outside = root / "outside";
        fs::create_directories(folder);
        fs::create_directories(outside);
        fs::copy_file(GoldenFile("0001-full-year"), folder / "0001_a.xml");
        // A page of an earlier report, outside: the link must not lead the writing there.
        const std::string earlier = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta "
                                    "charset=\"utf-8\">\n<title>earlier</title>";
        WriteBytes(outside / "0001.html", earlier);
        entry.plant(folder, outside);
        std::map<fs::path, std::string> before;
        for (const auto& file : fs::recursive_directory_iterator(root)) {
            if (file.is_regular_file() && file.path().filename() != "index.html") {
                before[file.path()] = ReadBytes(file.path());
            }
        }
        const CliRun run = Run({"report", folder.string()});
        EXPECT_EQ(run.exitCode, entry.exitCode) << run.err;
        EXPECT_NE(run.err, "");
        EXPECT_EQ(ReadBytes(outside / "0001.html"), earlier);
        for (const auto& [path, bytes] : before) {
            EXPECT_EQ(ReadBytes(path), bytes) << path;
        }
        if (entry.exitCode == kPagesRefused) {
            const HtmlPage page(ReadBytes(folder / "index.html"));
            EXPECT_TRUE(page.Nodes("//tr[@data-code='0001']//a").empty());
            EXPECT_NE(page.Text("//tr[@data-code='0001']//*[@class='reason']"), "");
        }
    }
}

// A client whose export failed keeps its row with the reason; the others are set beside
// their previous year from their books.
TEST_F(OfficeReportTest, TheBatchsReportKeepsAFailedClientWithItsReason) {
    fs::remove(DataSet("0003") / "qdacc.fdb");
    const fs::path folder = Out("batch");
    const CliRun run = Export(
        {"--all", "--out-dir", folder.string(), "--operator", "11", "--report", "--jobs", "1"});
    ASSERT_EQ(run.exitCode, kSomeNotWritten) << run.err;
    const HtmlPage page(ReadBytes(folder / "index.html"));
    EXPECT_EQ(page.Text("//tr[@data-code='0003']/@class"), "failed-run");
    EXPECT_TRUE(
        page.Text("//tr[@data-code='0003']/td[contains(@class,'result')]").starts_with("failed"));
    EXPECT_NE(page.Text("//tr[@data-code='0003']//*[@class='reason']"), "");
    EXPECT_FALSE(fs::exists(folder / "pages/0003.html"));
    EXPECT_EQ(
        page.Text("//tr[@data-code='0004']/td[contains(@class,'result')]").find("not offered"), 0u);
    ExpectSameFigures(FiguresShown(page, "//tr[@data-code='0001']/td[@data-figure]"),
                      FiguresOf(Compare(AppData(), DataSet("0001"))));
}

} // namespace
} // namespace zr::test
