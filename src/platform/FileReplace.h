#pragma once

#include <filesystem>
#include <string_view>

namespace zr {

// Writes bytes to a temporary file beside target, flushes it to disk, renames it over target and
// flushes the folder, so a crash, a power cut or a full disk leaves either the old contents or
// the new, never a mix or an empty file. A symbolic link is followed as WriteTarget follows it:
// the file it ends in is replaced and the link stays. Only a regular file is ever replaced; a
// folder, a device, a FIFO or a socket at target is refused. A file that is replaced keeps its
// permissions. Temporary files of this kind for the same target that a process no longer alive left
// behind (it was killed while writing) are removed first. On failure the temporary file is removed,
// target is untouched, and std::filesystem::filesystem_error is thrown with what as its text and
// target as its path; only a folder that cannot be flushed is reported after the file was replaced.
void ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const char* what);

// The file a write to path reaches: path itself, or the file at the end of its chain of
// symbolic links (which need not exist yet). Throws std::filesystem::filesystem_error for a
// chain that does not end, and (permission_denied) for a link that belongs to neither this user
// nor the administrator: another user's link is never followed.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

} // namespace zr
