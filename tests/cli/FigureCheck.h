#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr::test {

// A second, independent reading of the statements, kept on purpose beside the review's own
// checks (src/review): it is written apart from them over the raw XML tree, so a fault in the
// review's reader or checks that makes a wrong file pass still shows here on the reviewed files
// and on every export the tests make. It is not used by the programs.
//
// Reads the statements of an intermediate file as an accountant does and names every figure
// that does not add up; none when all do:
// - every balance-sheet group equals its signed items and sub-groups, and the assets equal the
//   liabilities and the net assets;
// - the income statement chains from its sales through its group amounts to the net income
//   (to the income before taxes where it has no income-taxes group), and its non-operating and
//   extraordinary groups equal their items;
// - the groups of the cost of manufacturing equal their items and add up to the cost of goods
//   manufactured, which is the one inside the cost of sales;
// - every column of the equity statement reconciles (opening + changes = closing, the changes
//   their reasons), closes into the balance sheet's line of its name (in amount), and its net
//   income is the income statement's.
// A file that is not well-formed is one fault.
std::vector<std::string> StatementFaults(const std::string& fileBytes);
std::vector<std::string> StatementFaults(const std::filesystem::path& file);

} // namespace zr::test
