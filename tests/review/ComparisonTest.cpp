#include "review/Comparison.h"

#include "GoldenCopy.h"
#include "platform/TextTable.h"
#include "review/ComparisonView.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

using review::ComparedLine;
using review::Yen;

// Last year and this year of a small company: total assets 1,000,000 and sales 2,000,000 this
// year, so that a move counts from 10,000 on the balance sheet and 20,000 below it.
const char* const kPrevious =
    "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"流動資産\" Amount=\"900000\">"
    "<Item Label=\"現金\">380000</Item><Item Label=\"売掛金\">450000</Item>"
    "<Item Label=\"前払費用\">4000</Item><Item Label=\"仮払金\">66000</Item></CurrentAssets>"
    "</Assets><Liabilities Label=\"負債の部\"><CurrentLiabilities Label=\"流動負債\" "
    "Amount=\"400000\"><Item Label=\"買掛金\">400000</Item></CurrentLiabilities></Liabilities>"
    "</BalanceSheet><IncomeStatement><NetSales Label=\"売上高\" Amount=\"1000000\">"
    "<Item Label=\"売上高\">800000</Item><Item Label=\"売上高\">200000</Item></NetSales>"
    "<NonOperatingIncome Label=\"営業外収益\" Amount=\"0\"><Item Label=\"雑収入\">0</Item>"
    "</NonOperatingIncome></IncomeStatement>";
const char* const kCurrent =
    "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"流動資産\" Amount=\"1000000\">"
    "<Item Label=\"現金\">100000</Item><Item Label=\"売掛金\">600000</Item>"
    "<Item Label=\"前払費用\">5000</Item><Item Label=\"未収入金\">295000</Item></CurrentAssets>"
    "</Assets><Liabilities Label=\"負債の部\"><CurrentLiabilities Label=\"流動負債\" "
    "Amount=\"400000\"><Item Label=\"短期借入金\">400000</Item></CurrentLiabilities></Liabilities>"
    "</BalanceSheet><IncomeStatement><NetSales Label=\"売上高\" Amount=\"2000000\">"
    "<Item Label=\"売上高\">1500000</Item><Item Label=\"売上高\">500000</Item></NetSales>"
    "<NonOperatingIncome Label=\"営業外収益\" Amount=\"50000\"><Item Label=\"雑収入\">50000</Item>"
    "</NonOperatingIncome></IncomeStatement>";

review::Comparison CompareFixture(const review::ComparisonRule& rule = {}) {
    return review::CompareFiles(review::ParseIntermediateFile(FileWithData(kCurrent)),
                                review::ParseIntermediateFile(FileWithData(kPrevious)), rule);
}

std::vector<std::string> Captions(const review::ComparedStatement& statement) {
    std::vector<std::string> captions;
    for (const ComparedLine& line : statement.Lines) {
        captions.push_back(std::string(static_cast<std::size_t>(line.Depth) * 2, ' ') + line.Label);
    }
    return captions;
}

// Each line beside its last-year twin: the change, its percent, and whether it is worth a
// question (20 % and 1 % of total assets or of sales).
TEST(Comparison, MatchesLinesAndFlagsTheMovesWorthAQuestion) {
    const review::Comparison comparison = CompareFixture();
    ASSERT_EQ(comparison.Statements.size(), 3u);
    struct Case {
        std::size_t statement;
        std::size_t line;
        const char* label;
        std::optional<Yen> current, previous;
        const char* percent;
        bool flagged;
        const char* move;
    };
    const Case cases[] = {
        {0, 0, "資産の部", std::nullopt, std::nullopt, "―", false, ""},
        {0, 1, "流動資産", 1000000, 900000, "+11.1%", false, "増加"},
        {0, 2, "現金", 100000, 380000, "-73.7%", true, "減少"},
        {0, 3, "売掛金", 600000, 450000, "+33.3%", true, "増加"},
        {0, 4, "前払費用", 5000, 4000, "+25.0%", false, "増加"},      // large, not material
        {0, 5, "仮払金", std::nullopt, 66000, "―", true, "前期のみ"}, // after what it followed
        {0, 6, "未収入金", 295000, std::nullopt, "―", true, "当期のみ"},
        {0, 8, "流動負債", 400000, 400000, "+0.0%", false, "減少"},
        {0, 9, "買掛金", std::nullopt, 400000, "―", true, "前期のみ"}, // led its group
        {0, 10, "短期借入金", 400000, std::nullopt, "―", true, "当期のみ"},
        {1, 0, "売上高", 2000000, 1000000, "+100.0%", true, "増加"},
        {1, 1, "売上高", 1500000, 800000, "+87.5%", true, "増加"}, // twins matched in order
        {1, 2, "売上高", 500000, 200000, "+150.0%", true, "増加"},
        {1, 3, "営業外収益", 50000, 0, "―", true, "増加"}, // from nothing: no percent
        {1, 4, "雑収入", 50000, 0, "―", true, "増加"},
    };
    for (const Case& c : cases) {
        const auto& lines = comparison.Statements[c.statement].Lines;
        ASSERT_LT(c.line, lines.size());
        const ComparedLine& line = lines[c.line];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(line.Label, c.label);
        EXPECT_EQ(line.Current, c.current);
        EXPECT_EQ(line.Previous, c.previous);
        EXPECT_EQ(review::FormatPercent(line.ChangePercent()), c.percent);
        EXPECT_EQ(line.Flagged, c.flagged);
        if (line.Change() != 0) {
            EXPECT_EQ(review::MoveWord(line), c.move);
        }
    }
    EXPECT_EQ(comparison.Statements[0].MaterialBase, 1000000);
    EXPECT_EQ(comparison.Statements[1].MaterialBase, 2000000);
    EXPECT_EQ(Captions(comparison.Statements[0]),
              (std::vector<std::string>{"資産の部", "  流動資産", "    現金", "    売掛金",
                                        "    前払費用", "    仮払金", "    未収入金", "負債の部",
                                        "  流動負債", "    買掛金", "    短期借入金"}));
    EXPECT_TRUE(comparison.Statements[2].Lines.empty());
}

TEST(Comparison, TheRuleIsTheUsersToSet) {
    const auto flaggedLabels = [](const review::Comparison& comparison) {
        std::vector<std::string> labels;
        for (const review::Comparison::FlaggedLine& entry : comparison.Flagged()) {
            labels.push_back(entry.Line->Label);
        }
        return labels;
    };
    // 40 %: the receivables' third is no longer news; 0.05 % of total assets: the prepaid's
    // quarter is.
    EXPECT_EQ(flaggedLabels(CompareFixture({40.0, 1.0})),
              (std::vector<std::string>{"現金", "仮払金", "未収入金", "買掛金", "短期借入金",
                                        "売上高", "売上高", "売上高", "営業外収益", "雑収入"}));
    EXPECT_EQ(flaggedLabels(CompareFixture({20.0, 0.05})).size(), 12u);
}

// A file beside itself: every line in both years, nothing moved, nothing to ask.
TEST(Comparison, AFileBesideItselfFlagsNothing) {
    for (const char* name : {"0001-full-year", "0002", "0003"}) {
        const review::IntermediateFile file = review::ParseIntermediateFile(GoldenBytes(name));
        const review::Comparison comparison = review::CompareFiles(file, file, {});
        EXPECT_TRUE(comparison.Flagged().empty()) << name;
        for (const review::ComparedStatement& statement : comparison.Statements) {
            for (const ComparedLine& line : statement.Lines) {
                EXPECT_FALSE(line.OneYearOnly()) << name << ": " << line.Label;
                EXPECT_EQ(line.Change(), 0) << name << ": " << line.Label;
            }
        }
    }
}

// The terminal's table: the flagged lines first, every row of figures as wide as the terminal
// (a full-width caption counted as two columns), flagged rows marked.
TEST(Comparison, TextListsTheFlaggedLinesFirstAndAlignsItsColumns) {
    const std::vector<std::string> lines =
        LinesOf(review::RenderComparisonText(CompareFixture(), 90));
    const auto at = [&](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.starts_with(start); });
    };
    ASSERT_NE(at("確認したい増減 11件"), lines.end());
    // In the list, below its statement's name; in the statement, indented by its group.
    const auto listed = at("*   現金（減少）");
    const auto inStatement = at("*     現金（減少）");
    ASSERT_NE(listed, lines.end());
    ASSERT_NE(inStatement, lines.end());
    EXPECT_LT(listed, inStatement);
    EXPECT_EQ(*(listed - 1), "貸借対照表");
    EXPECT_NE(at("*     未収入金（当期のみ）"), lines.end());
    ASSERT_NE(at("      前払費用 "), lines.end());
    EXPECT_TRUE(at("      前払費用 ")->ends_with("+25.0%"));
    for (const std::string& line : lines) {
        if (line.ends_with("%") || line.ends_with("―")) {
            EXPECT_EQ(DisplayWidth(line), 90) << line;
        }
    }
}

// The deductions of the balance sheet, which the file writes negative, read as the balances
// they are: accumulated depreciation from 220 to 264.5 million has grown, an allowance that
// fell has fallen, and the terminal and the page say the same. Items of the income statement
// that reduce their group (returns) are written with their own sign and stay as they are.
TEST(Comparison, ADeductionMovesAsItsBalanceDoes) {
    const auto year = [](const char* depreciation, const char* treasury, const char* allowance,
                         const char* returns) {
        return FileWithData(
            std::string(
                "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"流動資産\" "
                "Amount=\"0\"><Item Label=\"貸倒引当金\">") +
            allowance +
            "</Item></CurrentAssets><NoncurrentAssets Label=\"固定資産\" Amount=\"0\">"
            "<Item Label=\"機械装置減価償却累計額\">" +
            depreciation +
            "</Item></NoncurrentAssets></Assets><NetAssets Label=\"純資産の部\">"
            "<Item Label=\"自己株式\">" +
            treasury +
            "</Item></NetAssets></BalanceSheet><IncomeStatement><NetSales Label=\"売上高\" "
            "Amount=\"0\"><Item Label=\"売上値引戻り高\">" +
            returns + "</Item></NetSales></IncomeStatement>");
    };
    const review::Comparison comparison = review::CompareFiles(
        review::ParseIntermediateFile(year("-264500000", "-4000000", "-1500000", "900000")),
        review::ParseIntermediateFile(year("-220000000", "-3000000", "-2000000", "700000")), {});
    struct Case {
        std::size_t statement, line;
        const char* label;
        bool deduction;
        Yen current, previous, change;
        const char* percent;
        const char* move;
    };
    const Case cases[] = {
        {0, 2, "貸倒引当金", true, 1500000, 2000000, -500000, "-25.0%", "減少"},
        {0, 4, "機械装置減価償却累計額", true, 264500000, 220000000, 44500000, "+20.2%", "増加"},
        {0, 6, "自己株式", true, 4000000, 3000000, 1000000, "+33.3%", "増加"},
        {1, 1, "売上値引戻り高", false, 900000, 700000, 200000, "+28.6%", "増加"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_LT(c.line, comparison.Statements[c.statement].Lines.size());
        const ComparedLine& line = comparison.Statements[c.statement].Lines[c.line];
        EXPECT_EQ(line.Label, c.label);
        EXPECT_EQ(line.Deduction, c.deduction);
        EXPECT_EQ(line.Current, c.current);
        EXPECT_EQ(line.Previous, c.previous);
        EXPECT_EQ(line.Change(), c.change);
        EXPECT_EQ(review::FormatPercent(line.ChangePercent()), c.percent);
        EXPECT_EQ(review::MoveWord(line), c.move);
    }

    const std::string text = review::RenderComparisonText(comparison, 100);
    EXPECT_NE(text.find("機械装置減価償却累計額（増加）"), std::string::npos) << text;
    EXPECT_NE(text.find("264,500,000  220,000,000  44,500,000"), std::string::npos) << text;
    EXPECT_NE(text.find(review::kDeductionsText), std::string::npos);
    const std::string html = review::RenderComparisonHtml(comparison);
    EXPECT_NE(html.find("機械装置減価償却累計額<span class=\"flag\" style=\"color:#a60;font-weight:"
                        "bold\">【増加】"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td class=\"amount\">264,500,000</td><td class=\"amount\">220,000,000"
                        "</td><td class=\"amount\">44,500,000</td>"),
              std::string::npos);
    EXPECT_NE(html.find(review::kDeductionsText), std::string::npos);
    // Without deductions nothing is said about them.
    EXPECT_EQ(review::RenderComparisonText(CompareFixture(), 100).find(review::kDeductionsText),
              std::string::npos);
}

} // namespace
} // namespace zr::test
