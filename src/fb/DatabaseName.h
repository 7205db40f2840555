#pragma once

#include <string>

namespace zr::fb {

// How a database file is named to the client library: "server:folder/file" when working
// client/server (envKind 1) with a real server, the plain path otherwise. A server of
// "127.0.0.1" or none means this machine, whose files are opened directly.
std::string MakeDatabaseName(int envKind, const std::string& server, const std::string& folder,
                             const std::string& file);

} // namespace zr::fb
