/*
 * Keeps one mark file per database name and operator code in a private per-user folder, under an
 * exclusive flock while this process owns it. LockAbandoned takes over a mark whose owner no
 * longer holds the lock and returns the computer and logon time written in it. Hold writes this
 * process's registration. Remove deletes the mark while it is still locked, whereas Close or
 * destruction only releases the lock and leaves the file.
 */
#include "data/LogonMark.h"

#include "platform/PrivateFolder.h"
#include "platform/SystemPaths.h"

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseKey = "database=";
constexpr const char* kComputerKey = "computer=";
constexpr const char* kLogonTimeKey = "logontime=";

// A stable file name for a database name of any length and any characters (FNV-1a, 64 bits);
// the mark repeats the whole name, so two names that meet in one file are told apart.
std::string NameHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

std::optional<std::string> Value(const std::string& text, const char* key) {
    std::istringstream lines(text);
    const std::string prefix = key;
    for (std::string line; std::getline(lines, line);) {
        // The first line that starts with the key wins, and its value runs to the end of that
        // line.
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    return std::nullopt;
}

} // namespace

LogonMark::LogonMark(const std::string& databaseName, std::int32_t opCode)
    : databaseName_(databaseName) {
    try {
        const fs::path folder = EnsurePrivateFolder(UserStateDir() / "zenomu-rendo" / "logons");
        path_ =
            (folder / (NameHash(databaseName) + "-" + std::to_string(opCode) + ".mark")).string();
    } catch (const std::runtime_error&) {
        // Without a folder of its own the program marks nothing and takes nothing over.
    }
}

LogonMark::~LogonMark() {
    Close();
}

bool LogonMark::OpenAndLock(bool create) {
    // Already locked: Hold after LockAbandoned reuses the same descriptor and lock.
    if (fd_ >= 0) {
        return true;
    }
    if (path_.empty()) {
        return false;
    }
    // O_NOFOLLOW refuses a symbolic link at the mark's path, and O_CLOEXEC keeps child processes
    // from inheriting the descriptor and with it the lock. Without create, a missing mark fails
    // the open.
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(path_.c_str(), flags, 0600);
    if (fd < 0) {
        return false;
    }
    // Non-blocking, so a mark still locked by a live owner fails at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void LogonMark::Close() {
    if (fd_ >= 0) {
        ::close(fd_); // the lock goes with it
        fd_ = -1;
    }
}

std::optional<LogonMark::Registration> LogonMark::LockAbandoned() {
    if (!OpenAndLock(false)) {
        return std::nullopt;
    }
    const std::string text = ReadAll(fd_);
    const auto database = Value(text, kDatabaseKey);
    const auto computer = Value(text, kComputerKey);
    const auto logonTime = Value(text, kLogonTimeKey);
    // An empty optional never equals the name. A mark without a database line, or one for another
    // name with the same hash, is released and not taken.
    if (database != databaseName_ || !computer || !logonTime) {
        Close();
        return std::nullopt;
    }
    return Registration{*computer, *logonTime};
}

bool LogonMark::Hold(const Registration& registration) {
    if (!OpenAndLock(true)) {
        return false;
    }
    const std::string text = kDatabaseKey + databaseName_ + "\n" + kComputerKey +
                             registration.Computer + "\n" + kLogonTimeKey + registration.LogonTime +
                             "\n";
    // Truncating first stops a shorter new text from leaving the old text's tail behind. A short
    // write counts as failure.
    return ::ftruncate(fd_, 0) == 0 &&
           ::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

void LogonMark::Remove() {
    // Unlinks only while holding the lock, so a mark locked by another process is never removed.
    if (fd_ >= 0) {
        ::unlink(path_.c_str());
    }
    Close();
}

} // namespace zr
