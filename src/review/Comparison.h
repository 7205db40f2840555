#pragma once

#include "review/IntermediateFile.h"

#include <optional>
#include <string>
#include <vector>

namespace zr::review {

// When a move between the two years is worth a question to the client: large in percent and
// material beside the size of the company (total assets for the balance sheet, sales for the
// income statement and the cost of manufacturing). A line that appears or vanishes moves by its
// whole figure: it is worth one when that figure is material.
struct ComparisonRule {
    double ChangePercent = 20.0;  // at least this much up or down, against last year's figure
    double MaterialPercent = 1.0; // and at least this share of the statement's base
};

// One line of a statement beside the same line of the other year. A line the other year does
// not have has no figure there. A deduction of the balance sheet (accumulated depreciation, an
// allowance, discounted bills, treasury stock) carries its balance, the file's figure with the
// sign turned: a deduction that grew has grown, as the reader of either year's statement reads
// it, and 増減 is always 当期 − 前期 of the figures shown.
struct ComparedLine {
    int Depth = 0;
    std::string Label;
    bool Group = false;
    bool Deduction = false;
    std::optional<Yen> Current;
    std::optional<Yen> Previous;
    bool Flagged = false;

    bool InBoth() const { return Current.has_value() && Previous.has_value(); }
    // A line with a figure in one year and none in the other.
    bool OneYearOnly() const { return Current.has_value() != Previous.has_value(); }
    Yen Change() const { return Current.value_or(0) - Previous.value_or(0); }
    // The change against last year's figure, in percent; none when last year had none or zero.
    std::optional<double> ChangePercent() const;
};

// A statement with this year's and last year's figures, in this year's order, a line only
// last year had standing after the line it followed there.
struct ComparedStatement {
    std::string Title;
    std::vector<ComparedLine> Lines;
    Yen MaterialBase = 0; // what a move is measured against: total assets or sales
};

// What is odd about the two files set side by side; the comparison is still made.
enum class ComparisonWarning {
    OtherCompany,      // the files are of two companies (set side by side when asked)
    PreviousNotBefore, // last year's file ends after this year's starts, and is not this year
    SameFile,          // the two are one file, or the same bytes
};

// The statements of two years side by side: what every view of a year-over-year review
// renders.
struct Comparison {
    std::string Company;         // this year's
    std::string PreviousCompany; // the company of the year compared with
    std::string CurrentYear;     // "2024年04月01日 ～ 2025年03月31日"
    std::string PreviousYear;    // the same of the year compared with
    std::vector<ComparisonWarning> Warnings;
    ComparisonRule Rule;
    std::vector<ComparedStatement> Statements;

    struct FlaggedLine {
        const ComparedStatement* Statement;
        const ComparedLine* Line;
    };
    // The lines worth a question, in the order of the statements.
    std::vector<FlaggedLine> Flagged() const;
    // Whether a line shows a deduction as its balance.
    bool HasDeductions() const;
};

// The balance sheet, the income statement and the cost of manufacturing of two intermediate
// files, lines matched by statement, the groups above them and their caption. Files of two
// companies, and a previous file whose year ends after this one's starts (other than this very
// year, as a first half beside its whole year has), are warned of.
Comparison CompareFiles(const IntermediateFile& current, const IntermediateFile& previous,
                        const ComparisonRule& rule);

// "+12.3%", "-4.0%"; "―" when there is no percent.
std::string FormatPercent(std::optional<double> percent);

// The warning as the comparison's views say it.
std::string WarningText(ComparisonWarning warning);
// Its stable name for scripts: "other_company", "previous_not_before", "same_file".
std::string WarningName(ComparisonWarning warning);

// 増加, 減少, 当期のみ, 前期のみ: which way a line moved.
std::string MoveWord(const ComparedLine& line);

} // namespace zr::review
