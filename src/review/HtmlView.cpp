/*
 * Renders a reviewed intermediate file as one HTML page: a header with the company, the fiscal
 * year and the verdict, one section per view from BuildView, then the checks in tables per group
 * from GroupChecks. Every builder appends to one shared string. SectionHtml and ChecksHtml expose
 * the same builders for pages assembled elsewhere, which begin with HtmlPageStart so that they
 * share this style. Captions, texts, titles and details pass through EscapeXmlText before they
 * enter the markup.
 */
#include "review/HtmlView.h"

#include "corptax/ExportTarget.h"
#include "export/TextHelpers.h"
#include "review/StatementView.h"

#include <algorithm>

namespace zr::review {
namespace {

// The .d1 to .d9 rules match the cap in DepthClass. When printing, each statement section starts
// on a new page, except the first.
constexpr const char* kStyle = R"(
:root { color-scheme: light; }
body { font-family: "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "Hiragino Sans",
       "Yu Gothic", "Meiryo", sans-serif; font-size: 10.5pt; color: #111; margin: 2em auto;
       max-width: 60em; padding: 0 1em; }
h1 { font-size: 1.5em; margin: 0; }
.year { margin: .2em 0 1em; color: #444; }
h2 { font-size: 1.15em; border-bottom: 2px solid #333; padding-bottom: .15em; margin: 1.6em 0 .4em;
     break-after: avoid; }
table { border-collapse: collapse; width: 100%; }
td, th { padding: .12em .4em; vertical-align: top; }
tr { break-inside: avoid; }
td.amount, th.amount { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums;
                      width: 9em; }
tr.group td { font-weight: bold; }
tr.group td.amount:not(:empty) { border-top: 1px solid #999; }
tr.marked td { background: #fde4e4; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.mark { color: #b00; font-weight: bold; font-size: .85em; margin-left: .6em; white-space: nowrap; }
h3 { font-size: 1em; margin: 1em 0 .2em; }
td.text, tr.group td.text { white-space: pre-wrap; width: 60%; font-weight: normal; }
.d1 { padding-left: 1.6em; } .d2 { padding-left: 3.2em; } .d3 { padding-left: 4.8em; }
.d4 { padding-left: 6.4em; } .d5 { padding-left: 8em; } .d6 { padding-left: 9.6em; }
.d7 { padding-left: 11.2em; } .d8 { padding-left: 12.8em; } .d9 { padding-left: 14.4em; }
.empty { color: #666; }
.verdict { padding: .5em .8em; border-radius: 4px; font-weight: bold; }
.verdict.ok { background: #e3f4e3; border: 1px solid #5a5; }
.verdict.ng { background: #fde4e4; border: 1px solid #c33; }
table.checks th { text-align: left; border-bottom: 1px solid #333; font-weight: normal; color: #444; }
table.checks td { border-bottom: 1px solid #ddd; }
tr.failed td { background: #fde4e4; }
table.checks td.state { white-space: nowrap; width: 3.5em; }
table.checks td.amount, table.checks th.amount { width: 8em; }
tr.failed td.state { color: #b00; font-weight: bold; }
tr.passed td.state { color: #272; }
tr.shown td { color: #555; }
tr.warning td.state { color: #a60; font-weight: bold; }
tr.warning td { background: #fff4dc; }
@page { size: A4; margin: 15mm 14mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 9.5pt; }
  section.statement { break-before: page; }
  section.statement:first-of-type { break-before: auto; }
  tr.failed td { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// Styled inline as well: the wizard's window draws the page with a subset of CSS.
constexpr const char* kFailedMark =
    "<span class=\"mark\" style=\"color:#b00;font-weight:bold\">【不一致】</span>";

// A section without rows gets a note instead of an empty table. A row with text shows it in a wide
// text column; otherwise its amount cell stays blank when it has no amount.
void Section(const ViewSection& section, std::string& html) {
    html += "<section class=\"statement\">\n<h2>" + EscapeXmlText(section.Title) + "</h2>\n";
    if (section.Rows.empty()) {
        html += "<p class=\"empty\">（記載なし）</p>\n</section>\n";
        return;
    }
    html += "<table>\n";
    for (const ViewRow& row : section.Rows) {
        // A failed group row gets "group marked", a plain row no class attribute at all.
        const std::string classes = std::string(row.Group ? "group" : "") +
                                    (row.Group && row.Failed ? " " : "") +
                                    (row.Failed ? "marked" : "");
        html += classes.empty() ? "<tr>" : "<tr class=\"" + classes + "\">";
        // The inline-styled mark follows the escaped caption, so a failed row is still flagged
        // where the page's classes are not applied.
        const std::string label = EscapeXmlText(row.Label) + (row.Failed ? kFailedMark : "");
        if (!row.Text.empty()) {
            html += "<td" + DepthClass(row.Depth) + ">" + label + "</td><td class=\"text\">" +
                    EscapeXmlText(row.Text) + "</td>";
        } else {
            html += "<td" + DepthClass(row.Depth) + ">" + label + "</td><td class=\"amount\">" +
                    (row.Amount ? FormatYen(*row.Amount) : "") + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n</section>\n";
}

// Shown, and any value the switch does not list, fall through to "shown".
const char* RowClass(CheckState state) {
    switch (state) {
    case CheckState::Passed:
        return "passed";
    case CheckState::Failed:
        return "failed";
    case CheckState::Warning:
        return "warning";
    case CheckState::Shown:
        break;
    }
    return "shown";
}

void CheckRow(const CheckResult& check, std::string& html) {
    html += std::string("<tr class=\"") + RowClass(check.State) + "\"><td class=\"state\">" +
            StateWord(check.State) + "</td><td>" + EscapeXmlText(check.Title) + "</td>";
    // Checks without figures put their detail across the three amount columns.
    if (!check.HasFigures()) {
        html += "<td class=\"text\" colspan=\"3\">" + EscapeXmlText(check.Detail) + "</td></tr>\n";
        return;
    }
    // Shown rows show only the written amount; only Failed and Warning rows show the difference.
    const bool compared = check.State != CheckState::Shown;
    const bool differs = check.State == CheckState::Failed || check.State == CheckState::Warning;
    html += "<td class=\"amount\">" + FormatYen(check.Written) + "</td><td class=\"amount\">" +
            (compared ? FormatYen(check.Expected) : "") + "</td><td class=\"amount\">" +
            (differs ? FormatYen(check.Difference()) : "") + "</td></tr>\n";
}

void Checks(const std::vector<CheckResult>& checks, std::string& html) {
    html += "<section class=\"checks\">\n<h2>検算</h2>\n";
    // Each group gets its own heading and table, with the column header repeated.
    for (const CheckGroup& group : GroupChecks(checks)) {
        html += "<h3>" + EscapeXmlText(group.Title) +
                "</h3>\n<table class=\"checks\">\n"
                "<tr><th>結果</th><th>内容</th><th class=\"amount\">記載</th>"
                "<th class=\"amount\">計算</th><th class=\"amount\">差額</th></tr>\n";
        for (const CheckResult* check : group.Checks) {
            CheckRow(*check, html);
        }
        html += "</table>\n";
    }
    html += "</section>\n";
}

} // namespace

std::string DepthClass(int depth) {
    // Depth 0 or below gives nothing; depths above 9 share d9, so depth 12 gives " class=\"d9\"".
    return depth <= 0 ? std::string() : " class=\"d" + std::to_string(std::min(depth, 9)) + "\"";
}

std::string HtmlPageStart(const std::string& title, std::string_view extraStyle,
                          std::string_view extraHead) {
    // extraHead goes in as it stands, before the title. extraStyle follows kStyle, so its rules
    // win over those of equal specificity.
    return std::string(kReviewPageOpening) + std::string(extraHead) + "<title>" +
           EscapeXmlText(title) + "</title>\n<style>" + kStyle + std::string(extraStyle) +
           "</style>\n</head>\n<body>\n";
}

std::string SectionHtml(const ViewSection& section) {
    std::string html;
    Section(section, html);
    return html;
}

std::string ChecksHtml(const std::vector<CheckResult>& checks) {
    std::string html;
    Checks(checks, html);
    return html;
}

std::string RenderHtml(const IntermediateFile& file, const std::vector<CheckResult>& checks) {
    // The verdict box is "ng" when any check failed, and then it also points to the checks at the
    // end of the page.
    const bool failed = AnyFailed(checks);
    std::string html = HtmlPageStart(FileHeading(file)) + "<header>\n<h1>" +
                       EscapeXmlText(file.Company) + "</h1>\n<p class=\"year\">事業年度 " +
                       EscapeXmlText(FiscalYearText(file)) + "</p>\n<p class=\"verdict " +
                       (failed ? "ng" : "ok") + "\">" + EscapeXmlText(ChecksSummary(checks)) +
                       (failed ? "（不一致の内容は末尾の検算をご覧ください）" : "") +
                       "</p>\n</header>\n";
    // The statements come first and the checks last, which is where the verdict's note sends the
    // reader.
    for (const ViewSection& section : BuildView(file, checks)) {
        Section(section, html);
    }
    Checks(checks, html);
    html += "</body>\n</html>\n";
    return html;
}

} // namespace zr::review
