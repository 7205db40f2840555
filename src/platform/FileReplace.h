#pragma once

#include <filesystem>
#include <string_view>

namespace zr {

// Writes bytes to a temporary file beside target, flushes it to disk and renames it over
// target, so a crash or a full disk leaves either the old contents or the new, never a mix or
// an empty file. A file that is replaced keeps its permissions. On failure the temporary file
// is removed, target is untouched, and std::filesystem::filesystem_error is thrown with what as
// its text and target as its path.
void ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const char* what);

} // namespace zr
