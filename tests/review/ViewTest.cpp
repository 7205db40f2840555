/*
 * Tests the views of a checked file: the formatting of amounts, the plain-text rendering with its
 * indents and right-aligned figures, the self-contained HTML page, the order of the notes, the
 * marking of failed groups and the grouping of checks. Files are parsed from golden bytes or from
 * a snippet wrapped by FileWithData, then checked, then rendered. Two tests also save browser
 * screenshots of the pages.
 */
#include "BrowserShot.h"
#include "GoldenCopy.h"
#include "platform/TextTable.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/StatementView.h"
#include "review/TextView.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>
#include <regex>

namespace zr::test {
namespace {

TEST(View, FormatsAmountsWithThousandsSeparators) {
    // INT64_MIN is included because it cannot be negated within Yen, so the sign must be handled
    // without that.
    const std::pair<review::Yen, const char*> cases[] = {{0, "0"},
                                                         {999, "999"},
                                                         {1000, "1,000"},
                                                         {-1000, "-1,000"},
                                                         {123456, "123,456"},
                                                         {-1234567, "-1,234,567"},
                                                         {100000000, "100,000,000"},
                                                         {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(review::FormatYen(amount), text) << amount;
    }
}

TEST(View, TextIndentsByGroupAndAlignsAmountsAtTheRightEdge) {
    const review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0003"));
    // Renders at a width of 72 columns.
    const std::vector<std::string> lines =
        LinesOf(review::RenderText(file, review::CheckStatements(file), 72));
    // Returns the first line that starts with start; a missing line is a non-fatal failure and
    // yields empty text, so the expectations that follow fail too.
    const auto line = [&](const std::string& start) {
        for (const std::string& candidate : lines) {
            if (candidate.starts_with(start)) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no line " << start;
        return std::string();
    };
    // Section, group, sub-group, item: two columns more per level.
    const review::StatementLine& current = *file.BalanceSheet.Find("CurrentAssets");
    const review::StatementLine& tangible = *file.BalanceSheet.Find("PropertyPlantAndEquipment");
    EXPECT_EQ(line("資産の部"), "資産の部");
    // Each level indents two columns more and ends with its amount.
    EXPECT_TRUE(line("  流動資産").ends_with(" " + review::FormatYen(current.Value())));
    EXPECT_TRUE(line("    " + current.Lines[0].Label + " ")
                    .ends_with(" " + review::FormatYen(current.Lines[0].Value())));
    EXPECT_TRUE(line("    有形固定資産").ends_with(" " + review::FormatYen(tangible.Value())));
    EXPECT_TRUE(line("      " + tangible.Lines[0].Label + " ")
                    .ends_with(" " + review::FormatYen(tangible.Lines[0].Value())));
    // Matches a line ending in a figure after at least two blanks: a caption with its amount.
    const std::regex figureAtTheEnd(".*\\S {2,}-?[0-9,]+");
    // Amounts everywhere but in the notes, whose figures are texts of the user's.
    bool inNotes = false;
    for (const std::string& text : lines) {
        // Notes run from the 個別注記表 line up to the 検算 line, which itself falls outside them.
        inNotes = text == "個別注記表" || (inNotes && text != "検算");
        if (!inNotes && std::regex_match(text, figureAtTheEnd)) {
            // Every amount line outside the notes fills the whole width, so its amount ends at the
            // right edge.
            EXPECT_EQ(DisplayWidth(text), 72) << text;
        }
    }
    // The last line is the summary of the checks.
    EXPECT_EQ(lines.back(), review::ChecksSummary(review::CheckStatements(file)));
}

TEST(View, TextPutsTheAmountBelowACaptionTooLongForItsLine) {
    const review::IntermediateFile file = review::ParseIntermediateFile(FileWithData(
        "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"流動資産\" "
        "Amount=\"1488000\"><Item Label=\"投資その他の資産に含まれる長期性預金\">1488000</Item>"
        "</CurrentAssets></Assets></BalanceSheet>"));
    // Width 40, with no checks.
    const std::vector<std::string> lines = LinesOf(review::RenderText(file, {}, 40));
    const auto at =
        std::find(lines.begin(), lines.end(), "    投資その他の資産に含まれる長期性預金");
    ASSERT_NE(at, lines.end());
    // The amount moves to its own line, right-aligned: 31 blanks, then the 9 columns of 1,488,000.
    EXPECT_EQ(*(at + 1), std::string(40 - 9, ' ') + "1,488,000");
    // The group line fits: the indent and 流動資産 take 10 columns, leaving 40 − 10 − 9 = 21 blanks
    // before the amount.
    EXPECT_EQ(*(at - 1), "  流動資産" + std::string(40 - 10 - 9, ' ') + "1,488,000");
}

TEST(View, HtmlIsOnePageWithNothingFromOutside) {
    // The label is escaped twice in the XML, so it parses to a script tag, which the page must
    // escape. The item of 999 against the group's 1000 makes a check fail.
    const review::IntermediateFile file = review::ParseIntermediateFile(FileWithData(
        "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"&amp;lt;script&amp;gt;\" "
        "Amount=\"1000\"><Item Label=\"現金\">999</Item></CurrentAssets></Assets>"
        "</BalanceSheet>"));
    const std::string html = review::RenderHtml(file, review::CheckStatements(file));
    // None of these may appear, so the page loads no script, style sheet or other resource.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(html.find("@page { size: A4"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"failed\">"), std::string::npos);
    EXPECT_NE(html.find("1,000"), std::string::npos);
}

// The notes in the order of the notes table with their captions, whatever order the file
// writes them in.
TEST(View, ListsTheNotesInTheTablesOrderWithTheirCaptions) {
    const review::IntermediateFile file =
        review::ParseIntermediateFile(GoldenBytes("0001-full-year"));
    ASSERT_TRUE(file.Notes);
    // Built without checks.
    const std::vector<review::ViewSection> sections = review::BuildView(file, {});
    const auto notes = std::find_if(sections.begin(), sections.end(), [](const auto& section) {
        return section.Title == "個別注記表";
    });
    ASSERT_NE(notes, sections.end());
    std::vector<std::string> captions;
    for (const review::ViewRow& row : notes->Rows) {
        if (!row.Label.empty()) {
            captions.push_back(row.Label);
            // Japanese captions, never the element names.
            EXPECT_TRUE(std::any_of(row.Label.begin(), row.Label.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x80;
            })) << row.Label;
        }
    }
    const auto position = [&](const std::string& caption) {
        // A caption that is missing gets the size of the list, so the last expectation catches a
        // missing 基準日.
        return std::find(captions.begin(), captions.end(), caption) - captions.begin();
    };
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "継続企業の前提に関する注記");
    EXPECT_LT(position("棚卸資産の評価基準及び評価方法"), position("固定資産の減価償却の方法"));
    EXPECT_LT(position("固定資産の減価償却の方法"), position("有形固定資産の減価償却累計額"));
    EXPECT_LT(position("受取手形割引高"), position("基準日"));
    EXPECT_LT(position("項目名"), position("内容"));
    EXPECT_LT(static_cast<std::size_t>(position("基準日")), captions.size());
}

// A failing group is marked where it stands in every view, and its check leads its part.
TEST(View, MarksAFailingGroupWhereItStandsAndListsFailuresFirst) {
    review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes("0003"));
    // Find hands out a const pointer; the file is the test's own copy, so the cast lets it raise
    // the group amount.
    review::StatementLine& current =
        const_cast<review::StatementLine&>(*file.BalanceSheet.Find("CurrentAssets"));
    *current.Amount += 100;
    // These results feed every view below and are expected to group with 様式 first.
    const std::vector<review::CheckResult> checks = review::CheckFile(file);

    const std::vector<std::string> lines = LinesOf(review::RenderText(file, checks, 90));
    const auto marked = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("【不一致】") != std::string::npos;
    });
    // Exactly one line is marked: the failing group, not its items or its section.
    EXPECT_EQ(marked, 1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.starts_with("  流動資産  【不一致】");
                           }),
              lines.end());
    const std::string html = review::RenderHtml(file, checks);
    EXPECT_NE(html.find("<tr class=\"group marked\"><td class=\"d1\">流動資産<span class=\"mark\""),
              std::string::npos);

    const std::vector<review::CheckGroup> groups = review::GroupChecks(checks);
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0].Title, "様式");
    EXPECT_EQ(groups[1].Title, "貸借対照表");
    // Within its part, the failed check leads.
    EXPECT_EQ(groups[1].Checks.front()->Id, "BalanceSheet/CurrentAssets");
    EXPECT_EQ(groups[1].Checks.front()->State, review::CheckState::Failed);
}

class PageInBrowser : public ::testing::TestWithParam<std::string> {};

// Renders each file's page with its checks and saves a screenshot named after the file.
TEST_P(PageInBrowser, RendersAndIsSavedAsAScreenshot) {
    const review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes(GetParam()));
    ShootInBrowser(review::RenderHtml(file, review::CheckFile(file)), "show-" + GetParam());
}

// The whole year beside its first half, as a browser draws the comparison's page.
TEST(View, ComparisonPageRendersInABrowser) {
    const review::IntermediateFile year =
        review::ParseIntermediateFile(GoldenBytes("0001-full-year"));
    const review::IntermediateFile half =
        review::ParseIntermediateFile(GoldenBytes("0001-first-half-tax-excluded"));
    const std::string html =
        review::RenderComparisonHtml(review::CompareFiles(year, half, review::ComparisonRule()));
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
    ShootInBrowser(html, "show-0001-full-year-against-first-half");
}

INSTANTIATE_TEST_SUITE_P(, PageInBrowser, ::testing::Values("0001-first-half-tax-excluded", "0002"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace zr::test
