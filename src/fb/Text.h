#pragma once

#include <string>
#include <string_view>

namespace zr::fb {

// Text the server made up (messages, column names) in the connection character set; when it
// is not CP932 (a file name in the system's UTF-8) it is kept as it is.
std::string DecodeServerText(std::string_view raw);

} // namespace zr::fb
