#pragma once

#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <optional>
#include <string>
#include <vector>

namespace zr::review {

// One printed line of a statement: a caption indented by its group, an amount or a text.
struct ViewRow {
    int Depth = 0;
    std::string Label;
    std::optional<Yen> Amount; // none: the line has no figure (a section heading, a text)
    std::string Text;          // a note's or an officer's text
    bool Group = false;        // a group line, printed stronger than its items
};

struct ViewSection {
    std::string Title;
    std::vector<ViewRow> Rows;
};

// The statements of the file as an accountant reads them, in the order of the file: balance
// sheet, income statement, cost of manufacturing, equity statement, notes, appropriation.
// Blocks the file does not carry are left out; the three statement blocks always appear.
std::vector<ViewSection> BuildView(const IntermediateFile& file);

// "1,234,567", "-1,234", "0".
std::string FormatYen(Yen amount);

// The heading line of the file: company and fiscal year.
std::string FileHeading(const IntermediateFile& file);
std::string FiscalYearText(const IntermediateFile& file);

// 一致, 不一致, 参考.
const char* StateWord(CheckState state);

// "検算: 一致 12、不一致 1、参考 5".
std::string ChecksSummary(const std::vector<CheckResult>& checks);

} // namespace zr::review
