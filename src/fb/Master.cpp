#include "fb/Master.h"

#include "fb/Error.h"
#include "platform/PrivateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace zr::fb {
namespace {

// The embedded engine keeps its lock tables in FIREBIRD_LOCK, by default /tmp/firebird, which
// belongs to the firebird group; an ordinary user could not open any database. Unless the
// caller chose a folder, use one only this user controls: anyone who could make or change it
// could stop every export or have the engine change files through links planted in it.
void PrepareLockFolder() {
    if (std::getenv("FIREBIRD_LOCK") != nullptr) {
        return;
    }
    try {
        const std::filesystem::path folder =
            EnsurePrivateFolder(UserRuntimeDir() / "zenomu-rendo" / "firebird-lock");
        ::setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    } catch (const std::runtime_error& refused) {
        throw Error(std::string("The database engine has no lock folder: ") + refused.what());
    }
}

} // namespace

Firebird::IMaster* Master() {
    // Tried again on the next call when it failed.
    static std::once_flag once;
    std::call_once(once, PrepareLockFolder);
    return Firebird::fb_get_master_interface();
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

} // namespace zr::fb
