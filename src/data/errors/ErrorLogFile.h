#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr {

// The current local time as "YYYY/MM/DD hh:nn:ss", the form of every error file line.
std::string LogTimeText();

// Writes lines (CP932, CRLF) to file, replacing it or appending to it; the file is created when
// missing. Throws std::runtime_error when the file cannot be written.
void WriteLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                   bool append);

} // namespace zr
