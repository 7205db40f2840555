#include "fb/DatabaseName.h"

#include <filesystem>

namespace zr::fb {

std::string MakeDatabaseName(int envKind, const std::string& server, const std::string& folder,
                             const std::string& file) {
    const std::string path = (std::filesystem::path(folder) / file).string();
    if (envKind != 0 && !server.empty() && server != "127.0.0.1") {
        return server + ":" + path;
    }
    return path;
}

} // namespace zr::fb
