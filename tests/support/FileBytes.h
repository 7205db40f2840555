#pragma once

#include <cstdint>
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
// Overwrites pages of a database file with random bytes (always the same ones), as a failing
// disk leaves them: count pages from page first on, or every page from first to the end when
// count is 0. The page size is the one the file's header gives.
void GarblePages(const std::filesystem::path& file, std::uintmax_t first, std::uintmax_t count = 0);
// Every page after the header: the validation finds the database damaged.
void GarbleDatabase(const std::filesystem::path& file);

} // namespace zr::test
