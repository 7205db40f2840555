#pragma once

#include <string>
#include <vector>

namespace zr::fb {

// The server's service manager, used to validate database files. server empty or "127.0.0.1"
// works through the embedded engine on this machine; any other name goes over the network.
class Services {
public:
    Services(std::string server, std::string user, std::string password);

    // Full validation (validate, full, ignore checksums, no repair). Needs the file to itself.
    // Returns the service's output lines. A damaged file makes the service fail with
    // codes::kValidationSummary, thrown as Error like every other failure.
    std::vector<std::string> ValidateFull(const std::string& databaseFile) const;
    // Online validation: works beside other attachments and reports in its output lines.
    std::vector<std::string> ValidateOnline(const std::string& databaseFile) const;

private:
    std::vector<std::string> Run(const std::string& databaseFile, bool online) const;

    std::string server_;
    std::string user_;
    std::string password_;
};

} // namespace zr::fb
