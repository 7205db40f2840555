/*
 * Renders the report as HTML. RenderReportIndex builds one page holding a summary, a change chart
 * and the client table, with an inline script that sorts, filters and pages it. RenderClientPage
 * builds one page per read file with key figures as a table and bars, then the statements (beside
 * last year when a comparison exists) and the checks. The content policy allows only inline style
 * and script. Table cells carry data-value attributes the script sorts on, and rows carry
 * data-failed and data-flagged for its filters. Amounts and percentages print a negative sign as
 * △.
 */
#include "cli/OfficeReportHtml.h"

#include "export/TextHelpers.h"
#include "platform/Translation.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/StatementView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zr::cli {
namespace {

// Nothing but the page itself: no file, font, picture or address is ever fetched.
constexpr const char* kPolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n";

// tr.paged is hidden only on screen, so a printout holds every row that passes the filters, while
// tr.filtered is hidden in print too.
constexpr const char* kIndexStyle = R"(
body { max-width: none; margin: 1em; }
table.clients { font-size: .86em; }
table.clients th { position: sticky; top: 0; background: #f4f4f4; border-bottom: 1px solid #333;
                   font-weight: normal; color: #333; vertical-align: bottom; text-align: left;
                   word-break: keep-all; }
table.clients td { border-bottom: 1px solid #ddd; }
table.clients td.company { min-width: 11em; }
table.clients td.year, table.clients td.kind, table.clients td.code { white-space: nowrap; }
table.clients td.num, table.clients th.num { text-align: right; white-space: nowrap;
                                             font-variant-numeric: tabular-nums; }
table.clients td.figure span { display: block; }
.last { color: #555; } .change { color: #333; } .none { color: #888; }
td.bad, span.bad { color: #b00; font-weight: bold; }
tr.failed-run td { background: #fde4e4; }
.reason { display: block; font-size: .9em; color: #7a1a1a; }
.time { display: block; color: #555; font-size: .9em; }
.summary { margin: .3em 0 1em; }
#controls { margin: .6em 0; }
#controls label { margin-right: 1.2em; }
th[data-sort] { cursor: pointer; }
th[aria-sort="ascending"]::after { content: " ▲"; }
th[aria-sort="descending"]::after { content: " ▼"; }
tr.filtered { display: none; }
figure.chart { margin: .5em 0 1em; }
figure.chart svg { max-width: 100%; height: auto; }
@media screen { tr.paged { display: none; } }
@page { size: A4 landscape; margin: 10mm 8mm; }
@media print {
  body { font-size: 7.5pt; margin: 0; }
  #controls, #pager { display: none; }
  table.clients th { position: static; }
  figure.chart { break-after: page; }
}
)";

// Added after the comparison style on each client page; the nav link back to the index is left out
// of print.
constexpr const char* kClientStyle = R"(
table.key td.amount, table.key th.amount { width: 9em; }
figure.chart { margin: .6em 0; }
figure.chart svg { max-width: 100%; height: auto; }
nav { margin-bottom: 1em; font-size: .9em; }
.none { color: #888; }
@page { size: A4 portrait; margin: 15mm 14mm; }
@media print { nav { display: none; } }
)";

// Sorts the table by a header's column (again: the other way), filters it to the clients with
// failed checks or flagged moves and shows it in pages of 50 rows; without it the table stands
// whole in the data list's order.
constexpr const char* kIndexScript = R"(<script>
(function () {
  var table = document.getElementById('clients');
  if (!table || !table.tBodies.length) return;
  var body = table.tBodies[0];
  var rows = Array.prototype.slice.call(body.rows);
  var size = 50, page = 0;
  var controls = document.getElementById('controls');
  var failedOnly = document.getElementById('failed-only');
  var flaggedOnly = document.getElementById('flagged-only');
  var pager = document.getElementById('pager');
  controls.hidden = false;
  function passes(row) {
    return (!failedOnly.checked || row.getAttribute('data-failed') !== '0') &&
           (!flaggedOnly.checked || row.getAttribute('data-flagged') !== '0');
  }
  function draw() {
    var shown = rows.filter(passes);
    var pages = Math.max(1, Math.ceil(shown.length / size));
    if (page >= pages) page = pages - 1;
    rows.forEach(function (row) { row.classList.add('filtered'); row.classList.remove('paged'); });
    shown.forEach(function (row, i) {
      row.classList.remove('filtered');
      if (Math.floor(i / size) !== page) row.classList.add('paged');
    });
    pager.hidden = pages < 2;
    document.getElementById('page-of').textContent = (page + 1) + ' / ' + pages;
    document.getElementById('shown-count').textContent = shown.length;
  }
  function key(row, column, numeric) {
    var cell = row.cells[column];
    var value = cell.getAttribute('data-value');
    if (numeric) return value === null || value === '' ? null : Number(value);
    return value !== null ? value : cell.textContent;
  }
  Array.prototype.forEach.call(table.tHead.rows[0].cells, function (th, column) {
    if (!th.hasAttribute('data-sort')) return;
    th.tabIndex = 0;
    function sort() {
      var up = th.getAttribute('aria-sort') !== 'ascending';
      var numeric = th.getAttribute('data-sort') === 'number';
      Array.prototype.forEach.call(table.tHead.rows[0].cells, function (other) {
        other.removeAttribute('aria-sort');
      });
      th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      rows.sort(function (a, b) {
        var x = key(a, column, numeric), y = key(b, column, numeric);
        if (x === y) return 0;
        if (x === null) return 1;
        if (y === null) return -1;
        var order = numeric ? x - y : String(x).localeCompare(String(y), 'ja');
        return up ? order : -order;
      });
      rows.forEach(function (row) { body.appendChild(row); });
      draw();
    }
    th.addEventListener('click', sort);
    th.addEventListener('keydown', function (e) { if (e.key === 'Enter') sort(); });
  });
  failedOnly.addEventListener('change', function () { page = 0; draw(); });
  flaggedOnly.addEventListener('change', function () { page = 0; draw(); });
  document.getElementById('previous-page').addEventListener('click', function () {
    if (page > 0) { page--; draw(); }
  });
  document.getElementById('next-page').addEventListener('click', function () { page++; draw(); });
  draw();
})();
</script>
)";

// N_ only marks the names for the catalogue; Tr translates them where they are printed.
const char* const kFigureNames[kKeyFigureCount] = {
    N_("Sales"), N_("Ordinary income"), N_("Net income"), N_("Total assets"), N_("Net assets")};
// Parallel to KeyFigures, index for index; used in data-figure attributes.
constexpr const char* kFigureIds[kKeyFigureCount] = {"sales", "ordinary-income", "net-income",
                                                     "total-assets", "net-assets"};
// Positions in KeyFigures of the two figures the change chart plots.
constexpr std::size_t kSales = 0;
constexpr std::size_t kOrdinaryIncome = 1;

std::string Escape(const std::string& text) {
    return EscapeXmlText(text);
}

// Attribute values are escaped as text plus the quote.
std::string Attribute(const std::string& text) {
    // The text is escaped first and then its quotes, so a"b becomes a&quot;b.
    std::string escaped = EscapeXmlText(text);
    std::string out;
    for (char c : escaped) {
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return out;
}

// Dividing by the absolute value keeps the sign on the direction of change. Before -100 and now
// -50 give +50 * 100 / 100 = +50%. A missing figure or a zero base gives nullopt.
std::optional<double> PercentChange(const std::optional<review::Yen>& now,
                                    const std::optional<review::Yen>& before) {
    if (!now || !before || *before == 0) {
        return std::nullopt;
    }
    return static_cast<double>(*now - *before) * 100.0 / std::fabs(static_cast<double>(*before));
}

// Like FormatReportYen: a leading minus becomes △.
std::string Percent(std::optional<double> percent) {
    std::string text = review::FormatPercent(percent);
    if (!text.empty() && text.front() == '-') {
        text.replace(0, 1, "△");
    }
    return text;
}

// A whole number for the sizes SVG takes as integers.
std::string Whole(double value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}

// One decimal is enough for SVG coordinates and keeps the markup short.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Only Written and NotOffered count as no failure. NoFile, NotIntermediate, Refused, Stopped,
// InUse and Failed are shown as failed runs.
bool RunFailed(ReportResult result) {
    return result != ReportResult::Written && result != ReportResult::NotOffered;
}

// data-value holds this year's figure for the script's sort, and is empty when there is none,
// which the script sorts last.
std::string KeyFigureCell(const ReportRow& row, std::size_t i) {
    const std::optional<review::Yen>& now = row.ThisYear[i];
    const std::optional<review::Yen>& before = row.LastYear[i];
    std::string html = "<td class=\"num figure\" data-figure=\"" + std::string(kFigureIds[i]) +
                       "\" data-value=\"" + (now ? std::to_string(*now) : "") + "\">";
    // A row without a read file shows only a dash.
    if (!row.File) {
        return html + "<span class=\"none\">―</span></td>";
    }
    html += "<span class=\"this\" data-yen=\"" + (now ? std::to_string(*now) : "") + "\">" +
            (now ? FormatReportYen(*now) : "―") + "</span>";
    // Without a comparison, last year reads "no previous year" and no change is shown.
    if (!row.Comparison) {
        return html + "<span class=\"last none\">" + Escape(Tr("no previous year")) +
               "</span></td>";
    }
    html += "<span class=\"last\" data-yen=\"" + (before ? std::to_string(*before) : "") + "\">" +
            (before ? FormatReportYen(*before) : "―") + "</span>";
    // The change and its percentage need both years. The percentage itself may still be empty,
    // when last year is 0.
    if (now && before) {
        html += "<span class=\"change\">" + FormatReportYen(*now - *before) + " (" +
                Escape(Percent(PercentChange(now, before))) + ")</span>";
    }
    return html + "</td>";
}

// Only the Failed column marks a count above 0 as bad.
std::string CountCell(int count, bool bad) {
    return "<td class=\"num" + std::string(bad && count > 0 ? " bad" : "") + "\" data-value=\"" +
           std::to_string(count) + "\">" + std::to_string(count) + "</td>";
}

std::string EmptyCount() {
    return "<td class=\"num none\" data-value=\"\">―</td>";
}

// data-failed is 1 for a failed run, so the "only failed checks or runs" filter keeps it even with
// no checks. data-flagged holds the count of flagged moves.
std::string IndexRow(const ReportRow& row) {
    const ReportEntry& entry = row.Entry;
    const bool failedRun = RunFailed(entry.Result);
    std::string html = "<tr data-code=\"" + Attribute(entry.Code) + "\" data-failed=\"" +
                       std::to_string(failedRun ? 1 : row.Failed) + "\" data-flagged=\"" +
                       std::to_string(row.FlaggedMoves) + "\"" +
                       (failedRun ? " class=\"failed-run\"" : "") + ">";
    const std::string code = Escape(entry.Code);
    // The code links to the page only when a page was named and written without refusal.
    html += "<td class=\"code\">" +
            (row.Page.empty() || !row.PageRefusal.empty()
                 ? code
                 : "<a href=\"" + Attribute(row.Page) + "\">" + code + "</a>") +
            "</td>";
    html += "<td class=\"company\">" + Escape(entry.Company) + "</td>";
    html += "<td class=\"year\">" + Escape(entry.Year) + "</td>";
    html += "<td class=\"kind\">" + Escape(KindWord(entry.Kind)) + "</td>";
    html += "<td class=\"result" + std::string(failedRun ? " bad" : "") + "\">" +
            Escape(ResultWord(entry.Result));
    if (!entry.Reason.empty()) {
        html += "<span class=\"reason\">" + Escape(entry.Reason) + "</span>";
    }
    if (!row.PageRefusal.empty()) {
        html += "<span class=\"reason\">" +
                Escape(Tr("the page was not written: {1}", {row.PageRefusal})) + "</span>";
    }
    html += "</td><td class=\"file\">";
    if (!entry.File.empty()) {
        html += Escape(entry.File.filename().string()) + "<span class=\"time\">" +
                Escape(row.FileTime) + "</span>";
    }
    html += "</td>";
    // The flagged count shows only with a comparison. Otherwise an empty data-value makes the
    // script sort the row last.
    if (row.File) {
        html +=
            CountCell(row.Passed, false) + CountCell(row.Failed, true) +
            CountCell(row.Warnings, false) +
            (row.Comparison ? CountCell(static_cast<int>(row.FlaggedMoves), false) : EmptyCount());
    } else {
        html += EmptyCount() + EmptyCount() + EmptyCount() + EmptyCount();
    }
    for (std::size_t i = 0; i < kKeyFigureCount; ++i) {
        html += KeyFigureCell(row, i);
    }
    return html + "</tr>\n";
}

// A scale that takes every value in: ±limit, limit a round figure of at least 10 (percent).
double AxisLimit(const std::vector<double>& values) {
    double largest = 10.0;
    for (double value : values) {
        largest = std::max(largest, std::fabs(value));
    }
    largest = std::min(largest, 100.0);
    return std::ceil(largest / 10.0) * 10.0;
}

// Every client's change in sales (across) and in ordinary income (up), in percent against last
// year; a change beyond the scale stands at its edge. The clients with flagged moves are named.
std::string ChangeChart(const OfficeReport& report) {
    // One point of the chart: the row, and its sales and ordinary-income changes in percent.
    struct Mark {
        const ReportRow* row;
        double x;
        double y;
    };
    std::vector<Mark> marks;
    std::vector<double> values;
    for (const ReportRow& row : report.Rows) {
        const auto sales = PercentChange(row.ThisYear[kSales], row.LastYear[kSales]);
        const auto income =
            PercentChange(row.ThisYear[kOrdinaryIncome], row.LastYear[kOrdinaryIncome]);
        // Only rows with a comparison and both percentages are plotted; a zero base last year
        // leaves a row out.
        if (row.Comparison && sales && income) {
            marks.push_back({&row, *sales, *income});
            values.push_back(*sales);
            values.push_back(*income);
        }
    }
    std::string html = "<figure class=\"chart\" id=\"change-chart\">\n<figcaption>" +
                       Escape(Tr("Change against last year: sales (across) and ordinary income "
                                 "(up), in percent; clients with flagged moves named")) +
                       "</figcaption>\n";
    if (marks.empty()) {
        return html + "<p class=\"empty\">" +
               Escape(Tr("No client has figures of two years to set side by side.")) +
               "</p>\n</figure>\n";
    }
    // Both axes share this one limit, so the plot is symmetric around 0 in each direction.
    const double limit = AxisLimit(values);
    constexpr double kWidth = 720;
    constexpr double kHeight = 420;
    constexpr double kLeft = 60;
    constexpr double kTop = 16;
    constexpr double kPlotWidth = kWidth - kLeft - 60; // room for a name at the right edge
    constexpr double kPlotHeight = kHeight - kTop - 44;
    // The clamp pins a change beyond the scale to the edge. With limit 30 and kPlotWidth 720 - 60
    // - 60 = 600, 0 maps to 60 + 0.5 * 600 = 360 and +45 maps to 660.
    const auto x = [&](double value) {
        return kLeft + (std::clamp(value, -limit, limit) + limit) / (2 * limit) * kPlotWidth;
    };
    // SVG's y grows downward, hence limit minus value. With kPlotHeight 420 - 16 - 44 = 360,
    // +limit maps to 16 and -limit to 376.
    const auto y = [&](double value) {
        return kTop + (limit - std::clamp(value, -limit, limit)) / (2 * limit) * kPlotHeight;
    };
    html += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Whole(kWidth) + "\" height=\"" +
            Whole(kHeight) + "\" viewBox=\"0 0 " + Whole(kWidth) + " " + Whole(kHeight) +
            "\" role=\"img\" aria-label=\"" +
            Attribute(Tr("Change in sales and in ordinary income")) +
            "\" style=\"font: 11px sans-serif\">\n";
    // Five grid lines each way, at -limit, -limit/2, 0, +limit/2 and +limit; the zero lines are
    // darker.
    for (int step = -2; step <= 2; ++step) {
        const double value = limit * step / 2;
        const std::string stroke = step == 0 ? "#555" : "#ddd";
        html += "<line x1=\"" + Number(x(value)) + "\" y1=\"" + Number(kTop) + "\" x2=\"" +
                Number(x(value)) + "\" y2=\"" + Number(kTop + kPlotHeight) + "\" stroke=\"" +
                stroke + "\"/>\n<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(y(value)) +
                "\" x2=\"" + Number(kLeft + kPlotWidth) + "\" y2=\"" + Number(y(value)) +
                "\" stroke=\"" + stroke + "\"/>\n";
        // The same label serves both the x axis below and the y axis at the left.
        const std::string label = Escape(Percent(value));
        html += "<text x=\"" + Number(x(value)) + "\" y=\"" + Number(kTop + kPlotHeight + 14) +
                "\" text-anchor=\"middle\" fill=\"#444\">" + label + "</text>\n<text x=\"" +
                Number(kLeft - 6) + "\" y=\"" + Number(y(value) + 4) +
                "\" text-anchor=\"end\" fill=\"#444\">" + label + "</text>\n";
    }
    html += "<text x=\"" + Number(kLeft + kPlotWidth / 2) + "\" y=\"" + Number(kHeight - 6) +
            "\" text-anchor=\"middle\" fill=\"#222\">" + Escape(Tr("Sales")) + "</text>\n";
    html += "<text x=\"14\" y=\"" + Number(kTop + kPlotHeight / 2) +
            "\" text-anchor=\"middle\" fill=\"#222\" transform=\"rotate(-90 14 " +
            Number(kTop + kPlotHeight / 2) + ")\">" + Escape(Tr("Ordinary income")) + "</text>\n";
    for (const Mark& mark : marks) {
        // A flagged client gets a larger orange mark and its code beside it; each mark's title
        // names the client and both changes.
        const bool flagged = mark.row->FlaggedMoves > 0;
        html +=
            "<g class=\"mark\" data-code=\"" + Attribute(mark.row->Entry.Code) +
            "\"><circle cx=\"" + Number(x(mark.x)) + "\" cy=\"" + Number(y(mark.y)) + "\" r=\"" +
            (flagged ? "5" : "4") + "\" fill=\"" + (flagged ? "#d9822b" : "#5b7fa6") +
            "\" stroke=\"#fff\"><title>" +
            Escape(mark.row->Entry.Code + " " + mark.row->Entry.Company + "  " + Tr("Sales") + " " +
                   Percent(mark.x) + " / " + Tr("Ordinary income") + " " + Percent(mark.y)) +
            "</title></circle>";
        if (flagged) {
            html += "<text x=\"" + Number(x(mark.x) + 7) + "\" y=\"" + Number(y(mark.y) - 6) +
                    "\" fill=\"#8a4a00\">" + Escape(mark.row->Entry.Code) + "</text>";
        }
        html += "</g>\n";
    }
    return html + "</svg>\n</figure>\n";
}

// This year's and last year's bars of each key figure, each figure on its own scale: a small
// company's income beside its sales would otherwise not show.
std::string KeyFigureBars(const ReportRow& row) {
    // kBarArea is 640 - 110 - 150 = 380 units between the name column and the value text.
    constexpr double kWidth = 640;
    constexpr double kLabel = 110;
    constexpr double kValue = 150;
    constexpr double kBarArea = kWidth - kLabel - kValue;
    constexpr double kRow = 40;
    const double height = kRow * kKeyFigureCount + 24;
    std::string html =
        "<figure class=\"chart\" id=\"key-chart\"><svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        Whole(kWidth) + "\" height=\"" + Whole(height) + "\" viewBox=\"0 0 " + Whole(kWidth) + " " +
        Whole(height) + "\" role=\"img\" aria-label=\"" +
        Attribute(Tr("Key figures, this year and last year")) +
        "\" style=\"font: 11px sans-serif\">\n";
    for (std::size_t i = 0; i < kKeyFigureCount; ++i) {
        const double top = kRow * static_cast<double>(i);
        // A missing figure is drawn as 0. Last year counts only with a comparison, so a row
        // without one has no last-year bar.
        const review::Yen now = row.ThisYear[i].value_or(0);
        const review::Yen before = row.Comparison ? row.LastYear[i].value_or(0) : 0;
        // The floor of 1 keeps the division defined when both figures are 0.
        const double largest = std::max(
            {std::fabs(static_cast<double>(now)), std::fabs(static_cast<double>(before)), 1.0});
        // With a negative figure, the zero line moves to the middle and each side gets half the
        // area. Example: now 500, before -200 puts zero at 110 + 190 = 300; the 500 bar runs 190
        // to the right, and the -200 bar runs 76 to the left.
        const bool negative = now < 0 || before < 0;
        const double zero = kLabel + (negative ? kBarArea / 2 : 0);
        const double span = negative ? kBarArea / 2 : kBarArea;
        html += "<text x=\"0\" y=\"" + Number(top + 20) + "\" fill=\"#222\">" +
                Escape(Tr(kFigureNames[i])) + "</text>\n";
        const auto bar = [&](review::Yen value, double offset, const char* colour,
                             const std::string& label) {
            // A negative value's bar starts left of zero, and a width of at least 0.5 keeps a zero
            // bar visible.
            const double length = std::fabs(static_cast<double>(value)) / largest * span;
            const double left = value < 0 ? zero - length : zero;
            html += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top + offset) + "\" width=\"" +
                    Number(std::max(length, 0.5)) + "\" height=\"13\" fill=\"" + colour +
                    "\"/><text x=\"" + Number(kWidth) + "\" y=\"" + Number(top + offset + 11) +
                    "\" text-anchor=\"end\" fill=\"#222\">" + Escape(label) + "</text>\n";
        };
        bar(now, 4, "#2f5d8a", Tr("This year") + std::string(" ") + FormatReportYen(now));
        if (row.Comparison) {
            bar(before, 19, "#a9bfd6",
                Tr("Last year") + std::string(" ") + FormatReportYen(before));
        }
        html += "<line x1=\"" + Number(zero) + "\" y1=\"" + Number(top + 2) + "\" x2=\"" +
                Number(zero) + "\" y2=\"" + Number(top + 35) + "\" stroke=\"#555\"/>\n";
    }
    // The legend sits below the five figure rows; its last-year entry appears only with a
    // comparison.
    const double legend = kRow * kKeyFigureCount + 14;
    html += "<rect x=\"" + Number(kLabel) + "\" y=\"" + Number(legend - 9) +
            "\" width=\"12\" height=\"10\" fill=\"#2f5d8a\"/><text x=\"" + Number(kLabel + 16) +
            "\" y=\"" + Number(legend) + "\">" + Escape(Tr("This year")) + "</text>\n";
    if (row.Comparison) {
        html += "<rect x=\"" + Number(kLabel + 90) + "\" y=\"" + Number(legend - 9) +
                "\" width=\"12\" height=\"10\" fill=\"#a9bfd6\"/><text x=\"" +
                Number(kLabel + 106) + "\" y=\"" + Number(legend) + "\">" +
                Escape(Tr("Last year")) + "</text>\n";
    }
    return html + "</svg></figure>\n";
}

// Same order and ids as the index's figure cells. Without a comparison, the last-year, change and
// percent cells hold only "no previous year" and blanks.
std::string KeyFigureTable(const ReportRow& row) {
    std::string html = "<table class=\"key\" id=\"key-figures\">\n<tr><th></th><th "
                       "class=\"amount\">" +
                       Escape(Tr("This year")) + "</th><th class=\"amount\">" +
                       Escape(Tr("Last year")) + "</th><th class=\"amount\">" +
                       Escape(Tr("Change")) + "</th><th class=\"amount\">" +
                       Escape(Tr("Change %")) + "</th></tr>\n";
    for (std::size_t i = 0; i < kKeyFigureCount; ++i) {
        const std::optional<review::Yen>& now = row.ThisYear[i];
        const std::optional<review::Yen>& before = row.LastYear[i];
        html += "<tr data-figure=\"" + std::string(kFigureIds[i]) + "\"><td>" +
                Escape(Tr(kFigureNames[i])) + "</td><td class=\"amount this\" data-yen=\"" +
                (now ? std::to_string(*now) : "") + "\">" + (now ? FormatReportYen(*now) : "―") +
                "</td>";
        if (!row.Comparison) {
            html += "<td class=\"amount last none\">" + Escape(Tr("no previous year")) +
                    "</td><td class=\"amount\"></td><td class=\"amount\"></td></tr>\n";
            continue;
        }
        // The change needs both years; the percent cell shows whatever FormatPercent gives for
        // nullopt when a figure or the base is missing.
        html += "<td class=\"amount last\" data-yen=\"" + (before ? std::to_string(*before) : "") +
                "\">" + (before ? FormatReportYen(*before) : "―") + "</td><td class=\"amount\">" +
                (now && before ? FormatReportYen(*now - *before) : "") +
                "</td><td class=\"amount\">" + Escape(Percent(PercentChange(now, before))) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

// Unknown, and any value not named, shows as a dash.
std::string KindWord(ClientKind kind) {
    switch (kind) {
    case ClientKind::Corporation:
        return Tr("corporation");
    case ClientKind::Medical:
        return Tr("medical corporation");
    case ClientKind::Merged:
        return Tr("merged");
    case ClientKind::Unknown:
        break;
    }
    return "―";
}

// Failed, and any value not named, reads "failed".
std::string ResultWord(ReportResult result) {
    switch (result) {
    case ReportResult::Written:
        return Tr("written");
    case ReportResult::NoFile:
        return Tr("no file");
    case ReportResult::NotIntermediate:
        return Tr("not an intermediate file");
    case ReportResult::NotOffered:
        return Tr("not offered");
    case ReportResult::Refused:
        return Tr("refused");
    case ReportResult::Stopped:
        return Tr("stopped");
    case ReportResult::InUse:
        return Tr("in use elsewhere");
    case ReportResult::Failed:
        break;
    }
    return Tr("failed");
}

// Each row counts at most once per total: a row with several failed checks or flagged moves adds
// 1.
std::string RenderReportIndex(const OfficeReport& report) {
    int written = 0;
    int failedRuns = 0;
    int failedChecks = 0;
    int flagged = 0;
    for (const ReportRow& row : report.Rows) {
        written += row.File ? 1 : 0;
        failedRuns += RunFailed(row.Entry.Result) ? 1 : 0;
        failedChecks += row.Failed > 0 ? 1 : 0;
        flagged += row.FlaggedMoves > 0 ? 1 : 0;
    }
    const std::string title = Tr("Year-end overview");
    std::string html = review::HtmlPageStart(title, kIndexStyle, kPolicy) + "<header>\n<h1>" +
                       Escape(title) + "</h1>\n<p class=\"year\">" +
                       Escape(Tr("Folder {1}, made {2}", {report.Folder, report.Made})) + "</p>\n";
    html += "<p class=\"summary\" id=\"summary\">" +
            Escape(Tr("{1} rows: {2} files read, {3} not written or not readable, {4} with failed "
                      "checks, {5} with flagged moves",
                      {std::to_string(report.Rows.size()), std::to_string(written),
                       std::to_string(failedRuns), std::to_string(failedChecks),
                       std::to_string(flagged)})) +
            "</p>\n<p class=\"rule\">" + Escape(review::RuleText(report.Rule)) + "</p>\n";
    if (!report.ListRemark.empty()) {
        html += "<p class=\"rule\">" + Escape(report.ListRemark) + "</p>\n";
    }
    html += "</header>\n" + ChangeChart(report);
    // The controls start hidden and the script shows them, so a page without the script shows no
    // controls that do nothing.
    html += "<div id=\"controls\" hidden><label><input type=\"checkbox\" id=\"failed-only\"> " +
            Escape(Tr("only failed checks or runs")) +
            "</label><label><input type=\"checkbox\" id=\"flagged-only\"> " +
            Escape(Tr("only flagged moves")) + "</label><span>" +
            // The catalogue's texts hold no markup; the place holds the script's count.
            Tr("shown: {1}", {"<span id=\"shown-count\"></span>"}) + "</span></div>\n";
    html += "<table class=\"clients\" id=\"clients\">\n<thead><tr>";
    // The data-sort value tells the script whether to compare a column as numbers or as
    // Japanese-collated text.
    const auto header = [&](const char* text, const char* sort, bool numeric) {
        html += std::string("<th") + (numeric ? " class=\"num\"" : "") + " data-sort=\"" + sort +
                "\" scope=\"col\">" + Escape(Tr(text)) + "</th>";
    };
    header(N_("Code"), "text", false);
    header(N_("Company"), "text", false);
    header(N_("Year"), "text", false);
    header(N_("Kind"), "text", false);
    header(N_("Result"), "text", false);
    header(N_("File"), "text", false);
    header(N_("Passed"), "number", true);
    header(N_("Failed"), "number", true);
    header(N_("Warnings"), "number", true);
    header(N_("Flagged moves"), "number", true);
    // Each figure column sorts numerically on its cell's data-value, which is this year's figure.
    for (std::size_t i = 0; i < kKeyFigureCount; ++i) {
        html += "<th class=\"num\" data-sort=\"number\" scope=\"col\">" +
                Escape(Tr(kFigureNames[i])) + "<span class=\"time\">" +
                Escape(Tr("this year / last year / change")) + "</span></th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (const ReportRow& row : report.Rows) {
        html += IndexRow(row);
    }
    // The pager starts hidden; draw shows it only when the filtered rows fill more than one page
    // of 50.
    html += "</tbody>\n</table>\n<p id=\"pager\" hidden><button type=\"button\" "
            "id=\"previous-page\">" +
            Escape(Tr("Previous")) +
            "</button> <span id=\"page-of\"></span> <button "
            "type=\"button\" id=\"next-page\">" +
            Escape(Tr("Next")) + "</button></p>\n" + kIndexScript + "</body>\n</html>\n";
    return html;
}

// Dereferences row.File, so it needs a read file. BuildOfficeReport names a page only for rows
// with a file, and WriteOfficeReport renders only rows with a page.
std::string RenderClientPage(const ReportRow& row) {
    const ReportEntry& entry = row.Entry;
    const review::IntermediateFile& file = *row.File;
    // The verdict's class is "ng" as soon as one check failed, else "ok".
    const bool failed = row.Failed > 0;
    std::string html =
        review::HtmlPageStart(entry.Code + "  " + entry.Company,
                              std::string(review::kComparisonStyle) + kClientStyle, kPolicy) +
        "<nav><a href=\"../index.html\">" + Escape(Tr("Back to the overview")) +
        "</a></nav>\n<header>\n<h1>" + Escape(entry.Company) + "</h1>\n<p class=\"year\">" +
        Escape(entry.Code) + "  <span class=\"kind\">" + Escape(KindWord(entry.Kind)) +
        "</span><br>" + Escape(Tr("Fiscal year {1}", {review::FiscalYearText(file)})) + "<br>" +
        Escape(Tr("File {1}, written {2}", {entry.File.filename().string(), row.FileTime})) +
        "</p>\n<p class=\"verdict " + (failed ? "ng" : "ok") + "\">" +
        Escape(review::ChecksSummary(row.Checks)) + "</p>\n</header>\n";
    html += "<section class=\"key\">\n<h2>" + Escape(Tr("Key figures")) + "</h2>\n" +
            KeyFigureTable(row) + KeyFigureBars(row);
    if (!row.Comparison) {
        html += "<p class=\"empty\" id=\"no-previous-year\">" + Escape(Tr("no previous year")) +
                (entry.PreviousYearNote.empty() ? "" : ": " + Escape(entry.PreviousYearNote)) +
                "</p>\n";
    }
    html += "</section>\n";
    const std::vector<review::ViewSection> sections = review::BuildView(file, row.Checks);
    // The three statements come first in the view: with a previous year they stand beside it.
    std::size_t from = 0;
    if (row.Comparison) {
        html += review::ComparisonSectionsHtml(*row.Comparison);
        // The min guards a view with fewer than three sections.
        from = std::min<std::size_t>(3, sections.size());
    }
    for (std::size_t i = from; i < sections.size(); ++i) {
        html += review::SectionHtml(sections[i]);
    }
    html += review::ChecksHtml(row.Checks) + "</body>\n</html>\n";
    return html;
}

} // namespace zr::cli
