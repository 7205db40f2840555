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
    bool Failed = false;       // a check of this line failed: marked where it stands
};

struct ViewSection {
    std::string Title;
    std::vector<ViewRow> Rows;
};

// The statements of the file as an accountant reads them, in the order of the file: balance
// sheet, income statement, cost of manufacturing, equity statement, notes (in the order of the
// notes table, with their captions), appropriation. Blocks the file does not carry are left
// out; the three statement blocks always appear. The lines and columns whose checks failed
// are marked.
std::vector<ViewSection> BuildView(const IntermediateFile& file,
                                   const std::vector<CheckResult>& checks);

// The checks of one part of the file, failures first, then warnings, passes and figures shown.
struct CheckGroup {
    std::string Title;
    std::vector<const CheckResult*> Checks;
};
// The checks grouped by the part they judge, in the order of the file.
std::vector<CheckGroup> GroupChecks(const std::vector<CheckResult>& checks);

// What a view prints in a check's figure columns: the written figure, what its parts make and
// the difference, or the check's text.
std::string CheckFiguresText(const CheckResult& check);

// "1,234,567", "-1,234", "0".
std::string FormatYen(Yen amount);

// The heading line of the file: company and fiscal year.
std::string FileHeading(const IntermediateFile& file);
std::string FiscalYearText(const IntermediateFile& file);

// 一致, 不一致, 参考, 注意.
const char* StateWord(CheckState state);

// "検算: 一致 12、不一致 1、注意 0、参考 5".
std::string ChecksSummary(const std::vector<CheckResult>& checks);

} // namespace zr::review
