/*
 * Prints the statements and their checks as terminal text through TextWriter. RenderText writes
 * the file heading, each section BuildView returns with its rows, then the checks grouped by
 * GroupChecks and the summary line; RenderCheckSummary writes only the summary and the failed or
 * warning checks. CheckLine is shared by both, so a check reads the same in either output.
 */
#include "review/TextView.h"

#include "review/StatementView.h"
#include "review/TextWriter.h"

#include <algorithm>

namespace zr::review {
namespace {

constexpr const char* kFailedMark = "  【不一致】";

// A check with figures puts them flush right like an amount; one without goes through Labelled, so
// its text follows the caption or wraps under it.
void CheckLine(TextWriter& writer, const CheckResult& check) {
    const std::string caption = std::string("[") + StateWord(check.State) + "] " + check.Title;
    if (check.HasFigures()) {
        writer.Line(1, caption, CheckFiguresText(check));
    } else {
        writer.Labelled(1, caption, CheckFiguresText(check));
    }
}

} // namespace

std::string RenderText(const IntermediateFile& file, const std::vector<CheckResult>& checks,
                       int columns) {
    TextWriter writer(columns);
    writer.Raw(FileHeading(file));
    for (const ViewSection& section : BuildView(file, checks)) {
        writer.Heading(section.Title);
        // An empty section still gets a line, so its heading is not left with nothing under it.
        if (section.Rows.empty()) {
            writer.Raw("（記載なし）");
        }
        for (const ViewRow& row : section.Rows) {
            // The mark joins the caption before widths are measured, so Line accounts for it when
            // deciding whether the amount fits on the same line.
            const std::string label = row.Failed ? row.Label + kFailedMark : row.Label;
            // Text wins over an amount on the same row; a row with neither prints its caption
            // alone, since Line writes nothing on the right for an empty figure.
            if (!row.Text.empty()) {
                writer.Labelled(row.Depth, label, row.Text);
            } else {
                writer.Line(row.Depth, label, row.Amount ? FormatYen(*row.Amount) : "");
            }
        }
    }
    writer.Heading("検算");
    for (const CheckGroup& group : GroupChecks(checks)) {
        writer.Raw(group.Title);
        for (const CheckResult* check : group.Checks) {
            CheckLine(writer, *check);
        }
    }
    writer.Raw(ChecksSummary(checks));
    return writer.Take();
}

std::string RenderCheckSummary(const std::vector<CheckResult>& checks, int columns) {
    TextWriter writer(columns);
    writer.Raw(ChecksSummary(checks));
    for (const CheckGroup& group : GroupChecks(checks)) {
        for (const CheckResult* check : group.Checks) {
            // Passes and reference checks are dropped here, and group titles are not written, so
            // the output stays short for a run without statements.
            if (check->State == CheckState::Failed || check->State == CheckState::Warning) {
                CheckLine(writer, *check);
            }
        }
    }
    return writer.Take();
}

} // namespace zr::review
