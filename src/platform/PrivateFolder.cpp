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
