#include "TempDatabase.h"
#include "fb/DatabaseName.h"
#include "fb/Error.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The engine would block on a FIFO or read a device for ever; the client's fallback to a
// server on this machine would then block there too.
TEST(ConnectionTest, OpensOnlyARegularFileOfThisMachine) {
    test::TempDatabase db;
    namespace fs = std::filesystem;
    const fs::path fifo = db.Folder() / "fifo.fdb";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", db.Folder() / "zero.fdb");
    fs::create_directory(db.Folder() / "folder.fdb");
    for (const char* name : {"fifo.fdb", "zero.fdb", "folder.fdb"}) {
        Connection connection;
        try {
            connection.Attach((db.Folder() / name).string(), "SYSDBA", "x");
            ADD_FAILURE() << name << " was opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.ErrorCode(), codes::kIoError) << name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    // A link to a database is a database.
    fs::create_symlink(db.Path(), db.Folder() / "link.fdb");
    Connection linked;
    linked.Attach((db.Folder() / "link.fdb").string(), "SYSDBA", "x");
    EXPECT_TRUE(linked.IsConnected());
}

TEST(DatabaseNameTest, TellsNetworkNamesFromPathsOfThisMachine) {
    const struct {
        const char* name;
        bool network;
    } cases[] = {
        {"acct-server:/srv/data/qdacc.fdb", true},
        {"inet://acct-server/srv/data/qdacc.fdb", true},
        {"acct-server:service_mgr", true},
        {"/srv/data/qdacc.fdb", false},
        {"/srv/a:b/qdacc.fdb", false},
        {"service_mgr", false},
        {"127.0.0.1/3052:/srv/data/qdacc.fdb", true},
        {"acct-server/gds_db:/srv/data/qdacc.fdb", true},
        {"[::1]:/srv/data/qdacc.fdb", true},
        {"[::1]/3052:/srv/data/qdacc.fdb", true},
        {"inet4://acct-server:3052//srv/data/qdacc.fdb", true},
        {"/:/srv/qdacc.fdb", false},
        {"srv/:qdacc.fdb", false},
        {"srv/data/a:b.fdb", false},
        {"relative/qdacc.fdb", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNetworkName(c.name), c.network) << c.name;
        EXPECT_EQ(ProvidersConfig(c.name), c.network ? "Providers=Remote" : "Providers=Engine12")
            << c.name;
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
    // Its home: open to the user, and, as the temp folder is, to nobody else's changes of what
    // the user makes there.
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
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
    std::vector<std::string> environment = {tmp, home};
    // A sanitizer build's settings go along (their files lie where that user can read them).
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            environment.push_back(std::string(name) + "=" + value);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) {
            ::_exit(126);
        }
        ::execve(argv[0], argv, envp.data());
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
