/*
 * Checks UserRuntimeDir and UserStateDir against the XDG variables and HOME, and
 * EnsurePrivateFolder. That helper makes a folder and any missing parents owner-only, and tightens
 * an existing folder that others may use. It refuses links, non-folders, relative paths, another
 * user's folder, and a folder below a level every user may write unless that level is sticky.
 */
#include "platform/PrivateFolder.h"

#include "platform/SystemPaths.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

// symlink_status reads a link's own mode, not its target's. The mask keeps the sticky and set-id
// bits, so any extra bit fails an equality with owner_all.
fs::perms Mode(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

// An empty XDG_RUNTIME_DIR counts as unset and falls back to XDG_CACHE_HOME, then to HOME/.cache.
// UserStateDir takes XDG_STATE_HOME, else HOME/.local/state.
TEST(PrivateFolder, SessionFolderElseTheUsersCacheElseItsHome) {
    test::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", "/run/user/1000");
    env.Set("XDG_CACHE_HOME", "/home/taro/cache");
    env.Set("HOME", "/home/taro");
    EXPECT_EQ(UserRuntimeDir(), fs::path("/run/user/1000"));
    env.Set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(UserRuntimeDir(), fs::path("/home/taro/cache"));
    env.Set("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(UserRuntimeDir(), fs::path("/home/taro/.cache"));
    EXPECT_EQ(UserStateDir(), fs::path("/home/taro/.local/state"));
    env.Set("XDG_STATE_HOME", "/home/taro/state");
    EXPECT_EQ(UserStateDir(), fs::path("/home/taro/state"));
}

// The missing parent a is also made owner-only. A folder opened to everyone is closed again to
// 0700 rather than refused.
TEST(PrivateFolder, IsMadeForThisUserAloneAndClosedWhenOpenToOthers) {
    const test::TestFolder folder;
    const fs::path& root = folder.Path();
    const fs::path made = EnsurePrivateFolder(root / "a" / "lock");
    EXPECT_EQ(made, root / "a" / "lock");
    EXPECT_EQ(Mode(root / "a"), fs::perms::owner_all);
    EXPECT_EQ(Mode(made), fs::perms::owner_all);

    fs::permissions(made, fs::perms::all);
    EnsurePrivateFolder(made);
    EXPECT_EQ(Mode(made), fs::perms::owner_all);
}

TEST(PrivateFolder, RefusesWhatIsNotARealFolderOfThisUser) {
    const test::TestFolder scratch;
    const fs::path& root = scratch.Path();
    fs::create_directories(root / "target");
    fs::permissions(root / "target", fs::perms::all);
    fs::create_directory_symlink(root / "target", root / "link");
    std::ofstream(root / "file") << "x";
    fs::create_directory(root / "foreign");
    const passwd* nobody = ::getpwnam("nobody");
    // Only root can give a folder to nobody, so that row is added only when the chown worked.
    const bool foreignMade = ::getuid() == 0 && nobody != nullptr &&
                             ::chown((root / "foreign").c_str(), nobody->pw_uid, 0) == 0;

    struct Case {
        const char* name;
        const char* says;
    };
    std::vector<Case> cases = {{"link", "not a real folder"},
                               {"file", "cannot be used"},
                               {"relative", "no absolute folder"}};
    if (foreignMade) {
        cases.push_back({"foreign", "belongs to another user"});
    }
    for (const Case& c : cases) {
        // The relative row is a bare relative path, not a name under root.
        const fs::path folder = std::string(c.name) == "relative" ? fs::path("x/y") : root / c.name;
        try {
            EnsurePrivateFolder(folder);
            ADD_FAILURE() << c.name << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    // Nothing was changed through the link.
    EXPECT_EQ(Mode(root / "target"), fs::perms::all);
}

// A level above the folder that another account could change would let it move the folder
// away and put its own in place; the temp folder's sticky bit keeps everyone to their own.
TEST(PrivateFolder, RefusesALevelAboveThatOthersCouldChange) {
    const test::TestFolder scratch;
    const fs::path& root = scratch.Path();
    fs::create_directories(root / "open");
    fs::permissions(root / "open", fs::perms::all);
    fs::create_directories(root / "sticky");
    fs::permissions(root / "sticky", fs::perms::all | fs::perms::sticky_bit);
    // The refusal names the open level and the reason, not just the leaf folder.
    try {
        EnsurePrivateFolder(root / "open" / "zenomu-rendo" / "lock");
        ADD_FAILURE() << "a folder below one everybody may write was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((root / "open").string()), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("every user may write it"), std::string::npos)
            << error.what();
    }
    // A sticky, world-writable level is accepted, and the call returns the path it made.
    EXPECT_EQ(EnsurePrivateFolder(root / "sticky" / "zenomu-rendo" / "lock"),
              root / "sticky" / "zenomu-rendo" / "lock");

    // Reached through a link, the levels the link leads to count as well.
    fs::create_directory_symlink(root / "open", root / "tidy");
    // tidy is a link to open, so the check looks at the levels the link resolves to.
    EXPECT_THROW(EnsurePrivateFolder(root / "tidy" / "lock"), std::runtime_error);
}

} // namespace
} // namespace zr
