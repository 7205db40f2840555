#include "platform/InstanceLock.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLock, OneHolderAtATimeUntilItGoes) {
    test::TestFolder folder;
    test::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", folder.Path().string());

    EXPECT_FALSE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
    EXPECT_EQ(StartRefusal(), std::nullopt);
    {
        const InstanceLock first(kZenomuRendoLock);
        ASSERT_TRUE(first.Held());
        const InstanceLock second(kZenomuRendoLock);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
        EXPECT_FALSE(InstanceLock::HeldElsewhere(kAccountingAppLock));
        EXPECT_EQ(StartRefusal(), "アプリケーションは既に起動しています。");
    }
    EXPECT_FALSE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
    EXPECT_TRUE(InstanceLock(kZenomuRendoLock).Held());
}

// Without a runtime folder the locks lie in a folder of the user's own below the cache, made
// for the user alone, and a cache folder another account could change is refused.
TEST(InstanceLock, WithoutARuntimeFolderTheLocksAreTheUsers) {
    test::TestFolder folder;
    test::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("XDG_CACHE_HOME", (folder.Path() / "cache").string());
    {
        const InstanceLock running(kZenomuRendoLock);
        ASSERT_TRUE(running.Held());
        const fs::path locks = folder.Path() / "cache" / "zenomu-rendo" / "locks";
        EXPECT_TRUE(fs::exists(locks / "ZENOMU_RENDO.lock"));
        EXPECT_EQ(fs::status(locks).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(StartRefusal(), "アプリケーションは既に起動しています。");
    }
    fs::create_directories(folder.Path() / "open");
    fs::permissions(folder.Path() / "open", fs::perms::all);
    env.Set("XDG_CACHE_HOME", (folder.Path() / "open").string());
    EXPECT_FALSE(InstanceLock(kZenomuRendoLock).Held());
    const std::optional<std::string> refusal = StartRefusal();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("XDG_RUNTIME_DIR"), std::string::npos) << *refusal;
}

// An account of the machine with a home of its own in folder; made once.
const passwd& Account(const char* name, const fs::path& home) {
    const std::string make = std::string("id -u ") + name + " >/dev/null 2>&1 || useradd -M " + name;
    EXPECT_EQ(std::system(make.c_str()), 0);
    const passwd* account = ::getpwnam(name);
    if (account == nullptr) {
        throw std::runtime_error(std::string("no account ") + name);
    }
    fs::create_directories(home);
    EXPECT_EQ(::chown(home.c_str(), account->pw_uid, account->pw_gid), 0);
    return *account;
}

// Runs check as the account, its home given and no runtime folder, in a process of its own;
// returns that process. check returns the exit status.
template <typename Check> pid_t RunAs(uid_t uid, gid_t gid, const fs::path& home, Check check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(90);
        }
        ::_exit(check());
    }
    return pid;
}

int ExitOf(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two users on one machine without XDG_RUNTIME_DIR: while the first runs the wizard and the
// accounting application, the second starts the wizard all the same, and neither leaves a
// file in /tmp.
TEST(InstanceLock, TwoUsersOnOneMachineDoNotBlockEachOther) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "runs as root, to act as two accounts";
    }
    test::TestFolder folder;
    const passwd first = Account("zrtest", folder.Path() / "first");
    const uid_t firstUid = first.pw_uid;
    const gid_t firstGid = first.pw_gid;
    const passwd& second = Account("zrtest2", folder.Path() / "second");

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = RunAs(firstUid, firstGid, folder.Path() / "first", [&] {
        if (StartRefusal()) {
            return 1;
        }
        const InstanceLock wizard(kZenomuRendoLock);
        const InstanceLock accounting(kAccountingAppLock);
        if (!wizard.Held() || !accounting.Held() ||
            StartRefusal() != "クエンダ財務が起動しています。同時に起動することは出来ません。") {
            return 2;
        }
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) != 1) {
            return 3;
        }
        return 0;
    });
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the first user's wizard did not start";

    const pid_t other = RunAs(second.pw_uid, second.pw_gid, folder.Path() / "second", [] {
        if (StartRefusal()) {
            return 1;
        }
        const InstanceLock wizard(kZenomuRendoLock);
        return wizard.Held() && !InstanceLock(kZenomuRendoLock).Held() ? 0 : 2;
    });
    EXPECT_EQ(ExitOf(other), 0) << "the second user's wizard was refused";
    ASSERT_EQ(::write(release[1], &byte, 1), 1);
    EXPECT_EQ(ExitOf(holder), 0);
    ::close(ready[0]);
    ::close(release[1]);

    for (const auto& entry : fs::directory_iterator("/tmp")) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0) {
            EXPECT_NE(info.st_uid, firstUid) << entry.path();
            EXPECT_NE(info.st_uid, second.pw_uid) << entry.path();
        }
    }
}

} // namespace
} // namespace zr
