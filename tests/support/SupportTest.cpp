/*
 * Tests the support helpers: that EnvGuard restores variables, that TestFolder folders are
 * separate and removed, and that MasterInstallation replaces only this program's older masters
 * with the same tag.
 */
#include "platform/SystemPaths.h"
#include "support/EnvGuard.h"
#include "support/FileBytes.h"
#include "support/MasterInstallation.h"
#include "support/TestFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

TEST(EnvGuard, PutsBackSetAndMissingVariables) {
    ::setenv("ZR_GUARD_SET", "before", 1);
    ::unsetenv("ZR_GUARD_MISSING");
    {
        EnvGuard env;
        env.Set("ZR_GUARD_SET", std::nullopt);
        env.Set("ZR_GUARD_MISSING", "first");
        // Setting the variable a second time must not change the value put back, which is that it
        // was unset.
        env.Set("ZR_GUARD_MISSING", ""); // the first old value is the one put back
        EXPECT_EQ(std::getenv("ZR_GUARD_SET"), nullptr);
        EXPECT_STREQ(std::getenv("ZR_GUARD_MISSING"), "");
    }
    EXPECT_STREQ(std::getenv("ZR_GUARD_SET"), "before");
    EXPECT_EQ(std::getenv("ZR_GUARD_MISSING"), nullptr);
    ::unsetenv("ZR_GUARD_SET");
}

TEST(TestFolder, FoldersOfOneTestAreApartAndGoAway) {
    fs::path first;
    {
        const TestFolder one;
        const TestFolder two;
        first = one.Path();
        EXPECT_NE(one.Path(), two.Path());
        EXPECT_EQ(one.Path().parent_path(), TestTmp());
        EXPECT_TRUE(fs::is_empty(one.Path()));
        // A NUL and a CR LF must survive the round trip unchanged.
        WriteBytes(one.Path() / "bytes", std::string("a\0\r\nb", 5));
        EXPECT_EQ(ReadBytes(one.Path() / "bytes"), std::string("a\0\r\nb", 5));
        EXPECT_TRUE(fs::is_empty(two.Path()));
    }
    EXPECT_FALSE(fs::exists(first));
}

// Test programs share one temp folder: a rebuild of one program replaces its own master only.
TEST(MasterInstallation, ReplacesOnlyThisProgramsOlderMasters) {
    const TestFolder tmp;
    EnvGuard env;
    // Points TestTmp() at a throwaway folder so that no real master is touched.
    env.Set("ZR_TEST_TMP", tmp.Path().string());
    const std::string program = ExecutablePath().filename().string();
    // A stamp of "1-1" stands for an earlier build of this program, which the call must remove.
    const fs::path ownOlder = tmp.Path() / ("master." + program + ".small.1-1");
    const fs::path ownOtherTag = tmp.Path() / ("master." + program + ".other.1-1");
    const fs::path otherProgram = tmp.Path() / "master.other_tests.small.1-1";
    for (const fs::path& folder : {ownOlder, ownOtherTag, otherProgram}) {
        fs::create_directories(folder / "data");
    }

    // This call generates a master under the new stamp and clears ownOlder, because no ready
    // marker exists yet.
    const fs::path master = MasterInstallation("small", 10);

    EXPECT_FALSE(fs::exists(ownOlder));
    EXPECT_TRUE(fs::exists(ownOtherTag));
    EXPECT_TRUE(fs::exists(otherProgram));
    EXPECT_TRUE(fs::exists(master / "data" / "0001" / "qdacc.fdb"));
    // The second call must return the cached path without generating again.
    EXPECT_EQ(MasterInstallation("small", 10), master);

    const InstallationCopy copy(master);
    EXPECT_TRUE(fs::exists(copy.DataSet("0001") / "qdacc.fdb"));
    // The copy lives in its own TestFolder, apart from the master.
    EXPECT_NE(copy.Root(), master);
}

} // namespace
} // namespace zr::test
