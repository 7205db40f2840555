#pragma once

#include <filesystem>
#include <string>

namespace zr::test {

// A whole file as it stands on disk, no decoding; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace zr::test
