#pragma once

#include <string>
#include <string_view>

namespace zr::fb {

// Text the server made up (messages, column names) in the connection character set; when it
// is not CP932 (a file name in the system's UTF-8) it is kept as it is.
std::string DecodeServerText(std::string_view raw);

// UTF-8 from the program to CP932 for the server; text with no CP932 form (an emoji, say)
// throws Error like any other failure of a statement.
std::string EncodeForServer(std::string_view utf8);

} // namespace zr::fb
