#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr::test {

// A whole file as it stands on disk, no decoding; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The names of the entries of a folder, sorted: what a failed write may have left there.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// Overwrites every page of a database file after its header with random bytes: the validation
// finds it damaged.
void GarbleDatabase(const std::filesystem::path& file);

} // namespace zr::test
