#pragma once

#include "data/install/AppContext.h"
#include "platform/MessageCatalogue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// What the programs write: the export's intermediate file, or the review page of one
// (`show --html`), which begins with this opening.
enum class WrittenFile { IntermediateFile, ReviewPage };
inline constexpr std::string_view kReviewPageOpening =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";

// The one check of the intermediate file's name, made by the wizard's file page when it is left
// and by the command line before it logs on. file is the full path the export is to write (a
// relative one counts from the current folder); context is the installation the program runs
// on, with the data set's folder (SystemDef.DataPath) once one is chosen.
//
// The export writes a new file beside the target and renames it over the target, which would
// replace whatever is there. So a name is refused, with a message that names the file, when it
//   - names a folder, or contains a line break (it is remembered in an ini file, one per line);
//   - is, or is a link that leads to, a device, a FIFO or a socket (a link to a regular file or
//     to a new name is fine: the file the link leads to is written and the link stays);
//   - is a link of another user's (not this user's, not the administrator's), which could lead
//     the write anywhere;
//   - lies in a folder that does not exist, or directly in the root folder (the system drive);
//   - lies inside the accounting installation (its data and settings folders, the chosen data
//     set's folder in stand-alone work) or the program's own folder;
//   - is an existing file that belongs to another user or that this user may not write (a
//     read-only file is refused even to the administrator), or that is not a file of the kind
//     written (an intermediate file begins with an XML declaration, a review page with
//     kReviewPageOpening), which the program must not destroy.
// Returns the message (platform/MessageCatalogue.h), or nullopt when the file may be written.
std::optional<Message> ExportTargetRefusal(const std::filesystem::path& file,
                                           const AppContext& context,
                                           WrittenFile kind = WrittenFile::IntermediateFile);

// ExportTargetRefusal as an exception: throws EExportSetupError with its sentence as the
// command line prints it.
void CheckExportTarget(const std::filesystem::path& file, const AppContext& context,
                       WrittenFile kind = WrittenFile::IntermediateFile);

} // namespace zr
