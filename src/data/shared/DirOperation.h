#pragma once

#include <string>

namespace zr {

// Folder operations that never touch the root or the system folder (IsProtectedFolder).
// Nothing asks for confirmation.

enum class DirOp { Copy = 1, Move = 2, Delete = 3, Rename = 4 };

// Deletes path (DirOp::Delete) or renames it to target (DirOp::Rename). A blank or protected
// path is refused with a message; a failure of the file system shows its text only when
// showErrors. allowUndo has nothing to keep an undo in here and is accepted for the callers'
// sake.
bool DirOperation(const std::string& path, const std::string& target, DirOp operation,
                  bool allowUndo, bool showErrors);
// Copies or moves the folder from (its contents) into to, creating folders as needed. A blank or
// protected folder on either side is refused with a message; a file-system failure is shown.
bool DirCopyMove(const std::string& from, const std::string& to, DirOp operation);
// Copies the files of a data set (every file in from named like dataFileName with any extension:
// the database and its information file) into the folder to, made when missing. The files are
// copied into a folder beside to first and renamed in only when all of them are there, so the
// copy works across file systems and a failure (a full disk, an unreadable file) leaves both
// folders as they were; it is shown, and gives false. Refuses protected folders as DirCopyMove.
bool DirCopyDataSetFiles(const std::string& from, const std::string& to,
                         const std::string& dataFileName);
// Whether folder holds the database file of a data set.
bool HasDataSetFile(const std::string& folder, const std::string& dataFileName);
// Copies a file over target. A target directly in a protected folder is refused.
bool CopyOneFile(const std::string& from, const std::string& to);

} // namespace zr
