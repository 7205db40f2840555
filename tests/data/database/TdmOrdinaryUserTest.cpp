#include "TdmFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "zrtest";
// Set for the run as the ordinary user: the installation it owns.
constexpr const char* kInstallVariable = "ZR_TDM_USER_INSTALL";

void ChownTree(const fs::path& root, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(root.c_str(), uid, gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
    }
}

// The installation's owner is an ordinary user; the program chooses no lock folder for the
// embedded engine beforehand, so the engine's default one (of the firebird group) would fail.
TEST(TdmOrdinaryUser, OpensADataSetStandAlone) {
    if (const char* install = std::getenv(kInstallVariable)) {
        ASSERT_NE(::geteuid(), 0u);
        AppContext context;
        FillContext(context, install, EnvKind::StandAlone);
        RecordingUi ui;
        InstallUi(&ui);
        context.SystemDef.DataPath = (fs::path(install) / "data" / "0001").string();
        TDM dm(context);
        EXPECT_TRUE(dm.fnAccDefConnected());
        EXPECT_EQ(dm.LogonUserTest(11, "demo").NUM, 1);
        EXPECT_TRUE(dm.fnAccDatConnected({}, {}, true));
        EXPECT_TRUE(dm.fnGetAccInfo());
        EXPECT_EQ(context.AccInf.DATATYPE, 1);
        dm.CloseDataSet({}, true);
        dm.DeleteLogonInfo();
        InstallUi(nullptr);
        for (const std::string& message : ui.Texts()) {
            ADD_FAILURE() << message;
        }
        return;
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "runs as root, to start itself as the user " << kUser;
    }
    ASSERT_EQ(std::system("id -u zrtest >/dev/null 2>&1 || useradd -M zrtest"), 0);
    InstallationCopy copy(TdmMaster());
    // After the copy: the database engine's own look-ups reuse getpwnam's storage.
    const passwd* user = ::getpwnam(kUser);
    ASSERT_NE(user, nullptr);
    // The user may not reach the build folder; it runs its own copy of this program.
    const fs::path program = copy.Root() / "tdm_tests";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    // The user has no home of its own; the engine's lock folder goes under the one given here.
    const fs::path home = copy.Root() / "home";
    fs::create_directory(home);
    ChownTree(copy.Root(), user->pw_uid, user->pw_gid);

    const std::string command =
        std::string("runuser -u ") + kUser +
        " -- env -u FIREBIRD_LOCK -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME HOME='" + home.string() +
        "' " + kInstallVariable + "='" + copy.Root().string() + "' '" + program.string() +
        "' --gtest_filter=TdmOrdinaryUser.OpensADataSetStandAlone 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
} // namespace zr::test
