/*
 * Renders the batch export's rows two ways, both in the rows' own order. The terminal table gives
 * one line per row, with its reason and any failed-check summary indented beneath it, and ends
 * with a tally of rows written, offered and not offered. The JSON is an ordered array of one
 * object per row, with keys in the table's column order. A missing file or amount shows as "-" in
 * the table and as null in the JSON.
 */
#include "cli/BatchReport.h"

#include "cli/Terminal.h"
#include "platform/TextTable.h"
#include "platform/Translation.h"
#include "review/StatementView.h"
#include "review/TextView.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zr::cli {
namespace {

constexpr const char* kIndent = "    ";
constexpr const char* kNone = "-";

std::string Amount(const std::optional<review::Yen>& amount) {
    return amount ? review::FormatYen(*amount) : kNone;
}

// Cells in the order of the columns PrintBatchTable declares; only a written row shows its file
// name.
std::vector<std::string> CellsOf(const BatchRow& row) {
    const bool written = row.Outcome == BatchOutcome::Written;
    return {Printable(row.Code),
            Printable(row.Company),
            row.YearFrom.FormatSlashed() + "-" + row.YearTo.FormatSlashed(),
            Tr(OutcomeWord(row.Outcome)),
            written ? row.File.filename().string() : kNone,
            Amount(row.TotalAssets),
            Amount(row.NetIncome)};
}

// Each line of text below its row, indented.
void PrintBelow(const std::string& text, std::ostream& out) {
    // Each line of a multi-line reason or summary is made printable and indented on its own.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        out << kIndent << Printable(line) << '\n';
    }
}

bool ChecksFailed(const BatchRow& row) {
    return review::AnyFailed(row.Checks);
}

} // namespace

void PrintBatchTable(const std::vector<BatchRow>& rows, int columns, std::ostream& out) {
    TextTable table({{Tr("Data set")},
                     {Tr("Company")},
                     {Tr("Year")},
                     {Tr("Result")},
                     {Tr("File")},
                     {Tr("Total assets"), Align::Right},
                     {Tr("Net income"), Align::Right}});
    for (const BatchRow& row : rows) {
        table.AddRow(CellsOf(row));
    }
    // Heading first, then one line per row in the order added, so lines[r + 1] belongs to rows[r].
    const std::vector<std::string> lines = table.Lines();
    out << lines[0] << '\n';
    int written = 0;
    int offered = 0;
    int withFailedChecks = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const BatchRow& row = rows[r];
        out << lines[r + 1] << '\n';
        if (!row.Reason.empty()) {
            PrintBelow(row.Reason, out);
        }
        if (ChecksFailed(row)) {
            // Rendered four columns narrower, the width of kIndent that PrintBelow puts before
            // each line.
            PrintBelow(review::RenderCheckSummary(row.Checks, columns - 4), out);
            ++withFailedChecks;
        }
        written += row.Outcome == BatchOutcome::Written ? 1 : 0;
        // Every row but a NotOffered one counts as offered. For example, 5 rows with one
        // NotOffered and three Written print "3 of 4 data sets written; 1 not offered".
        offered += row.Outcome == BatchOutcome::NotOffered ? 0 : 1;
    }
    const std::string notOffered = std::to_string(rows.size() - offered);
    // The count of rows with failed checks appears only when at least one row has them.
    if (withFailedChecks > 0) {
        out << Tr("{1} of {2} data sets written, {3} with failed checks; {4} not offered",
                  {std::to_string(written), std::to_string(offered),
                   std::to_string(withFailedChecks), notOffered});
    } else {
        out << Tr("{1} of {2} data sets written; {3} not offered",
                  {std::to_string(written), std::to_string(offered), notOffered});
    }
    out << '\n';
}

void PrintBatchJson(const std::vector<BatchRow>& rows, std::ostream& out) {
    // The keys in the order of the table's columns.
    using json = nlohmann::ordered_json;
    json table = json::array();
    for (const BatchRow& row : rows) {
        const bool written = row.Outcome == BatchOutcome::Written;
        // Unlike the table's "-", a missing amount becomes JSON null.
        const auto amount = [](const std::optional<review::Yen>& value) {
            return value ? json(*value) : json(nullptr);
        };
        // Holds only the checks whose state is Failed; a row with no failed checks gets an empty
        // array, not null.
        json failed = json::array();
        for (const review::CheckResult& check : row.Checks) {
            if (check.State == review::CheckState::Failed) {
                failed.push_back(
                    {{"id", check.Id},
                     {"title", check.Title},
                     {"written", check.Written},
                     {"expected", check.Expected},
                     {"difference", check.Difference()},
                     {"detail", check.Detail.empty() ? json(nullptr) : json(check.Detail)}});
            }
        }
        // "result" takes the untranslated word from OutcomeWord, so the JSON's words stay the same
        // whatever the language; the table passes the same word through Tr.
        table.push_back({{"dataSet", row.Code},
                         {"company", row.Company},
                         {"yearFrom", row.YearFrom.FormatDashed()},
                         {"yearTo", row.YearTo.FormatDashed()},
                         {"result", OutcomeWord(row.Outcome)},
                         {"reason", row.Reason.empty() ? json(nullptr) : json(row.Reason)},
                         {"file", written ? json(row.File.string()) : json(nullptr)},
                         {"totalAssets", amount(row.TotalAssets)},
                         {"netIncome", amount(row.NetIncome)},
                         {"failedChecks", failed}});
    }
    // Names and reasons stay readable UTF-8; anything that is not UTF-8 becomes U+FFFD.
    out << table.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

} // namespace zr::cli
