#pragma once

#include "cli/BatchExport.h"
#include "review/Comparison.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zr::cli {

// What kind of books a client keeps, as the data list says it (a folder of files alone tells
// a medical corporation by its appropriation, a merged parent not at all).
enum class ClientKind { Unknown, Corporation, Medical, Merged };

// What became of a data set or of a file of the folder: the batch's outcomes, and what a
// folder of files can say on its own.
enum class ReportResult {
    Written,         // its intermediate file is there (written by this run or an earlier one)
    NoFile,          // offered, and no file of it in the folder
    NotIntermediate, // a file of the folder that is no intermediate file: listed, not read
    NotOffered,
    Refused,
    Stopped,
    Failed,
    InUse,
};

// The figures the index sets this year beside last year, in their order: 売上高, 経常利益,
// 当期純利益, 総資産, 純資産.
inline constexpr std::size_t kKeyFigureCount = 5;
using KeyFigures = std::array<std::optional<review::Yen>, kKeyFigureCount>;

// The key figures of a year's file, its balance-sheet totals as its checks add them up.
KeyFigures KeyFiguresOf(const review::IntermediateFile& file,
                        const std::vector<review::CheckResult>& checks);

// What is known of one row before its file is read: from the batch's run, from the data list,
// or from a file found in the folder.
struct ReportEntry {
    std::string Code;
    std::string Company;
    std::string Year; // "2019/04/01-2020/03/31"; empty when only the file can say it
    ClientKind Kind = ClientKind::Unknown;
    ReportResult Result = ReportResult::NoFile;
    std::string Reason;         // why there is no file, one line
    std::filesystem::path File; // the file to read (Written and NotIntermediate)
    // Last year's statements (from the books, or last year's file); none: no previous year.
    std::optional<review::IntermediateFile> PreviousYear;
    std::string PreviousYearNote; // why there is none when one was looked for
};

// One row of the index and the page of its client.
struct ReportRow {
    ReportEntry Entry;
    std::string FileTime; // when the file was written, "2026-12-14 18:20"
    std::optional<review::IntermediateFile> File;
    std::vector<review::CheckResult> Checks;
    int Passed = 0;
    int Failed = 0;
    int Warnings = 0;
    // This year beside last year; none without a previous year (前期なし).
    std::optional<review::Comparison> Comparison;
    std::size_t FlaggedMoves = 0;
    KeyFigures ThisYear{};
    KeyFigures LastYear{};
    std::string Page;        // "pages/0001.html", relative to the index; empty: none
    std::string PageRefusal; // why the page may not be written there
};

struct OfficeReport {
    std::string Folder;     // the folder the report describes
    std::string Made;       // when the report was made, "2026-12-14 18:20"
    std::string ListRemark; // why the data list was not read, when it was not
    review::ComparisonRule Rule;
    std::vector<ReportRow> Rows;
};

// Reads the file of every entry that has one with its checks (one that is no intermediate file
// the filing application takes is listed as such and not read into the figures), sets it
// beside its previous year and names each client's page after its code (unique within the
// report).
OfficeReport BuildOfficeReport(std::vector<ReportEntry> entries,
                               const review::ComparisonRule& rule);

// The batch's outcome of each data set as an entry of the report; kind is the data list's.
ReportResult ResultOf(BatchOutcome outcome);
ClientKind KindOf(std::int32_t dataType, std::uint8_t gassan);

// When a year's statements carry no figure at all, as those of a company's first year: there
// is no previous year to set beside.
bool CarriesFigures(const review::IntermediateFile& file);

// "1,234,567", "△1,234": an amount as Japanese statements print it.
std::string FormatReportYen(review::Yen amount);

} // namespace zr::cli
