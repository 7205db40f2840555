#include "platform/SystemPaths.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

// An environment variable that is set and not empty.
std::optional<fs::path> FromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

// The account's entry in the user database.
const passwd* Account(passwd& entry, char* buffer, std::size_t size) {
    passwd* found = nullptr;
    return getpwuid_r(geteuid(), &entry, buffer, size, &found) == 0 ? found : nullptr;
}

fs::path HomeDir() {
    if (auto home = FromEnv("HOME")) {
        return *home;
    }
    passwd entry{};
    char buffer[4096];
    const passwd* account = Account(entry, buffer, sizeof buffer);
    return account != nullptr && account->pw_dir != nullptr ? fs::path(account->pw_dir)
                                                            : fs::path();
}

fs::path UnderHome(const char* variable, const char* belowHome) {
    if (auto dir = FromEnv(variable)) {
        return *dir;
    }
    const fs::path home = HomeDir();
    return home.empty() ? fs::path() : home / belowHome;
}

// The folder the desktop names for key in user-dirs.dirs, read as xdg-user-dirs writes it: one
// KEY="value" a line, the value "$HOME/..." or an absolute path, with backslash escapes.
// Nothing for a key the file does not name or a value of another form.
std::optional<fs::path> UserDir(const char* key, const fs::path& home) {
    const fs::path config = UnderHome("XDG_CONFIG_HOME", ".config");
    if (config.empty()) {
        return std::nullopt;
    }
    std::ifstream file(config / "user-dirs.dirs");
    const std::string prefix = std::string(key) + "=\"";
    std::optional<fs::path> found;
    for (std::string line; std::getline(file, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) {
            continue;
        }
        std::string value;
        bool closed = false;
        for (std::size_t i = start + prefix.size(); i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
            }
            value += line[i];
        }
        if (!closed) {
            continue;
        }
        // The last line of a key counts, as the shell that sources the file would have it.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            found = home.empty() ? std::optional<fs::path>() : home / value.substr(std::min<std::size_t>(6, value.size()));
        } else if (value.starts_with("/")) {
            found = fs::path(value);
        }
    }
    if (found) {
        *found = found->lexically_normal();
        if (!found->has_filename() && found->has_relative_path()) {
            *found = found->parent_path();
        }
    }
    return found;
}

} // namespace

fs::path ExecutablePath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

fs::path ExecutableDir() {
    return ExecutablePath().parent_path();
}

fs::path DocumentsDir() {
    if (auto dir = FromEnv("XDG_DOCUMENTS_DIR")) {
        return *dir;
    }
    const fs::path home = HomeDir();
    if (auto desktops = UserDir("XDG_DOCUMENTS_DIR", home)) {
        return *desktops;
    }
    return home.empty() ? fs::path() : home / "Documents";
}

fs::path CommonAppDataDir() {
    if (auto dir = FromEnv("ZENOMU_APPDATA")) {
        return *dir;
    }
    if (auto dir = FromEnv("XDG_DATA_HOME")) {
        return *dir;
    }
    if (auto home = FromEnv("HOME")) {
        return *home / ".local" / "share";
    }
    return ExecutableDir();
}

fs::path UserRuntimeDir() {
    if (auto dir = FromEnv("XDG_RUNTIME_DIR")) {
        return *dir;
    }
    return UnderHome("XDG_CACHE_HOME", ".cache");
}

fs::path UserStateDir() {
    return UnderHome("XDG_STATE_HOME", ".local/state");
}

fs::path SystemDirectory() {
    return "/usr";
}

bool IsProtectedFolder(const fs::path& folder) {
    // "/usr/", "/usr/." and "/usr/bin/.." all name the system directory.
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal == fs::path("/") || normal == SystemDirectory();
}

std::string ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

std::string UserName() {
    // getlogin() needs a controlling terminal; the account of the process is what counts.
    passwd entry{};
    char buffer[4096];
    if (const passwd* account = Account(entry, buffer, sizeof buffer)) {
        return account->pw_name;
    }
    if (auto user = FromEnv("USER")) {
        return user->string();
    }
    return {};
}

bool IsOnNetworkFileSystem(const std::filesystem::path& folder) {
    // Magic numbers of statfs(2) for the network file systems a share is mounted with.
    constexpr std::uint32_t kNfs = 0x6969;
    constexpr std::uint32_t kSmb = 0x517B;
    constexpr std::uint32_t kCifs = 0xFF534D42;
    constexpr std::uint32_t kSmb2 = 0xFE534D42;
    std::filesystem::path probe = folder;
    std::error_code error;
    while (!probe.empty() && !std::filesystem::exists(probe, error) &&
           probe != probe.parent_path()) {
        probe = probe.parent_path();
    }
    struct statfs info {};
    if (probe.empty() || ::statfs(probe.c_str(), &info) != 0) {
        return false;
    }
    const auto type = static_cast<std::uint32_t>(info.f_type);
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

} // namespace zr
