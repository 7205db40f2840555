/*
 * Forks a child that drops to the nobody account and creates the link, and the parent reports
 * whether the child succeeded.
 */
#include "support/OtherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zr::test {

bool PlantLinkAsNobody(const std::filesystem::path& link, const std::filesystem::path& to) {
    const passwd* nobody = ::getpwnam("nobody");
    // Changing user needs an effective uid of 0.
    if (::geteuid() != 0 || nobody == nullptr) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups and gid must change before the uid, because the process cannot change them once
        // it is nobody.
        const bool made = ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                          ::setuid(nobody->pw_uid) == 0 && ::symlink(to.c_str(), link.c_str()) == 0;
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits with 0 only if every step succeeded.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zr::test
