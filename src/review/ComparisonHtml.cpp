/*
 * Renders a Comparison as HTML. ComparisonSectionsHtml writes the section of flagged lines and
 * then one section per statement. RenderComparisonHtml wraps these in a page with the company,
 * both years and both companies, and the warnings. Both kinds of table share HeaderRow and
 * FiguresCells, so their five columns line up. Every text taken from the comparison passes through
 * EscapeXmlText.
 */
#include "export/TextHelpers.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/StatementView.h"

namespace zr::review {

// Passed to HtmlPageStart beside the page's own style. print-color-adjust keeps the tint of
// flagged rows when the page is printed.
const char* const kComparisonStyle = R"(
body { max-width: 72em; }
td.amount, th.amount { width: 8.5em; }
td.percent, th.percent { text-align: right; white-space: nowrap; width: 5.5em;
                         font-variant-numeric: tabular-nums; }
th { font-weight: normal; color: #444; border-bottom: 1px solid #333; }
tr.flagged td { background: #fff4dc; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.flag { color: #a60; font-weight: bold; font-size: .85em; margin-left: .6em; white-space: nowrap; }
.rule { color: #444; font-size: .9em; }
)";

namespace {

// A percent cell says its alignment in the markup too: the wizard's window draws the page with
// a subset of CSS that leaves the class's alignment of these cells out.
constexpr const char* kPercentHeader = "<th class=\"percent\" align=\"right\">";
constexpr const char* kPercentCell = "<td class=\"percent\" align=\"right\">";

// A year without a figure gets an empty cell.
std::string Amount(const std::optional<Yen>& amount) {
    return amount ? FormatYen(*amount) : std::string();
}

// Five columns: caption, 当期, 前期, 増減, 増減率. FiguresCells must write the last four in this order.
void HeaderRow(std::string& html) {
    html += "<tr><th></th><th class=\"amount\">当期</th><th class=\"amount\">前期</th>"
            "<th class=\"amount\">増減</th>" +
            std::string(kPercentHeader) + "増減率</th></tr>\n";
}

void FiguresCells(const ComparedLine& line, std::string& html) {
    // A line with no figure in either year, such as a group without amounts, leaves the change and
    // percent cells empty instead of showing 0 and ―.
    const bool figures = line.Current || line.Previous;
    html += "<td class=\"amount\">" + Amount(line.Current) + "</td><td class=\"amount\">" +
            Amount(line.Previous) + "</td><td class=\"amount\">" +
            (figures ? FormatYen(line.Change()) : "") + "</td>" + kPercentCell +
            (figures ? EscapeXmlText(FormatPercent(line.ChangePercent())) : "") + "</td>";
}

std::string RowOpening(const ComparedLine& line) {
    // Gives "group", "flagged", or "group flagged"; the space goes in only when both apply.
    const std::string classes = std::string(line.Group ? "group" : "") +
                                (line.Group && line.Flagged ? " " : "") +
                                (line.Flagged ? "flagged" : "");
    return classes.empty() ? "<tr>" : "<tr class=\"" + classes + "\">";
}

// Which way the line moved, strong on a flagged line. Styled inline as well: the wizard's
// window draws the page with a subset of CSS.
std::string FlagMark(const ComparedLine& line) {
    // The colour is the one .flag sets, so the mark looks the same where the class is ignored.
    return std::string("<span class=\"flag\" style=\"color:") + (line.Flagged ? "#a60" : "#666") +
           ";font-weight:bold\">【" + EscapeXmlText(MoveWord(line)) + "】</span>";
}

} // namespace

std::string ComparisonSectionsHtml(const Comparison& comparison) {
    const std::vector<Comparison::FlaggedLine> flagged = comparison.Flagged();
    // The heading counts the flagged lines. The deductions note is added only when some line shows
    // a deduction.
    std::string html = "<section class=\"flagged\">\n<h2>確認したい増減 " +
                       std::to_string(flagged.size()) + "件</h2>\n<p class=\"rule\">" +
                       EscapeXmlText(RuleText(comparison.Rule)) +
                       (comparison.HasDeductions() ? "<br>" + EscapeXmlText(kDeductionsText) : "") +
                       "</p>\n";
    if (flagged.empty()) {
        html += "<p class=\"empty\">（該当なし）</p>\n";
    } else {
        html += "<table>\n";
        HeaderRow(html);
        for (const Comparison::FlaggedLine& entry : flagged) {
            // The statement's title goes before the caption because flagged lines of several
            // statements share one table. Every row here carries the move mark.
            html += "<tr><td>" + EscapeXmlText(entry.Statement->Title + " " + entry.Line->Label) +
                    FlagMark(*entry.Line) + "</td>";
            FiguresCells(*entry.Line, html);
            html += "</tr>\n";
        }
        html += "</table>\n";
    }
    html += "</section>\n";
    for (const ComparedStatement& statement : comparison.Statements) {
        html += "<section class=\"statement\">\n<h2>" + EscapeXmlText(statement.Title) + "</h2>\n";
        // A statement without lines still gets its heading, with 記載なし.
        if (statement.Lines.empty()) {
            html += "<p class=\"empty\">（記載なし）</p>\n</section>\n";
            continue;
        }
        html += "<table>\n";
        HeaderRow(html);
        for (const ComparedLine& line : statement.Lines) {
            // DepthClass indents by the line's depth. The mark appears on flagged lines and on
            // lines of one year only.
            html += RowOpening(line) + "<td" + DepthClass(line.Depth) + ">" +
                    EscapeXmlText(line.Label) +
                    (line.Flagged || line.OneYearOnly() ? FlagMark(line) : "") + "</td>";
            FiguresCells(line, html);
            html += "</tr>\n";
        }
        html += "</table>\n</section>\n";
    }
    return html;
}

std::string RenderComparisonHtml(const Comparison& comparison) {
    // Both companies are written next to their years, so the pair is visible when OtherCompany is
    // warned of.
    std::string html = HtmlPageStart(comparison.Company + "  前期比較", kComparisonStyle) +
                       "<header>\n<h1>" + EscapeXmlText(comparison.Company) +
                       "</h1>\n<p class=\"year\">当期 " + EscapeXmlText(comparison.CurrentYear) +
                       "　" + EscapeXmlText(comparison.Company) + "<br>前期 " +
                       EscapeXmlText(comparison.PreviousYear) + "　" +
                       EscapeXmlText(comparison.PreviousCompany) + "</p>\n";
    for (const ComparisonWarning warning : comparison.Warnings) {
        html += "<p class=\"warning\" style=\"color:#a00;font-weight:bold\">注意: " +
                EscapeXmlText(WarningText(warning)) + "</p>\n";
    }
    // The header and the page are closed after the sections.
    return html + "</header>\n" + ComparisonSectionsHtml(comparison) + "</body>\n</html>\n";
}

} // namespace zr::review
