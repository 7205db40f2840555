#include "cli/CommandSetup.h"

#include "corptax/ExportSession.h"

#include <cstdlib>
#include <filesystem>

namespace zr::cli {
namespace {

constexpr const char* kAppName = "zenomu-rendo-cli";

} // namespace

void LoadCommandInstallation(AppContext& context, const std::string& appData) {
    if (!appData.empty()) {
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(appData).c_str(), 1);
    }
    LoadInstallation(context, kAppName);
}

} // namespace zr::cli
