#pragma once

namespace zr {

// The encoding name the intermediate file declares.
inline constexpr const char* kShiftJisEncoding = "Shift_JIS";

// Makes libxml2 read and write "Shift_JIS" as Windows code page 932. Its own Shift_JIS comes
// from glibc, which cannot encode ～ ① ㈱ and writes them as character references. Safe to call
// more than once and from several threads; throws when iconv knows no CP932. The first call
// also sets libxml2 up, which must happen before threads use it side by side.
void RegisterCp932XmlEncoding();

} // namespace zr
