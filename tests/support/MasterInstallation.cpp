/*
 * Builds a demo installation with the sample generator once per build of the test program and
 * shares it across processes through a folder below TestTmp(). The folder is named from the
 * program, the tag and a build stamp, and an exclusive flock on a per-tag lock file lets only one
 * process look for it or make it at a time. A marker file is written only after generation
 * finishes and holds the data root relative to the folder, so later callers just read it back.
 * Each process also caches the result per tag. Tests then copy a master with InstallationCopy, or
 * copy its application-data folder with CopyAppData.
 */
#include "support/MasterInstallation.h"

#include "platform/SystemPaths.h"
#include "sample/SampleInstallation.h"
#include "support/FileBytes.h"

#include <fcntl.h>
#include <fstream>
#include <map>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// The local settings file of an installation, below its data root.
constexpr const char* kLocalSettings = "ini/qdzaimu.ini";

// Written into a master once it is complete.
constexpr const char* kReady = "ready";

// Changes whenever the test program is rebuilt, so a new generator makes a new installation.
std::string BuildStamp() {
    struct stat info {};
    if (::stat("/proc/self/exe", &info) != 0) {
        return "0";
    }
    // Uses the executable's modification seconds and size, so a file of 5 bytes stamped at 12 s
    // gives "12-5"; if stat fails, every build gets "0".
    return std::to_string(info.st_mtim.tv_sec) + "-" + std::to_string(info.st_size);
}

// Held while one process looks for the master and makes it when missing.
class FileLock {
public:
    // The file is created if missing, and flock blocks until no other process holds it; closing
    // the descriptor in the destructor releases the lock.
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR, 0666)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            throw std::runtime_error("cannot lock " + path.string());
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// The masters of earlier builds of this program with this tag.
void RemoveOlderMasters(const fs::path& tmp, const std::string& prefix, const fs::path& current) {
    // Only directories qualify, so the lock file stays. The prefix ends in ".", so for tag "small"
    // a folder "master.prog.small2.x" is kept.
    for (const auto& entry : fs::directory_iterator(tmp)) {
        if (entry.is_directory() && entry.path() != current &&
            entry.path().filename().string().starts_with(prefix)) {
            fs::remove_all(entry.path());
        }
    }
}

// The lock lives until return, covering the removal of older masters, the generation and the
// reading of the marker.
fs::path MakeOrFind(const std::string& tag, int journalLines) {
    const fs::path tmp = TestTmp();
    const std::string prefix = "master." + ExecutablePath().filename().string() + "." + tag + ".";
    FileLock lock(tmp / (prefix + "lock"));
    const fs::path folder = tmp / (prefix + BuildStamp());
    // Older masters are cleared only while this build's master is not ready, which in practice
    // means on the first call after a rebuild.
    if (!fs::exists(folder / kReady)) {
        RemoveOlderMasters(tmp, prefix, folder);
    }
    return GeneratedInstallation(folder, kReady, journalLines);
}

} // namespace

fs::path GeneratedInstallation(const fs::path& folder, const std::string& markerName,
                               int journalLines) {
    const fs::path marker = folder / markerName;
    // A run that stops midway leaves no marker, so the next call generates again, with force set,
    // over whatever was left.
    if (!fs::exists(marker)) {
        sample::SampleOptions options;
        options.appDataDir = folder;
        options.journalLines = journalLines;
        options.force = true;
        const sample::SampleInstallation made = sample::CreateSampleInstallation(options);
        // A data root at folder/a/b is stored as "a/b".
        std::ofstream(marker) << fs::relative(made.dataRoot, folder).string();
    }
    std::string relative;
    std::getline(std::ifstream(marker), relative);
    return folder / relative;
}

fs::path MasterInstallation(const std::string& tag, int journalLines) {
    // The cache is per process and keyed by tag only, so a later call with the same tag gets the
    // first path whatever its journalLines.
    static std::map<std::string, fs::path> made;
    auto found = made.find(tag);
    if (found == made.end()) {
        found = made.emplace(tag, MakeOrFind(tag, journalLines)).first;
    }
    return found->second;
}

fs::path CopyAppData(const fs::path& dataRoot, const fs::path& appData) {
    // The application-data folder is taken to be two levels above the data root: /t/m/X/Y gives
    // /t/m.
    const fs::path masterAppData = dataRoot.parent_path().parent_path();
    fs::copy(masterAppData, appData, fs::copy_options::recursive);
    const fs::path copiedRoot = appData / fs::relative(dataRoot, masterAppData);
    const fs::path settings = copiedRoot / kLocalSettings;
    std::string text = ReadBytes(settings);
    const std::string from = masterAppData.string();
    const std::string to = appData.string();
    // Each search starts after the text just inserted, so a replacement that contains from is not
    // replaced again: with from "/a" and to "/a/c", the next search starts at index 4.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    WriteBytes(settings, text);
    return copiedRoot;
}

InstallationCopy::InstallationCopy(const fs::path& master) {
    // The TestFolder already exists and is empty, so the recursive copy fills it with the master's
    // contents.
    fs::copy(master, Root(), fs::copy_options::recursive);
}

void InstallationCopy::OpenToEveryone() const {
    fs::permissions(Root(), fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        // Folders get read, write and search rights for everyone, and files get read and write but
        // no execute.
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    }
}

} // namespace zr::test
