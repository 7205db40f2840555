#include "cli/CommandSetup.h"

#include "cli/Terminal.h"
#include "corptax/ExportSession.h"

#include <cstdlib>
#include <filesystem>

namespace zr::cli {
namespace {

constexpr const char* kAppName = "zenomu-rendo-cli";
// Scripts pass the operator's password here rather than on the command line, where every
// process listing shows it.
constexpr const char* kPasswordVariable = "ZENOMU_PASSWORD";

} // namespace

void LoadCommandInstallation(AppContext& context, const std::string& appData) {
    if (!appData.empty()) {
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(appData).c_str(), 1);
    }
    LoadInstallation(context, kAppName);
}

std::string OperatorPassword(const std::optional<std::string>& given, std::int32_t opCode) {
    if (given) {
        return *given;
    }
    if (const char* variable = std::getenv(kPasswordVariable)) {
        return variable;
    }
    if (std::optional<std::string> typed =
            ReadHiddenLine("Password for operator " + std::to_string(opCode) + ": ")) {
        return *typed;
    }
    throw EExportSetupError(std::string("the operator's password is missing: set $") +
                            kPasswordVariable + " or give --password");
}

} // namespace zr::cli
