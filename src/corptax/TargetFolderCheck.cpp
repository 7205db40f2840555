/*
 * Checks that the export's output folder accepts a new file by creating and deleting a uniquely
 * named probe file in the folder of the resolved write target. A refusal message comes back only
 * when the probe cannot be created.
 */
#include "corptax/TargetFolderCheck.h"

#include "platform/FileReplace.h"

#include <cerrno>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr MessageEntry kFolderNotWritable{N_("the output folder cannot be written: {1}: {2}")};

} // namespace

std::optional<Message> UnwritableFolderRefusal(const fs::path& file) {
    fs::path target;
    try {
        target = WriteTarget(fs::absolute(file));
    } catch (const fs::filesystem_error&) {
        return std::nullopt; // a link that leads nowhere: the file's own check says so
    }
    const fs::path folder = target.parent_path();
    std::string probe = (folder / ".zenomu-rendo-write-check-XXXXXX").string();
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) {
        // errno is saved at once, before building the message can overwrite it.
        const int error = errno;
        return Message(kFolderNotWritable,
                       {folder.string(), std::generic_category().message(error)});
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
    return std::nullopt;
}

} // namespace zr
