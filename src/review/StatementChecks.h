#pragma once

#include "review/IntermediateFile.h"

#include <string>
#include <vector>

namespace zr::review {

enum class CheckState {
    Passed,
    Failed,
    // A figure shown for the reader and not judged: the file does not write what it would be
    // compared with (the medical statement's income taxes, what the appropriation carries
    // forward).
    Shown,
    // The notes disagree with the statements: the notes are the user's own text, so the
    // reader is told and the file still passes.
    Warning,
};

// The part of the file a check judges, in the order the review lists them.
enum class CheckPart {
    Format, // what the filing application needs to take the file at all
    BalanceSheet,
    IncomeStatement,
    Manufacturing,
    Equity,
    Notes,
    Appropriation,
};

// One comparison of a figure the file writes with what its parts make, or one requirement of
// the format.
struct CheckResult {
    std::string Id; // stable name, e.g. "BalanceSheet/CurrentAssets", "IncomeStatement/GrossProfit"
    std::string Title; // what is compared, as the reader of the statements says it
    CheckPart Part = CheckPart::BalanceSheet;
    CheckState State = CheckState::Passed;
    Yen Written = 0;  // the figure in the file
    Yen Expected = 0; // what its parts add up to
    // A check without figures (the format) says what it found; a figure check whose parts add
    // up to more than any balance sheet holds says so here.
    std::string Detail;
    // The line or equity column of the file the check judges (a StatementLine or an
    // EquityColumn of the file checked), where a view marks a failure; nullptr for none.
    const void* Subject = nullptr;

    bool HasFigures() const { return Detail.empty(); }
    Yen Difference() const { return Written - Expected; }
};

// The checks of the statements of one file, in the order of the statements: every
// balance-sheet group against its lines and its subtotals, the balance, the income statement's
// chain and its groups (the cost of sales as its own chain), the cost of manufacturing and its
// place in the cost of sales, the equity statement's columns against themselves, the balance
// sheet's line of their account and the net income, the closing inventories against the
// balance sheet, the notes that carry figures or the tax method, the appropriation.
std::vector<CheckResult> CheckStatements(const IntermediateFile& file);

// What the filing application needs to take the file: the declaration and its encoding, SYSTEM
// and BASIC with their fields, dates that are dates with the year end after the year start,
// the blocks in their order, the appropriation's officers' dates.
std::vector<CheckResult> CheckFormat(const IntermediateFile& file);

// What the file can hold only one way: the notes' dividend dates where their meaning puts them
// and the officers' report dates after the year end (注意 otherwise: the user's text), the
// deductions of the balance sheet written negative (a figure fault otherwise) and its
// liabilities not negative (注意).
std::vector<CheckResult> CheckDatesAndSigns(const IntermediateFile& file);

// Every check of the review: the format's, then the statements', then the dates and signs.
std::vector<CheckResult> CheckFile(const IntermediateFile& file);

bool AnyFailed(const std::vector<CheckResult>& checks);
// A check of the format failed: the file is not one the filing application takes.
bool FormatFailed(const std::vector<CheckResult>& checks);

} // namespace zr::review
