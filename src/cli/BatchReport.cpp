#include "cli/BatchReport.h"

#include "cli/Terminal.h"
#include "review/StatementView.h"
#include "review/TextView.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zr::cli {
namespace {

constexpr std::size_t kColumns = 7;
// The columns whose amounts stand right-aligned.
constexpr std::size_t kFirstAmountColumn = 5;
constexpr const char* kIndent = "    ";
constexpr const char* kNone = "-";

using Cells = std::array<std::string, kColumns>;

std::string Amount(const std::optional<review::Yen>& amount) {
    return amount ? review::FormatYen(*amount) : kNone;
}

Cells CellsOf(const BatchRow& row) {
    const bool written = row.Outcome == BatchOutcome::Written;
    return {Printable(row.Code),
            Printable(row.Company),
            row.YearFrom.FormatSlashed() + "-" + row.YearTo.FormatSlashed(),
            OutcomeWord(row.Outcome),
            written ? row.File.filename().string() : kNone,
            Amount(row.TotalAssets),
            Amount(row.NetIncome)};
}

void PrintCells(const Cells& cells, const std::array<int, kColumns>& widths, std::ostream& out) {
    std::string line;
    for (std::size_t i = 0; i < kColumns; ++i) {
        const std::string pad(widths[i] - review::DisplayWidth(cells[i]), ' ');
        line += i == 0 ? "" : "  ";
        line += i >= kFirstAmountColumn ? pad + cells[i] : cells[i] + pad;
    }
    out << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
}

// Each line of text below its row, indented.
void PrintBelow(const std::string& text, std::ostream& out) {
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
    const Cells heading = {"Data set", "Company",      "Year",      "Result",
                           "File",     "Total assets", "Net income"};
    std::array<int, kColumns> widths{};
    std::vector<Cells> table = {heading};
    for (const BatchRow& row : rows) {
        table.push_back(CellsOf(row));
    }
    for (const Cells& cells : table) {
        for (std::size_t i = 0; i < kColumns; ++i) {
            widths[i] = std::max(widths[i], review::DisplayWidth(cells[i]));
        }
    }
    PrintCells(heading, widths, out);
    int written = 0;
    int offered = 0;
    int withFailedChecks = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const BatchRow& row = rows[r];
        PrintCells(table[r + 1], widths, out);
        if (!row.Reason.empty()) {
            PrintBelow(row.Reason, out);
        }
        if (ChecksFailed(row)) {
            PrintBelow(review::RenderCheckSummary(row.Checks, columns - 4), out);
            ++withFailedChecks;
        }
        written += row.Outcome == BatchOutcome::Written ? 1 : 0;
        offered += row.Outcome == BatchOutcome::NotOffered ? 0 : 1;
    }
    out << written << " of " << offered << " data sets written";
    if (withFailedChecks > 0) {
        out << ", " << withFailedChecks << " with failed checks";
    }
    out << "; " << rows.size() - offered << " not offered\n";
}

void PrintBatchJson(const std::vector<BatchRow>& rows, std::ostream& out) {
    // The keys in the order of the table's columns.
    using json = nlohmann::ordered_json;
    json table = json::array();
    for (const BatchRow& row : rows) {
        const bool written = row.Outcome == BatchOutcome::Written;
        const auto amount = [](const std::optional<review::Yen>& value) {
            return value ? json(*value) : json(nullptr);
        };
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
