#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zr {
namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

constexpr std::string_view kTempSuffix = ".tmp";

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

fs::path TempName(const fs::path& target, pid_t pid, unsigned number) {
    fs::path name = target;
    name += "." + std::to_string(pid) + "-" + std::to_string(number) + std::string(kTempSuffix);
    return name;
}

// The process id in the name of a temporary file of target ("<name>.<pid>-<n>.tmp"); 0 when the
// name is not of that form.
pid_t TempOwner(const std::string& name, const std::string& targetName) {
    std::string_view rest = name;
    // "<name>.tmp" has its dot and suffix overlapping: too short to hold a process id.
    if (rest.size() <= targetName.size() + 1 + kTempSuffix.size() ||
        !rest.starts_with(targetName + ".") || !rest.ends_with(kTempSuffix)) {
        return 0;
    }
    rest.remove_prefix(targetName.size() + 1);
    rest.remove_suffix(kTempSuffix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos) {
        return 0;
    }
    const auto number = [](std::string_view digits, auto& value) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    };
    pid_t pid = 0;
    unsigned serial = 0;
    if (!number(rest.substr(0, dash), pid) || !number(rest.substr(dash + 1), serial) || pid <= 0) {
        return 0;
    }
    return pid;
}

// A run killed while writing leaves its temporary file behind; nobody else would ever remove
// it. Only files whose writer is surely gone are touched: a live process (or one this user may
// not signal) may still be writing.
void RemoveStaleTemps(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = TempOwner(it->path().filename().string(), targetName);
        if (owner != 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlink(it->path().c_str());
        }
    }
}

// A file beside target that no one else uses; its mode follows the umask like any new file,
// or copies the mode of the file it is going to replace.
int CreateTempBeside(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    do {
        tempPath = TempName(target, ::getpid(), counter++);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        return fd;
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
    return fd;
}

// Makes the rename itself durable: until the folder is flushed, a power cut may bring back the
// old name or none.
int SyncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0; // a folder this user may write but not read cannot be flushed from here
    }
    // Some file systems cannot flush a folder at all (EINVAL); there is nothing more to do.
    const int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return error;
}

} // namespace

fs::path WriteTarget(const fs::path& path) {
    fs::path file = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return file;
        }
        // A link another user put in a folder everyone may write would lead this user's write
        // wherever that user wants: only this user's links and the system's are followed.
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            throw fs::filesystem_error("Cannot follow a link of another user", path,
                                       std::make_error_code(std::errc::permission_denied));
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(file, error);
        if (error) {
            throw fs::filesystem_error("Cannot follow the link", path, error);
        }
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    throw fs::filesystem_error("Cannot follow the link", path,
                               std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

void ReplaceFileContents(const fs::path& target, std::string_view bytes, const char* what) {
    const auto fail = [&](int error) {
        throw fs::filesystem_error(what, target, std::error_code(error, std::generic_category()));
    };
    const fs::path file = WriteTarget(target);
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        // Renaming over it would turn a device or a FIFO into a plain file, and a folder cannot
        // take a file's place.
        if (S_ISDIR(existing.st_mode)) {
            fail(EISDIR);
        }
        throw fs::filesystem_error(std::string(what) + " (not a regular file)", target,
                                   std::make_error_code(std::errc::operation_not_supported));
    }
    RemoveStaleTemps(file);
    fs::path tempPath;
    const int fd = CreateTempBeside(file, tempPath);
    if (fd < 0) {
        fail(errno);
    }
    const bool written = WriteFully(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(tempPath.c_str());
        fail(!written ? writeError : closeError);
    }
    if (::rename(tempPath.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(tempPath.c_str());
        fail(renameError);
    }
    if (const int syncError = SyncFolder(file); syncError != 0) {
        fail(syncError);
    }
}

} // namespace zr
