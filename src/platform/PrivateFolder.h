#pragma once

#include <filesystem>

namespace zr {

// Folders for what only this user's processes may touch: the database engine's lock tables,
// the marks of this user's logons. A folder anyone else could create first, replace or write
// into would let them stop this user's work or redirect what is written there.

// Their parents are UserRuntimeDir() and UserStateDir() (SystemPaths.h).

// Makes folder (and its missing parents, 0700) and returns it when it is a real folder, not a
// link, owned by this user, with no access for anyone else; a folder of this user that is
// open to others is closed first. Throws std::runtime_error naming the folder and what is
// wrong with it otherwise.
std::filesystem::path EnsurePrivateFolder(const std::filesystem::path& folder);

} // namespace zr
