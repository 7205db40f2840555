#pragma once

#include "platform/MessageCatalogue.h"

#include <filesystem>
#include <optional>

namespace zr {

// Whether a file can be made in the folder the export writes file into (the folder of the
// file a link at file leads to), found out the only sure way: a temporary file is made there
// and removed at once. Permissions alone do not tell (a read-only mount, a share's own rules).
// Returns the refusal, naming the folder and the system's reason, or nullopt.
std::optional<Message> UnwritableFolderRefusal(const std::filesystem::path& file);

} // namespace zr
