#include "TempDatabase.h"
#include "fb/DatabaseName.h"
#include "fb/Error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(ConnectionTest, EmbeddedEngineUsesALockFolderOfTheUsersOwn) {
    test::TempDatabase db;
    const char* lock = std::getenv("FIREBIRD_LOCK");
    ASSERT_NE(lock, nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(lock, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
}

} // namespace
} // namespace zr::fb
