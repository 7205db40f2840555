/*
 * Implements the mark file. OpenAndLock opens it without following a link, creating it only when
 * asked, and takes a non-blocking exclusive flock, keeping the descriptor in fd_ while the lock is
 * held. LockAbandoned opens only an existing file and reads it. Hold truncates the file and writes
 * the text. Remove unlinks while the lock is still held.
 */
#include "platform/RunMark.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace zr {
namespace {

// Reads by position from offset 0 until pread returns 0 or fails, so the descriptor's own file
// offset is neither used nor moved.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t got;
         (got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

// Each byte is xored in and then multiplied by the prime, and the result is printed as exactly 16
// zero-padded hex digits.
std::string MarkNameHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

RunMark::RunMark(std::filesystem::path file) : file_(std::move(file)) {}

RunMark::~RunMark() {
    Close();
}

bool RunMark::OpenAndLock(bool create) {
    if (fd_ >= 0) {
        return true;
    }
    if (file_.empty()) {
        return false;
    }
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(file_.c_str(), flags, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void RunMark::Close() noexcept {
    if (fd_ >= 0) {
        ::close(fd_); // the lock goes with it
        fd_ = -1;
    }
}

std::optional<std::string> RunMark::LockAbandoned() {
    if (fd_ >= 0 || !OpenAndLock(false)) {
        return std::nullopt;
    }
    return ReadAll(fd_);
}

bool RunMark::Hold(const std::string& text) {
    if (!OpenAndLock(true)) {
        return false;
    }
    // Truncating first keeps a shorter text from leaving the tail of a longer earlier one; a short
    // write counts as failure.
    return ::ftruncate(fd_, 0) == 0 &&
           ::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

void RunMark::Remove() {
    if (fd_ >= 0) {
        ::unlink(file_.c_str());
    }
    Close();
}

std::optional<std::string> RunMark::Value(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    const std::string prefix = key + "=";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    return std::nullopt;
}

} // namespace zr
