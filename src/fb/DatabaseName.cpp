/*
 * Turns a configured server, folder and file into the name the client library takes. It tells a
 * network name from a local path by parsing the host and port prefix, and picks the provider list
 * from that. A local path is checked to be a regular file before the engine opens it.
 */
#include "fb/DatabaseName.h"

#include "fb/Error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace zr::fb {

std::string MakeDatabaseName(int envKind, const std::string& server, const std::string& folder,
                             const std::string& file) {
    const std::string path = (std::filesystem::path(folder) / file).string();
    // With envKind 0 the name is always the plain path; envKind 1, server "db1", folder "/data"
    // and file "a.fdb" give "db1:/data/a.fdb".
    if (envKind != 0 && !server.empty() && server != "127.0.0.1") {
        return server + ":" + path;
    }
    return path;
}

bool IsNetworkName(const std::string& databaseName) {
    // The client library's forms: "inet://host/…" (and its kin), "host:path",
    // "host/port:path" and "[IPv6 address]" for the host, the port a number or a service name.
    // A path of this machine starts with its folders.
    for (const std::string_view protocol : {"inet://", "inet4://", "inet6://", "wnet://"}) {
        if (databaseName.starts_with(protocol)) {
            return true;
        }
    }
    std::size_t hostEnd = 0;
    if (databaseName.starts_with('[')) {
        hostEnd = databaseName.find(']');
        if (hostEnd == std::string::npos) {
            return false;
        }
        // For "[::1]/3050:/x" the host ends just past ']', at index 5.
        ++hostEnd;
    } else {
        hostEnd = databaseName.find_first_of("/:");
        // A leading '/' or ':' (hostEnd 0), or a name with neither, is a path of this machine.
        if (hostEnd == std::string::npos || hostEnd == 0) {
            return false;
        }
    }
    // After "host/" the port must be non-empty and free of '/'. "h/3050:/db" passes, moving
    // hostEnd to the colon at 6, while "a/b/c:d" is a relative path.
    if (hostEnd < databaseName.size() && databaseName[hostEnd] == '/') {
        const std::size_t colon = databaseName.find(':', hostEnd);
        const std::size_t portStart = hostEnd + 1;
        if (colon == std::string::npos || colon == portStart ||
            databaseName.find('/', portStart) < colon) {
            return false;
        }
        hostEnd = colon;
    }
    // Either way the host, or host and port, must be followed directly by ':'.
    return hostEnd < databaseName.size() && databaseName[hostEnd] == ':';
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
