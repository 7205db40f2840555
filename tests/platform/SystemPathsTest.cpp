#include "platform/SystemPaths.h"

#include "support/EnvGuard.h"

#include <gtest/gtest.h>
#include <optional>

namespace zr {
namespace {

namespace fs = std::filesystem;

TEST(SystemPaths, ExecutableIsTheRunningTest) {
    EXPECT_EQ(ExecutablePath().filename(), "platform_tests");
    EXPECT_TRUE(ExecutablePath().is_absolute());
    EXPECT_EQ(ExecutableDir(), ExecutablePath().parent_path());
}

TEST(SystemPaths, DocumentsFolderFollowsTheEnvironment) {
    test::EnvGuard env;
    env.Set("XDG_DOCUMENTS_DIR", "/data/docs");
    env.Set("HOME", "/home/taro");
    EXPECT_EQ(DocumentsDir(), fs::path("/data/docs"));
    env.Set("XDG_DOCUMENTS_DIR", "");
    EXPECT_EQ(DocumentsDir(), fs::path("/home/taro/Documents"));
    env.Set("XDG_DOCUMENTS_DIR", std::nullopt);
    EXPECT_EQ(DocumentsDir(), fs::path("/home/taro/Documents"));
    env.Set("HOME", std::nullopt);
    EXPECT_EQ(DocumentsDir(), ExecutableDir());
}

TEST(SystemPaths, AppDataFolderFollowsTheEnvironment) {
    test::EnvGuard env;
    env.Set("ZENOMU_APPDATA", "/srv/zenomu");
    env.Set("XDG_DATA_HOME", "/home/taro/data");
    env.Set("HOME", "/home/taro");
    EXPECT_EQ(CommonAppDataDir(), fs::path("/srv/zenomu"));
    env.Set("ZENOMU_APPDATA", std::nullopt);
    EXPECT_EQ(CommonAppDataDir(), fs::path("/home/taro/data"));
    env.Set("XDG_DATA_HOME", "");
    EXPECT_EQ(CommonAppDataDir(), fs::path("/home/taro/.local/share"));
    env.Set("HOME", std::nullopt);
    EXPECT_EQ(CommonAppDataDir(), ExecutableDir());
}

TEST(SystemPaths, RuntimeFolderFollowsTheEnvironment) {
    test::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(RuntimeDir(), fs::path("/run/user/1000"));
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("TMPDIR", "/var/tmp");
    EXPECT_EQ(RuntimeDir(), fs::path("/var/tmp"));
}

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
    EXPECT_FALSE(ComputerName().empty());
    EXPECT_FALSE(UserName().empty());
}

} // namespace
} // namespace zr
