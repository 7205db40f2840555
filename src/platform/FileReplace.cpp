#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zr {
namespace fs = std::filesystem;

namespace {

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

// A file beside target that no one else uses; its mode follows the umask like any new file,
// or copies the mode of the file it is going to replace.
int CreateTempBeside(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    do {
        tempPath = target;
        tempPath += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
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

} // namespace

void ReplaceFileContents(const fs::path& target, std::string_view bytes, const char* what) {
    const auto fail = [&](int error) {
        throw fs::filesystem_error(what, target, std::error_code(error, std::generic_category()));
    };
    fs::path tempPath;
    const int fd = CreateTempBeside(target, tempPath);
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
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(tempPath.c_str());
        fail(renameError);
    }
}

} // namespace zr
