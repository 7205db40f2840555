#include "fb/Master.h"

#include "fb/Error.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemPaths.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <langinfo.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zr::fb {
namespace {

// The embedded engine keeps its lock tables in FIREBIRD_LOCK, by default /tmp/firebird, which
// belongs to the firebird group; an ordinary user could not open any database. Unless the
// caller chose a folder, use one only this user controls, below the user's runtime folder:
// anyone who could make or change it could stop every export or have the engine change files
// through links planted in it. Every process of the user must find the same folder, so a name
// in the temp folder would be one another account could take first: an account without a
// runtime folder or a home it can write is refused, saying what to set.
void PrepareLockFolder() {
    if (std::getenv("FIREBIRD_LOCK") != nullptr) {
        return;
    }
    try {
        const std::filesystem::path folder =
            EnsurePrivateFolder(UserRuntimeDir() / "zenomu-rendo" / "firebird-lock");
        ::setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    } catch (const std::runtime_error& error) {
        throw Error(std::string("The database engine has no lock folder of this user's (") +
                    error.what() +
                    "). Set XDG_RUNTIME_DIR, or FIREBIRD_LOCK, to a folder only this user can "
                    "write, or give the account a home folder it can write.");
    }
}

// The client library turns file names between UTF-8 and the character set of the locale. The
// program's names are UTF-8 whatever the environment says, and under the "C" locale (a
// service, a cron job, LANG unset) every name beyond ASCII failed with "Cannot transliterate
// character between character sets"; another multibyte locale would write other bytes than
// the folder's.
void UseUtf8FileNames() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return;
    }
    for (const char* locale : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, locale) != nullptr) {
            return;
        }
    }
}

void PrepareEngine() {
    UseUtf8FileNames();
    PrepareLockFolder();
}

} // namespace

Firebird::IMaster* Master() {
    // Tried again on the next call when it failed.
    static std::once_flag once;
    std::call_once(once, PrepareEngine);
    return Firebird::fb_get_master_interface();
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

} // namespace zr::fb
