#pragma once

#include <string>
#include <string_view>

namespace zr {

// Japanese text kept in fixed-width fields. Texts are UTF-8; widths count the bytes the text
// takes in CP932 (a full-width character is two). A text without a CP932 form throws
// EncodingError.

// Without leading and trailing blanks, control characters and ideographic spaces "　".
std::string TrimWide(std::string_view text);
// Without any blank or "　" anywhere.
std::string RemoveSpaces(std::string_view text);
// The text followed by blanks, cut to width bytes; a double-byte character the cut would split
// becomes a blank.
std::string FitLeft(std::string_view text, int width);
// Blanks followed by the text, keeping its last width bytes; a double-byte character the cut
// would split becomes a blank.
std::string FitRight(std::string_view text, int width);

} // namespace zr
