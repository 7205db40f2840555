/*
 * Tests where the platform layer finds its folders. The documents folder comes from
 * $XDG_DOCUMENTS_DIR, then from the documents line in user-dirs.dirs, then falls back to
 * $HOME/Documents. The app-data folder comes from $ZENOMU_APPDATA, then $XDG_DATA_HOME, then
 * $HOME/.local/share, and finally the executable's folder. The tests also cover which folders
 * count as protected and the machine and user names.
 */
#include "platform/SystemPaths.h"

#include "support/EnvGuard.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace zr {
namespace {

namespace fs = std::filesystem;

TEST(SystemPaths, ExecutableIsTheRunningTest) {
    // Holds only while the test binary is built under this name.
    EXPECT_EQ(ExecutablePath().filename(), "platform_tests");
    EXPECT_TRUE(ExecutablePath().is_absolute());
    EXPECT_EQ(ExecutableDir(), ExecutablePath().parent_path());
}

TEST(SystemPaths, DocumentsFolderFollowsTheEnvironment) {
    test::EnvGuard env;
    // A configuration folder that does not exist keeps any real user-dirs.dirs from deciding these
    // results.
    env.Set("XDG_CONFIG_HOME", "/nonexistent/config");
    env.Set("XDG_DOCUMENTS_DIR", "/data/docs");
    env.Set("HOME", "/home/taro");
    EXPECT_EQ(DocumentsDir(), fs::path("/data/docs"));
    env.Set("XDG_DOCUMENTS_DIR", "");
    EXPECT_EQ(DocumentsDir(), fs::path("/home/taro/Documents"));
    env.Set("XDG_DOCUMENTS_DIR", std::nullopt);
    EXPECT_EQ(DocumentsDir(), fs::path("/home/taro/Documents"));
    // Without $HOME the account's home counts; the program's own folder never does.
    env.Set("HOME", std::nullopt);
    EXPECT_NE(DocumentsDir(), ExecutableDir());
    EXPECT_EQ(DocumentsDir().filename(), "Documents");
}

// The folder the desktop names in user-dirs.dirs, as xdg-user-dirs writes the file.
TEST(SystemPaths, DocumentsFolderIsTheOneTheDesktopNames) {
    test::TestFolder folder;
    const fs::path home = folder.Path() / "home";
    test::EnvGuard env;
    env.Set("XDG_DOCUMENTS_DIR", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    // With $XDG_CONFIG_HOME unset, user-dirs.dirs is read from $HOME/.config under the test
    // folder.
    env.Set("HOME", home.string());
    const struct {
        const char* file;
        fs::path documents;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n",
         home / "ドキュメント"},
        {"XDG_DOCUMENTS_DIR=\"/srv/書類/taro/\"\n", "/srv/書類/taro"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n", home / "My \"Papers\""},
        // A home that is its own documents folder: the desktop's way to turn it off.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
        // Another key, a relative value or no closing quote: the default.
        {"XDG_DOCUMENTS_DIRS=\"$HOME/x\"\n", home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", home / "Documents"},
        {"", home / "Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The same file is overwritten for each case, so only the current case's text is read.
        fs::create_directories(home / ".config");
        test::WriteBytes(home / ".config" / "user-dirs.dirs", c.file);
        EXPECT_EQ(DocumentsDir(), c.documents);
    }
    // $XDG_CONFIG_HOME names the configuration folder.
    env.Set("XDG_CONFIG_HOME", (folder.Path() / "config").string());
    fs::create_directories(folder.Path() / "config");
    test::WriteBytes(folder.Path() / "config" / "user-dirs.dirs",
                     "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n");
    EXPECT_EQ(DocumentsDir(), home / "書類");
    // Reading names nothing into being.
    EXPECT_FALSE(fs::exists(home / "書類"));
    // The default folder is not created either.
    EXPECT_FALSE(fs::exists(home / "Documents"));
}

TEST(SystemPaths, AppDataFolderFollowsTheEnvironment) {
    test::EnvGuard env;
    env.Set("ZENOMU_APPDATA", "/srv/zenomu");
    env.Set("XDG_DATA_HOME", "/home/taro/data");
    env.Set("HOME", "/home/taro");
    // $ZENOMU_APPDATA wins even though both other variables are set.
    EXPECT_EQ(CommonAppDataDir(), fs::path("/srv/zenomu"));
    env.Set("ZENOMU_APPDATA", std::nullopt);
    EXPECT_EQ(CommonAppDataDir(), fs::path("/home/taro/data"));
    env.Set("XDG_DATA_HOME", "");
    // An empty $XDG_DATA_HOME falls through to $HOME/.local/share.
    EXPECT_EQ(CommonAppDataDir(), fs::path("/home/taro/.local/share"));
    env.Set("HOME", std::nullopt);
    EXPECT_EQ(CommonAppDataDir(), ExecutableDir());
}

// Only the root and /usr are protected, compared after lexical normalisation. For example,
// /usr/bin/.. reduces to /usr and /tmp/.. to /. Trailing slashes and . parts drop away, while
// /usrx, the relative usr and an empty path are not protected.
TEST(SystemPaths, ProtectsRootAndSystemFolder) {
    const struct {
        const char* path;
        bool isProtected;
    } cases[] = {
        {"/", true},         {"/usr", true},        {"/usr/", true},       {"/usr//", true},
        {"/usr/.", true},    {"/usr/bin/..", true}, {"/./", true},         {"/tmp/..", true},
        {"/usr/bin", false}, {"/usrx", false},      {"/home/taro", false}, {"usr", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsProtectedFolder(c.path), c.isProtected);
    }
    EXPECT_EQ(SystemDirectory(), fs::path("/usr"));
}

TEST(SystemPaths, NamesOfMachineAndUser) {
    // Only non-emptiness can be checked, since the values depend on the machine running the test.
    EXPECT_FALSE(ComputerName().empty());
    EXPECT_FALSE(UserName().empty());
}

} // namespace
} // namespace zr
