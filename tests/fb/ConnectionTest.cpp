#include "TempDatabase.h"
#include "fb/DatabaseName.h"
#include "fb/Error.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zr::fb {
namespace {

TEST(DatabaseNameTest, NamesTheServerOnlyForARemoteClientServerDatabase) {
    struct Case {
        int envKind;
        const char* server;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {1, "acct-server", "/srv/data/DATA/1", "acct-server:/srv/data/DATA/1/qdacc.fdb"},
        {1, "127.0.0.1", "/srv/data/DATA/1", "/srv/data/DATA/1/qdacc.fdb"},
        {1, "", "/srv/data", "/srv/data/qdacc.fdb"},
        {0, "acct-server", "/home/u/DATA/1/", "/home/u/DATA/1/qdacc.fdb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeDatabaseName(c.envKind, c.server, c.folder, "qdacc.fdb"), c.expected);
    }
}

TEST(ConnectionTest, AttachesDetachesAndRefusesASecondOpen) {
    test::TempDatabase db;
    Connection& first = db.Db();
    EXPECT_TRUE(first.IsConnected());
    EXPECT_EQ(first.DatabaseName(), db.Path());
    EXPECT_THROW(first.Attach(db.Path(), "SYSDBA", "x"), Error);

    Connection second;
    second.Attach(db.Path(), "SYSDBA", "any password");
    EXPECT_TRUE(second.IsConnected());
    second.Detach();
    EXPECT_FALSE(second.IsConnected());
    second.Detach(); // twice is harmless
}

// The engine's default lock folder belongs to the firebird group; CI runs as root and would
// not notice. Run the attach test again in a child process as an ordinary user with no lock
// folder chosen.
TEST(ConnectionTest, OrdinaryUserCanUseTheEmbeddedEngine) {
    const char* root = std::getenv("ZR_TEST_TMP");
    const std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") /
                                         ("fb-ordinary-user." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);

    // The user may not reach the build folder; it runs its own copy of this program.
    const std::filesystem::path copy = folder / "fb_tests";
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
    const std::string self = copy.string();
    const std::string filter =
        "--gtest_filter=ConnectionTest.AttachesDetachesAndRefusesASecondOpen";
    const std::string tmp = "ZR_TEST_TMP=" + folder.string();
    const std::string home = "HOME=" + folder.string();
    char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                          nullptr};
    char* const envp[] = {const_cast<char*>(tmp.c_str()), const_cast<char*>(home.c_str()), nullptr};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) {
            ::_exit(126);
        }
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace zr::fb
