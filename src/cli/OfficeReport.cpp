/*
 * Builds the report's rows from entries and fills each row from its file. BuildOfficeReport calls
 * Fill for each entry in order. Fill calls ReadFile, which leaves row.File empty and sets the
 * entry's result when the file is rejected. Fill then takes the check counts and the five key
 * figures, and makes a comparison when a previous year with figures exists. Only rows whose file
 * was read get a page name, and PageName shares one set of taken names across the whole report.
 * The file also maps batch outcomes and data-list types to the report's enums, and prints negative
 * amounts with △.
 */
#include "cli/OfficeReport.h"

#include "data/install/DataKind.h"
#include "data/selection/DataSentakuRec.h"
#include "platform/Translation.h"
#include "review/StatementView.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <sys/stat.h>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// The balance sheet writes no totals of its sections: the checks add them up.
constexpr const char* kTotalAssetsCheck = "BalanceSheet/Assets";
constexpr const char* kNetAssetsCheck = "BalanceSheet/NetAssets";

// Returns nullopt when the statement has no line for element, so a missing line stays apart from a
// line worth 0.
std::optional<review::Yen> GroupFigure(const review::Statement& statement, const char* element) {
    const review::StatementLine* line = statement.Find(element);
    return line != nullptr ? std::optional<review::Yen>(line->Value()) : std::nullopt;
}

// Takes the Written figure of the first check with this id that has figures. A check without
// figures is passed over, and finding none gives nullopt.
std::optional<review::Yen> CheckFigure(const std::vector<review::CheckResult>& checks,
                                       std::string_view id) {
    for (const review::CheckResult& check : checks) {
        if (check.Id == id && check.HasFigures()) {
            return check.Written;
        }
    }
    return std::nullopt;
}

// Recursive: a line counts when its own value is nonzero or any line nested under it has a nonzero
// value. An empty list gives false.
bool AnyFigure(const std::vector<review::StatementLine>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const review::StatementLine& line) {
        return line.Value() != 0 || AnyFigure(line.Lines);
    });
}

// 32 characters hold "YYYY-MM-DD HH:MM" (16 characters) and its terminator with room to spare.
std::string LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A file that stat cannot reach gives an empty time rather than an error, so the row is still
// listed.
std::string FileTime(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? LocalTime(info.st_mtime) : std::string();
}

// A client's page is named after its code; what a file name cannot hold becomes "_", and a
// code met twice gets the row's number.
std::string PageName(const std::string& code, std::size_t row, std::set<std::string>& taken) {
    // Example: code "A/B.1" becomes "A_B_1". Codes "12" at row 0 and "12" at row 3 give
    // "pages/12.html" and "pages/12_4.html", and an empty code at row 2 gives "pages/_3.html".
    std::string name = code;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) {
            return static_cast<unsigned char>(c) < 0x20 ||
                   std::string_view("/\\:*?\"<>|%#&. ").find(c) != std::string_view::npos;
        },
        '_');
    // insert both looks the name up and reserves it: second is false when the name was already
    // taken.
    if (name.empty() || !taken.insert(name).second) {
        name += "_" + std::to_string(row + 1);
        // The suffixed name is reserved too, so a later code equal to it gets its own row suffix.
        taken.insert(name);
    }
    return "pages/" + name + ".html";
}

// Reads the row's file with its checks. A file the filing application would not take is
// listed as what it is, and none of its figures count.
void ReadFile(ReportRow& row) {
    ReportEntry& entry = row.Entry;
    try {
        review::IntermediateFile file = review::ReadIntermediateFile(entry.File);
        std::vector<review::CheckResult> checks = review::CheckFile(file);
        // FormatFailed decides whether to reject the file, and the loop then quotes the first
        // failed format check as the reason.
        if (review::FormatFailed(checks)) {
            for (const review::CheckResult& check : checks) {
                if (check.Part == review::CheckPart::Format &&
                    check.State == review::CheckState::Failed) {
                    entry.Result = ReportResult::NotIntermediate;
                    entry.Reason = check.Title + ": " + check.Detail;
                    return;
                }
            }
        }
        // The file and checks are moved into the row only when the format passed; callers test
        // row.File to know whether the file was read.
        row.File = std::move(file);
        row.Checks = std::move(checks);
    } catch (const review::EIntermediateFileError& error) {
        entry.Result = ReportResult::NotIntermediate;
        entry.Reason = error.what();
    } catch (const std::exception& error) {
        entry.Result = ReportResult::Failed;
        entry.Reason = Tr("the file could not be read: {1}", {error.what()});
    }
}

// Order matters here. The file time is taken for any entry with a file, including NotIntermediate
// ones, but only Written entries are read.
void Fill(ReportRow& row, const review::ComparisonRule& rule) {
    ReportEntry& entry = row.Entry;
    if (entry.File.empty()) {
        return;
    }
    row.FileTime = FileTime(entry.File);
    if (entry.Result != ReportResult::Written) {
        return;
    }
    ReadFile(row);
    if (!row.File) {
        return;
    }
    const review::IntermediateFile& file = *row.File;
    // Values from the batch or the data list win; the file only fills the ones left blank.
    if (entry.Company.empty()) {
        entry.Company = file.Company;
    }
    if (entry.Year.empty()) {
        entry.Year = review::FiscalYearText(file);
    }
    if (entry.Kind == ClientKind::Unknown) {
        entry.Kind = file.Medical() ? ClientKind::Medical : ClientKind::Corporation;
    }
    // Each check adds to at most one counter; a check in any other state adds to none.
    for (const review::CheckResult& check : row.Checks) {
        row.Passed += check.State == review::CheckState::Passed ? 1 : 0;
        row.Failed += check.State == review::CheckState::Failed ? 1 : 0;
        row.Warnings += check.State == review::CheckState::Warning ? 1 : 0;
    }
    row.ThisYear = KeyFiguresOf(file, row.Checks);
    // A previous year with no figures, such as before a company's first year, gives no comparison.
    // Comparison then stays empty and LastYear stays all nullopt.
    if (entry.PreviousYear && CarriesFigures(*entry.PreviousYear)) {
        row.Comparison = review::CompareFiles(file, *entry.PreviousYear, rule);
        row.FlaggedMoves = row.Comparison->Flagged().size();
        // Last year's totals also come from its statement checks, because the balance sheet
        // carries no section totals.
        row.LastYear =
            KeyFiguresOf(*entry.PreviousYear, review::CheckStatements(*entry.PreviousYear));
    }
}

} // namespace

// The order follows KeyFigures: sales, ordinary income and net income from income-statement lines,
// then total and net assets from the checks.
KeyFigures KeyFiguresOf(const review::IntermediateFile& file,
                        const std::vector<review::CheckResult>& checks) {
    return {GroupFigure(file.IncomeStatement, "NetSales"),
            GroupFigure(file.IncomeStatement, "OrdinaryIncome"),
            GroupFigure(file.IncomeStatement, "NetIncome"), CheckFigure(checks, kTotalAssetsCheck),
            CheckFigure(checks, kNetAssetsCheck)};
}

bool CarriesFigures(const review::IntermediateFile& file) {
    return AnyFigure(file.BalanceSheet.Lines) || AnyFigure(file.IncomeStatement.Lines);
}

OfficeReport BuildOfficeReport(std::vector<ReportEntry> entries,
                               const review::ComparisonRule& rule) {
    OfficeReport report;
    report.Rule = rule;
    report.Made = LocalTime(std::time(nullptr));
    // The checks of a file point into it: the rows stay where they are made.
    report.Rows.reserve(entries.size());
    std::set<std::string> taken;
    // The index i doubles as the row number that PageName adds to a duplicate code.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReportRow& row = report.Rows.emplace_back();
        row.Entry = std::move(entries[i]);
        Fill(row, rule);
        // Rows whose file was not read keep an empty Page, so no page is written or linked for
        // them.
        if (row.File) {
            row.Page = PageName(row.Entry.Code, i, taken);
        }
    }
    return report;
}

// Failed, and any value the switch does not name, map to ReportResult::Failed.
ReportResult ResultOf(BatchOutcome outcome) {
    switch (outcome) {
    case BatchOutcome::Written:
        return ReportResult::Written;
    case BatchOutcome::NotOffered:
        return ReportResult::NotOffered;
    case BatchOutcome::Refused:
        return ReportResult::Refused;
    case BatchOutcome::Stopped:
        return ReportResult::Stopped;
    case BatchOutcome::InUse:
        return ReportResult::InUse;
    case BatchOutcome::Failed:
        break;
    }
    return ReportResult::Failed;
}

// The merged-parent flag wins over the data type; a data type not listed gives Unknown.
ClientKind KindOf(std::int32_t dataType, std::uint8_t gassan) {
    if (IsMergedParent(gassan)) {
        return ClientKind::Merged;
    }
    switch (dataType) {
    case kCorporation:
        return ClientKind::Corporation;
    case kMedicalCorporation:
        return ClientKind::Medical;
    default:
        return ClientKind::Unknown;
    }
}

// Only a leading minus sign is replaced: "-1,234" becomes "△1,234".
std::string FormatReportYen(review::Yen amount) {
    std::string text = review::FormatYen(amount);
    if (!text.empty() && text.front() == '-') {
        text.replace(0, 1, "△");
    }
    return text;
}

} // namespace zr::cli
