#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const fs::path& folder, const std::string& why) {
    throw std::runtime_error("the folder " + folder.string() + " cannot be used: " + why);
}

bool TrustedOwner(uid_t owner) {
    return owner == 0 || owner == ::geteuid();
}

// Why another account could replace what lies below level, or empty when none can: a level
// must belong to root or to this user, and only they may write it, unless its sticky bit keeps
// everyone to their own entries (the temp folder). A group may write it only when it is this
// user's own group.
std::string WhyUntrusted(const struct stat& level) {
    if (!TrustedOwner(level.st_uid)) {
        return "it belongs to another user";
    }
    if ((level.st_mode & S_ISVTX) != 0) {
        return {};
    }
    if ((level.st_mode & S_IWOTH) != 0) {
        return "every user may write it";
    }
    if ((level.st_mode & S_IWGRP) != 0 && level.st_gid != ::getegid()) {
        return "a group of other users may write it";
    }
    return {};
}

// Checks every level of path from the root down, as written and as its links resolve: a link
// must belong to root or to this user, like the folder it lies in.
void CheckLevels(const fs::path& folder, const fs::path& path) {
    fs::path level;
    for (const fs::path& part : path) {
        level /= part;
        struct stat info {};
        if (::lstat(level.c_str(), &info) != 0) {
            Refuse(folder, level.string() + ": " + std::strerror(errno));
        }
        if (S_ISLNK(info.st_mode)) {
            if (!TrustedOwner(info.st_uid)) {
                Refuse(folder, "the link " + level.string() + " belongs to another user");
            }
            if (::stat(level.c_str(), &info) != 0) {
                Refuse(folder, level.string() + ": " + std::strerror(errno));
            }
        }
        if (const std::string why = WhyUntrusted(info); !why.empty()) {
            Refuse(folder, "another user could replace " + level.string() + ": " + why);
        }
    }
}

} // namespace

fs::path EnsurePrivateFolder(const fs::path& folder) {
    if (folder.empty() || !folder.is_absolute()) {
        Refuse(folder, "no absolute folder of this user is known");
    }
    // Each missing level is made for this user alone; levels that exist are left as they are.
    fs::path level;
    for (const fs::path& part : folder) {
        level /= part;
        if (::mkdir(level.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            Refuse(folder, std::strerror(errno));
        }
    }
    // Whoever could change a level above could move this folder away and put one of theirs in
    // its place, whatever is found of the folder itself.
    const fs::path parent = folder.lexically_normal().parent_path();
    CheckLevels(folder, parent);
    std::error_code error;
    const fs::path resolved = fs::canonical(parent, error);
    if (error) {
        Refuse(folder, error.message());
    }
    CheckLevels(folder, resolved);

    // Opened without following a link, then judged by what was opened, so nothing can be
    // swapped in between the check and the change of mode.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Refuse(folder, errno == ELOOP || errno == ENOTDIR ? "it is not a real folder"
                                                          : std::strerror(errno));
    }
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    std::string why;
    if (!statted) {
        why = std::strerror(errno);
    } else if (info.st_uid != ::geteuid()) {
        why = "it belongs to another user";
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, S_IRWXU) != 0) {
        why = std::string("others may use it and its mode cannot be changed: ") +
              std::strerror(errno);
    }
    ::close(fd);
    if (!why.empty()) {
        Refuse(folder, why);
    }
    return folder;
}

} // namespace zr
