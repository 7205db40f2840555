/*
 * Renders a review::Comparison as one indented JSON object for scripts, and registers the two
 * options that set its comparison rule. LineJson builds each line's object and ComparisonJson
 * gathers the flagged lines, statements, warnings and rule around them. PercentCheck gives both
 * rule options one validator, differing only in whether zero is accepted.
 */
#include "cli/ComparisonOutput.h"

#include "platform/Translation.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zr::cli {
namespace {

using nlohmann::json;

// A year without a figure for the line becomes JSON null rather than 0.
json Figure(const std::optional<review::Yen>& amount) {
    return amount ? json(*amount) : json(nullptr);
}

// A line with no figure in either year gets null for change and move. A line whose change is 0
// gets null for move only, so its change still shows as 0.
json LineJson(const review::ComparedLine& line) {
    const std::optional<double> percent = line.ChangePercent();
    const bool figures = line.Current || line.Previous;
    return {{"depth", line.Depth},
            {"label", line.Label},
            {"group", line.Group},
            {"deduction", line.Deduction},
            {"current", Figure(line.Current)},
            {"previous", Figure(line.Previous)},
            {"change", figures ? json(line.Change()) : json(nullptr)},
            {"change_percent", percent ? json(*percent) : json(nullptr)},
            {"move", figures && line.Change() != 0 ? json(review::MoveWord(line)) : json(nullptr)},
            {"flagged", line.Flagged}};
}

} // namespace

// A percent of the rule, said in words when it is out of its range: CLI11's own range check
// writes the largest double in full.
CLI::Validator PercentCheck(bool zeroAllowed) {
    // By CLI11's convention, an empty returned string accepts the input and any other string is
    // the error message shown.
    return CLI::Validator(
        [zeroAllowed](std::string& input) -> std::string {
            double value = 0;
            // Rejects text that is not a number, and also inf and nan, which parse but are not
            // finite. Example: "-5" fails both checks, and "0" passes only for --flag-material.
            const bool number = CLI::detail::lexical_cast(input, value) && std::isfinite(value);
            if (number && (value > 0 || (zeroAllowed && value == 0))) {
                return {};
            }
            return zeroAllowed ? Tr("{1} is not a percent of 0 or more", {input})
                               : Tr("{1} is not a percent above 0", {input});
        },
        "");
}

// capture_default_str shows the rule's current values as the defaults in the help; --flag-change
// must be above 0, and --flag-material may be 0.
void AddComparisonRuleOptions(CLI::App& command, review::ComparisonRule& rule) {
    command
        .add_option("--flag-change", rule.ChangePercent,
                    Tr("A move is worth a question from this percent up or down (above 0)"))
        ->type_name(Tr("PERCENT"))
        ->capture_default_str()
        // The range is said in the option's help, not as CLI11 writes it.
        ->check(PercentCheck(false));
    command
        .add_option("--flag-material", rule.MaterialPercent,
                    Tr("A move is worth a question only when it is also at least this percent "
                       "of total assets (balance sheet) or of sales (income statement, cost of "
                       "manufacturing)"))
        ->type_name(Tr("PERCENT"))
        ->capture_default_str()
        ->check(PercentCheck(true));
}

std::string ComparisonJson(const review::Comparison& comparison) {
    json flagged = json::array();
    // Each flagged entry points into the comparison's statements, so only the statement title and
    // line label are written, not the figures again.
    for (const review::Comparison::FlaggedLine& entry : comparison.Flagged()) {
        flagged.push_back({{"statement", entry.Statement->Title}, {"label", entry.Line->Label}});
    }
    json statements = json::array();
    for (const review::ComparedStatement& statement : comparison.Statements) {
        json lines = json::array();
        for (const review::ComparedLine& line : statement.Lines) {
            lines.push_back(LineJson(line));
        }
        statements.push_back({{"title", statement.Title},
                              {"material_base", statement.MaterialBase},
                              {"lines", std::move(lines)}});
    }
    json warnings = json::array();
    // Each warning is written by its name, not its enumeration value.
    for (const review::ComparisonWarning warning : comparison.Warnings) {
        warnings.push_back(review::WarningName(warning));
    }
    // The rule is echoed from the comparison itself, so it shows the percents the flags were
    // computed with.
    const json document = {{"company", comparison.Company},
                           {"previous_company", comparison.PreviousCompany},
                           {"current_year", comparison.CurrentYear},
                           {"previous_year", comparison.PreviousYear},
                           {"warnings", std::move(warnings)},
                           {"rule",
                            {{"change_percent", comparison.Rule.ChangePercent},
                             {"material_percent", comparison.Rule.MaterialPercent}}},
                           {"flagged", std::move(flagged)},
                           {"statements", std::move(statements)}};
    // Names from the data that are not valid UTF-8 are replaced rather than failing the output.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace zr::cli
