#pragma once

#include <string>
#include <string_view>

namespace zr {

// True when text reads "TRUE" in any letter case, as settings store booleans.
bool IsTrueText(std::string_view text);

// The writer's own escaping of every text before the serializer escapes it again: & < > " and '
// as their five entities, the ampersand first.
std::string EscapeXmlText(std::string_view text);
// Undoes EscapeXmlText once, as a reader of the written file must.
std::string UnescapeXmlText(std::string_view text);

} // namespace zr
