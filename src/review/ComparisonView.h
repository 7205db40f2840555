#pragma once

#include "review/Comparison.h"

#include <string>

namespace zr::review {

// The comparison for a terminal that many columns wide: the lines worth a question first, then
// each statement with 当期, 前期, 増減 and 増減率 columns, flagged lines marked.
std::string RenderComparisonText(const Comparison& comparison, int columns);

// The same as one self-contained HTML page, as the review page is made.
std::string RenderComparisonHtml(const Comparison& comparison);

// The comparison as the sections of a review page: the lines worth a question, then each
// statement; and the rules it adds to the pages' common style.
std::string ComparisonSectionsHtml(const Comparison& comparison);
extern const char* const kComparisonStyle;

// "増減率 ±20% 以上、かつ 総資産・売上高の 1% 以上の増減と、片方の年にだけある行": the rule in
// words.
std::string RuleText(const ComparisonRule& rule);

// Said under the rule when a statement has deductions: they are shown as the balances they
// deduct, which the file writes with the opposite sign.
extern const char* const kDeductionsText;

} // namespace zr::review
