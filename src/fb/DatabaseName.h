#pragma once

#include <string>

namespace zr::fb {

// How a database file is named to the client library: "server:folder/file" when working
// client/server (envKind 1) with a real server, the plain path otherwise. A server of
// "127.0.0.1" or none means this machine, whose files are opened directly.
std::string MakeDatabaseName(int envKind, const std::string& server, const std::string& folder,
                             const std::string& file);

// Whether a database name reaches a server over the network ("host:path", "host/port:path",
// "[::1]/3050:path", "inet://…") rather than naming a file of this machine.
bool IsNetworkName(const std::string& databaseName);

// The provider list an attach to databaseName may use: a file of this machine is opened by the
// embedded engine only, a network name through the network only. The client library's own
// default would fall back from a failed embedded attach to a server on this machine, which
// then opens the file under its own account (and blocks on a FIFO).
std::string ProvidersConfig(const std::string& databaseName);

// Throws Error (codes::kIoError) unless path is a regular file (after links): a FIFO, a device
// or a folder would hang or mislead the engine that opens it.
void RefuseUnlessRegularFile(const std::string& path);

} // namespace zr::fb
