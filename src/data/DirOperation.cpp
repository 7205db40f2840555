/*
 * Deletes, renames, copies and moves folders, and copies single files, refusing blank or protected
 * paths before anything on disk changes. A filesystem error ends as false. The folder operations
 * show it in a message box, DirOperation only when showErrors is set, while refusals are shown
 * through ShowMessageLines.
 */
#include "data/DirOperation.h"

#include "data/MessageLines.h"
#include "data/Placeholder.h"
#include "platform/SystemPaths.h"
#include "platform/UiPort.h"

#include <filesystem>
#include <system_error>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeleteRefused = "ルート・システムディレクトリは、削除できません。<%s> ";
constexpr const char* kRenameRefused = "ルート・システムディレクトリは、変更できません。<%s> ";
constexpr const char* kCopyMoveRefused = "指定ディレクトリ[%s->%s]の複写・移動はできません。 ";

// An empty or all-space path counts as refused, so a blank argument never reaches remove_all or
// rename.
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
    fs::rename(from, to, renameError);
    if (!renameError) {
        return;
    }
    // Reached when rename fails for any reason. A copy failure throws on to DirCopyMove's catch.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(from);
}

} // namespace

bool DirOperation(const std::string& path, const std::string& target, DirOp operation,
                  bool /*allowUndo*/, bool showErrors) {
    if (IsRefused(path)) {
        // Any operation other than Rename is reported with the delete wording, and any other than
        // Delete renames path to target.
        const char* pattern = operation == DirOp::Rename ? kRenameRefused : kDeleteRefused;
        ShowMessageLines(ReplacePlaceholder(pattern, "%s", path), MessageIcon::Error);
        return false;
    }
    try {
        if (operation == DirOp::Delete) {
            // remove_all on a missing path removes nothing and throws nothing, so the result is
            // still true.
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
        fs::create_directories(to);
        if (operation == DirOp::Move) {
            // Each top-level entry is moved on its own, and then the emptied source is removed. If
            // anything is left, fs::remove throws, and a failure is reported even though the moved
            // entries stay moved.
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
    // Refused silently when the destination's folder is protected. Copy errors likewise come back
    // only as false.
    if (IsProtectedFolder(fs::absolute(to).parent_path())) {
        return false;
    }
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

} // namespace zr
