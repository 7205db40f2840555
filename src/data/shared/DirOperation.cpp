/*
 * Deletes, renames, copies and moves folders on the local file system, refusing blank or protected
 * paths with a message before touching anything. Folder operations show filesystem errors through
 * the UI port and return false. A data set's files are first copied into a staging folder beside
 * the target. Renames then swap them in while the files they replace wait in a backup folder. A
 * failure at any step restores the target, and the source is only read.
 */
#include "data/shared/DirOperation.h"

#include "data/errors/MessageLines.h"
#include "data/text/Placeholder.h"
#include "platform/SystemPaths.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeleteRefused = "ルート・システムディレクトリは、削除できません。<%s> ";
constexpr const char* kRenameRefused = "ルート・システムディレクトリは、変更できません。<%s> ";
constexpr const char* kCopyMoveRefused = "指定ディレクトリ[%s->%s]の複写・移動はできません。 ";
constexpr const char* kDataSetCopyFailed =
    "データのコピーに失敗しました。コピー元とコピー先は元のままです。";

// Blank means empty or only spaces; IsProtectedFolder decides every other path.
bool IsRefused(const std::string& path) {
    return path.find_first_not_of(' ') == std::string::npos || IsProtectedFolder(path);
}

void ShowFailure(const std::exception& failure) {
    Ui().ShowMessage(failure.what(), "", MessageIcon::Error, MessageButtons::Ok);
}

// A rename that falls back to copy and delete when source and target are on different file
// systems.
void MoveFolder(const fs::path& from, const fs::path& to) {
    std::error_code renameError;
    // A failed rename is not reported; copy and remove_all run instead, and their errors throw
    // fs::filesystem_error to the caller.
    fs::rename(from, to, renameError);
    if (!renameError) {
        return;
    }
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(from);
}

// A folder beside target for one step of a copy into it, on target's file system.
fs::path BesideFolder(const fs::path& target, const char* purpose) {
    // The folder goes in target's parent, so the later renames into target stay on one file
    // system. For example, target /srv/0012 with purpose copy in process 4321 gives
    // /srv/.0012.copy-4321. A leftover of that name is removed first.
    const fs::path folder = target.parent_path() / ("." + target.filename().string() + "." +
                                                    purpose + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directory(folder);
    return folder;
}

// Copies a file to a new name in blocks, with a progress step between them: a database of a
// few hundred megabytes takes seconds, and the progress window shown meanwhile must not go
// blank. Throws fs::filesystem_error as fs::copy_file does.
void CopyFileInSteps(const fs::path& from, const fs::path& to) {
    // 4 MiB per block, with one progress step after each block.
    constexpr std::size_t kStep = 4 << 20;
    const auto fail = [&](const char* what) {
        throw fs::filesystem_error(what, from, to, std::error_code(errno, std::generic_category()));
    };
    // With O_EXCL an existing file at to is an error, so the copy only ever writes into a file it
    // created.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail("cannot open the file to copy");
    }
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        // errno is saved across close so the thrown error carries the cause of the failed call.
        const int saved = errno;
        ::close(in);
        errno = saved;
        fail("cannot read the file to copy");
    }
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int saved = errno;
        ::close(in);
        errno = saved;
        fail("cannot create the copy");
    }
    // The copy's permissions are the original's, past the umask: a database server of its own
    // account opens the copy as it opened the original.
    if (::fchmod(out, info.st_mode & 07777) != 0) {
        const int saved = errno;
        ::close(in);
        ::close(out);
        errno = saved;
        fail("cannot set the permissions of the copy");
    }
    struct Close {
        int in, out;
        ~Close() {
            ::close(in);
            ::close(out);
        }
    } close{in, out};
    bool inKernel = true; // some file systems cannot copy between themselves in the kernel
    std::vector<char> buffer;
    for (;;) {
        ssize_t copied = -1;
        if (inKernel) {
            copied = ::copy_file_range(in, nullptr, out, nullptr, kStep, 0);
            // These errors mean the kernel cannot copy between these files. The rest switches to
            // read and write from the current offset, starting in this same pass. Any other error
            // reaches the copied < 0 check.
            if (copied < 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                buffer.resize(kStep);
            }
        }
        if (!inKernel) {
            copied = ::read(in, buffer.data(), buffer.size());
            // write may take fewer bytes than asked, so it loops until the whole block is written.
            for (ssize_t written = 0; copied > 0 && written < copied;) {
                const ssize_t step = ::write(out, buffer.data() + written,
                                             static_cast<std::size_t>(copied - written));
                if (step < 0) {
                    fail("cannot write the copy");
                }
                written += step;
            }
        }
        if (copied < 0) {
            fail("cannot copy the file");
        }
        // 0 bytes means the end of the source; the Close guard shuts both descriptors on this
        // return and on every throw after its creation.
        if (copied == 0) {
            return;
        }
        Ui().ProgressStep();
    }
}

std::vector<fs::path> DataSetFiles(const fs::path& folder, const std::string& dataFileName) {
    // Takes files of the folder itself, not of subfolders, whose name starts with the data file's
    // stem and a dot: for DATA.FDB that takes DATA.FDB and DATA.LOG but not DATA2.FDB. Sorting
    // keeps the order the same on each run.
    const std::string prefix = fs::path(dataFileName).stem().string() + ".";
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Puts the staged files into target, the files they replace aside into backup; undoes every
// step when one fails.
void ReplaceFiles(const std::vector<fs::path>& names, const fs::path& staging,
                  const fs::path& target, const fs::path& backup) {
    // replaced and placed record each step done, so the catch undoes just those. A name moved to
    // backup whose staged file then failed to move in is in replaced only, and is renamed back.
    // Undo errors are ignored and the first failure is rethrown.
    std::vector<fs::path> replaced;
    std::vector<fs::path> placed;
    try {
        for (const fs::path& name : names) {
            if (fs::exists(target / name)) {
                fs::rename(target / name, backup / name);
                replaced.push_back(name);
            }
            fs::rename(staging / name, target / name);
            placed.push_back(name);
        }
    } catch (...) {
        std::error_code ignored;
        for (const fs::path& name : placed) {
            fs::remove(target / name, ignored);
        }
        for (const fs::path& name : replaced) {
            fs::rename(backup / name, target / name, ignored);
        }
        throw;
    }
}

} // namespace

bool DirOperation(const std::string& path, const std::string& target, DirOp operation,
                  bool /*allowUndo*/, bool showErrors) {
    if (IsRefused(path)) {
        // Only Rename has its own refusal text, and the refusal is shown even when showErrors is
        // false.
        const char* pattern = operation == DirOp::Rename ? kRenameRefused : kDeleteRefused;
        ShowMessageLines(ReplacePlaceholder(pattern, "%s", path), MessageIcon::Error);
        return false;
    }
    try {
        // Any operation other than Delete renames path to target. A rename across file systems
        // throws and is reported, with no copy fallback here.
        if (operation == DirOp::Delete) {
            fs::remove_all(path);
        } else {
            fs::rename(path, target);
        }
        return true;
    } catch (const fs::filesystem_error& failure) {
        if (showErrors) {
            ShowFailure(failure);
        }
        return false;
    }
}

bool DirCopyMove(const std::string& from, const std::string& to, DirOp operation) {
    if (IsRefused(from) || IsRefused(to)) {
        ShowMessageLines(ReplacePlaceholder(kCopyMoveRefused, "%s->%s", from + "->" + to),
                         MessageIcon::Error);
        return false;
    }
    try {
        // Move renames each entry of from into to (copying when the rename fails), then removes
        // from, which is empty by then. Copy merges from into to, replacing files of the same
        // name.
        fs::create_directories(to);
        if (operation == DirOp::Move) {
            for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
                MoveFolder(entry.path(), fs::path(to) / entry.path().filename());
            }
            fs::remove(from);
        } else {
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        return true;
    } catch (const fs::filesystem_error& failure) {
        ShowFailure(failure);
        return false;
    }
}

bool CopyOneFile(const std::string& from, const std::string& to) {
    // Refused silently when the target's folder is protected. Copy errors also just give false,
    // and an existing target file is overwritten.
    if (IsProtectedFolder(fs::absolute(to).parent_path())) {
        return false;
    }
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool DirCopyDataSetFiles(const std::string& from, const std::string& to,
                         const std::string& dataFileName) {
    if (IsRefused(from) || IsRefused(to)) {
        ShowMessageLines(ReplacePlaceholder(kCopyMoveRefused, "%s->%s", from + "->" + to),
                         MessageIcon::Error);
        return false;
    }
    // targetExisted tells the catch whether the target folder was made by this call and may be
    // removed again.
    const fs::path target = fs::path(to).lexically_normal();
    std::error_code error;
    const bool targetExisted = fs::exists(target, error);
    fs::path staging;
    fs::path backup;
    try {
        const std::vector<fs::path> files = DataSetFiles(from, dataFileName);
        fs::create_directories(target);
        // Every file is copied into staging before any file of the target is touched, so a failed
        // copy leaves the target as it was.
        staging = BesideFolder(target, "copy");
        std::vector<fs::path> names;
        for (const fs::path& file : files) {
            CopyFileInSteps(file, staging / file.filename());
            names.push_back(file.filename());
        }
        // ReplaceFiles either completes or restores the target; the staging and backup folders are
        // then removed, with errors ignored.
        backup = BesideFolder(target, "old");
        ReplaceFiles(names, staging, target, backup);
        fs::remove_all(staging, error);
        fs::remove_all(backup, error);
        return true;
    } catch (const fs::filesystem_error& failure) {
        // staging and backup are set only after BesideFolder returns, so only folders this call
        // made are removed.
        if (!staging.empty()) {
            fs::remove_all(staging, error);
        }
        if (!backup.empty()) {
            fs::remove_all(backup, error);
        }
        if (!targetExisted) {
            fs::remove(target, error); // only when still empty
        }
        // Only fs::filesystem_error is caught here; the message joins its lines with CR.
        Ui().ShowMessage(std::string(kDataSetCopyFailed) + "\r" + from + " -> " + to + "\r" +
                             failure.what(),
                         "", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
}

bool HasDataSetFile(const std::string& folder, const std::string& dataFileName) {
    std::error_code error;
    // The error_code form keeps a missing or unreadable folder from throwing, and an empty folder
    // name gives false before any check.
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / dataFileName, error);
}

} // namespace zr
