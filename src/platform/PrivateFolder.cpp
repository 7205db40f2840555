#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

fs::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? fs::path(value) : fs::path();
}

fs::path HomeDir() {
    if (fs::path home = FromEnv("HOME"); !home.empty()) {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    return {};
}

fs::path UnderHome(const char* variable, const char* belowHome) {
    if (fs::path dir = FromEnv(variable); !dir.empty()) {
        return dir;
    }
    const fs::path home = HomeDir();
    return home.empty() ? fs::path() : home / belowHome;
}

[[noreturn]] void Refuse(const fs::path& folder, const std::string& why) {
    throw std::runtime_error("the folder " + folder.string() + " cannot be used: " + why);
}

} // namespace

fs::path UserRuntimeDir() {
    if (fs::path dir = FromEnv("XDG_RUNTIME_DIR"); !dir.empty()) {
        return dir;
    }
    return UnderHome("XDG_CACHE_HOME", ".cache");
}

fs::path UserStateDir() {
    return UnderHome("XDG_STATE_HOME", ".local/state");
}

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
