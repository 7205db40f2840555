#include "fb/Master.h"

#include "platform/SystemPaths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::fb {
namespace {

// The embedded engine keeps its lock tables in FIREBIRD_LOCK, by default /tmp/firebird, which
// belongs to the firebird group; an ordinary user could not open any database. Unless the
// caller chose a folder, use one of the user's own.
void PrepareLockFolder() {
    if (std::getenv("FIREBIRD_LOCK") != nullptr) {
        return;
    }
    const std::filesystem::path folder =
        RuntimeDir() / ("zenomu-firebird-lock-" + std::to_string(::getuid()));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ::chmod(folder.c_str(), S_IRWXU);
    ::setenv("FIREBIRD_LOCK", folder.c_str(), 1);
}

} // namespace

Firebird::IMaster* Master() {
    static std::once_flag once;
    std::call_once(once, PrepareLockFolder);
    return Firebird::fb_get_master_interface();
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

} // namespace zr::fb
