#pragma once

namespace zr {

// The encoding name the intermediate file declares.
inline constexpr const char* kShiftJisEncoding = "Shift_JIS";

// Makes libxml2 read and write "Shift_JIS" as Windows code page 932. Its own Shift_JIS comes
// from glibc, which cannot encode ～ ① ㈱ and writes them as character references. Safe to call
// more than once and from several threads; throws when iconv knows no CP932.
void RegisterCp932XmlEncoding();

} // namespace zr
