#include "fb/DatabaseName.h"

#include "fb/Error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace zr::fb {

std::string MakeDatabaseName(int envKind, const std::string& server, const std::string& folder,
                             const std::string& file) {
    const std::string path = (std::filesystem::path(folder) / file).string();
    if (envKind != 0 && !server.empty() && server != "127.0.0.1") {
        return server + ":" + path;
    }
    return path;
}

bool IsNetworkName(const std::string& databaseName) {
    // "host:/folder/file" and "inet://host/…" name a host before the first folder separator;
    // a path of this machine starts with its folders.
    const std::size_t colon = databaseName.find(':');
    return colon != std::string::npos && colon > 0 && colon < databaseName.find('/');
}

std::string ProvidersConfig(const std::string& databaseName) {
    return IsNetworkName(databaseName) ? "Providers=Remote" : "Providers=Engine12";
}

void RefuseUnlessRegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return; // the engine says so in its own words
        }
        throw Error("I/O error for file \"" + path + "\": " + std::strerror(errno),
                    {codes::kIoError});
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error("I/O error for file \"" + path + "\": it is not a regular file",
                    {codes::kIoError});
    }
}

} // namespace zr::fb
