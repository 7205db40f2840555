#pragma once

#include "review/Comparison.h"

#include <CLI/CLI.hpp>
#include <string>

namespace zr::cli {

// --flag-change and --flag-material: when a move is worth a question.
void AddComparisonRuleOptions(CLI::App& command, review::ComparisonRule& rule);

// The comparison as one JSON object for scripts, the same for show --against and compare:
// company, previous_company, current_year, previous_year, warnings [other_company,
// previous_not_before, same_file], rule {change_percent, material_percent}, flagged
// [{statement, label}] and statements [{title, material_base, lines [{depth, label, group,
// deduction, current, previous, change, change_percent, move, flagged}]}]; a figure a year does
// not have and a percent there is none of are null; a deduction's figures are its balance.
std::string ComparisonJson(const review::Comparison& comparison);

} // namespace zr::cli
