/*
 * Tests SetupEnvironment, which fills SystemDef with folders derived from the executable's place
 * and from environment variables. It reads the local settings file, or writes one with defaults,
 * and always starts in stand-alone mode. The fixture points the app-data and documents variables
 * into a test folder, unsets TEMP, and loads the real AppInfo first so that its home folder shapes
 * every path.
 */
#include "data/install/RuntimeEnvironment.h"

#include "data/install/AppInfo.h"
#include "data/install/DbCredentials.h"
#include "platform/IniFile.h"
#include "platform/SystemPaths.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class RuntimeEnvironmentTest : public ::testing::Test {
protected:
    // With both variables pointing into the test folder, every file written stays there. TEMP is
    // unset so that WorkDir is empty unless a case sets it.
    RuntimeEnvironmentTest() {
        env_.Set("ZENOMU_APPDATA", (folder_.Path() / "appdata").string());
        env_.Set("XDG_DOCUMENTS_DIR", (folder_.Path() / "docs").string());
        env_.Set("TEMP", std::nullopt);
        EXPECT_EQ(LoadAppInfo(fs::path(ZR_SOURCE_DIR) / "config", context_.AppInfo),
                  kAppInfoLoaded);
    }

    // The data root is the app-data folder followed by AppInfo's HomeDir.
    fs::path DataRoot() const { return folder_.Path() / "appdata" / "tavrel" / "quendazaimu"; }
    fs::path LocalSettingsFile() const { return DataRoot() / "ini" / "qdzaimu.ini"; }

    void WriteLocalSettings(const std::string& text) {
        fs::create_directories(LocalSettingsFile().parent_path());
        // Binary mode keeps the CRLF line ends exactly as given.
        std::ofstream(LocalSettingsFile(), std::ios::binary) << text;
    }

    test::TestFolder folder_;
    test::EnvGuard env_;
    AppContext context_;
};

TEST_F(RuntimeEnvironmentTest, WithoutLocalSettingsWritesTheDefaultsAndUsesThem) {
    // A value left from an earlier call must be reset to empty.
    context_.SystemDef.AppDisplayName = "from an earlier run";
    SetupEnvironment(context_, "ゼノム連動");
    const TSystemDef& def = context_.SystemDef;

    EXPECT_EQ(def.ExeDir, ExecutableDir().string());
    EXPECT_EQ(def.InstallDir, ExecutableDir().parent_path().string());
    EXPECT_EQ(def.SqlDir, (ExecutableDir().parent_path() / "sql").string());
    EXPECT_EQ(def.DataRoot, DataRoot().string());
    EXPECT_EQ(def.LogDir, (DataRoot() / "log").string());
    EXPECT_EQ(def.DocDataDir, (folder_.Path() / "docs" / "tavrel" / "quendazaimu").string());
    EXPECT_EQ(def.SystemDir, "/usr");
    EXPECT_EQ(def.IniFile, LocalSettingsFile().string());
    // These folders are created at start-up; the documents folder is not.
    for (const auto* dir : {&def.IniDir, &def.LogDir, &def.TempDir}) {
        EXPECT_TRUE(fs::is_directory(*dir)) << *dir;
    }
    // The documents folder is the user's: nothing is made there before a file is written.
    EXPECT_FALSE(fs::exists(folder_.Path() / "docs"));
    EXPECT_EQ(def.SysDir, (DataRoot() / "data").string());
    EXPECT_EQ(def.ServerName, "");
    EXPECT_EQ(def.DbUser, kDefaultDbUser);
    EXPECT_EQ(def.DbPassword, kDefaultDbPassword);
    EXPECT_EQ(def.GroupId, 10000);
    EXPECT_EQ(def.GoGlobal, 0);
    EXPECT_EQ(def.GroupFlag, 0);
    EXPECT_EQ(def.DataPath, "");
    EXPECT_EQ(def.AppDisplayName, "");
    EXPECT_FALSE(def.ComputerName.empty());
    EXPECT_EQ(context_.EnvKind, EnvKind::StandAlone);

    // The written file holds three sections: LOCAL carries the data root's data folder as SYSDIR,
    // while SERVER leaves SYSDIR empty.
    const IniFile written(LocalSettingsFile());
    const std::string user = std::string("USER=") + kDefaultDbUser;
    const std::string password = std::string("PASSWORD=") + kDefaultDbPassword;
    EXPECT_EQ(written.ReadSections(), (Lines{"APPLICATION", "LOCAL", "SERVER"}));
    EXPECT_EQ(written.ReadSectionValues("APPLICATION"),
              (Lines{"TOP=0", "LEFT=0", "WIDTH=1024", "HEIGHT=738", "CONNECT=0"}));
    EXPECT_EQ(written.ReadSectionValues("LOCAL"),
              (Lines{"HOSTNAME=", "GOGLOBAL=NO", "GROUP=NO",
                     "SYSDIR=" + (DataRoot() / "data").string(), user, password}));
    EXPECT_EQ(written.ReadSectionValues("SERVER"),
              (Lines{"HOSTNAME=", "GOGLOBAL=NO", "GROUP=NO", "SYSDIR=", user, password}));
}

// An empty LOCAL section counts as missing. The file is rewritten without DATABASE and MAINFORM,
// keeps TOOLS and gains the default LOCAL values.
TEST_F(RuntimeEnvironmentTest, AFileWithoutLocalSectionIsRewrittenWithoutItsWindowSections) {
    WriteLocalSettings("[DATABASE]\r\nLAST=1\r\n[MAINFORM]\r\nTOP=5\r\n[LOCAL]\r\n\r\n"
                       "[TOOLS]\r\nKEEP=yes\r\n");
    SetupEnvironment(context_, "ゼノム連動");

    const IniFile written(LocalSettingsFile());
    EXPECT_FALSE(written.SectionExists("DATABASE"));
    EXPECT_FALSE(written.SectionExists("MAINFORM"));
    EXPECT_EQ(written.ReadString("TOOLS", "KEEP"), "yes");
    EXPECT_EQ(written.ReadString("LOCAL", "USER"), kDefaultDbUser);
    EXPECT_EQ(context_.SystemDef.DbUser, kDefaultDbUser);
}

TEST_F(RuntimeEnvironmentTest, LocalSettingsOverrideTheDefaults) {
    struct Case {
        const char* what;
        std::string local;
        std::string sysDir;
        std::string user;
        std::string password;
        std::uint8_t groupFlag;
    };
    // Values are normalised: USER is upper-cased, PASSWORD is lower-cased, and GROUP=Yes gives 1.
    // Once LOCAL exists, missing keys read as empty instead of the defaults.
    const Case cases[] = {
        {"all keys",
         "HOSTNAME=dbhost\r\nGOGLOBAL=yes\r\nGROUP=Yes\r\nSYSDIR=/srv/quenda/data\r\n"
         "USER=quenda2\r\nPASSWORD=SeCret\r\n",
         "/srv/quenda/data", "QUENDA2", "secret", 1},
        {"missing keys read empty", "GROUP=NO\r\n", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLocalSettings("[LOCAL]\r\n" + c.local);
        SetupEnvironment(context_, "ゼノム連動");
        const TSystemDef& def = context_.SystemDef;
        EXPECT_EQ(def.SysDir, c.sysDir);
        EXPECT_EQ(def.DbUser, c.user);
        EXPECT_EQ(def.DbPassword, c.password);
        EXPECT_EQ(def.GroupFlag, c.groupFlag);
        // Start-up is stand-alone whatever the file says about the server.
        EXPECT_EQ(def.ServerName, "");
        EXPECT_EQ(def.GoGlobal, 0);
        // The rewritten file never keeps a SERVER section.
        EXPECT_FALSE(IniFile(LocalSettingsFile()).SectionExists("SERVER")) << "rewritten";
    }
}

// TEMP becomes the work folder only when it names an existing folder; a missing folder or an unset
// variable gives an empty WorkDir.
TEST_F(RuntimeEnvironmentTest, WorkFolderIsTempOnlyWhenThatFolderExists) {
    const fs::path existing = folder_.Path() / "tmp";
    fs::create_directory(existing);
    struct Case {
        std::optional<std::string> temp;
        std::string workDir;
    };
    const Case cases[] = {
        {existing.string(), existing.string()},
        {(folder_.Path() / "gone").string(), ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temp.value_or("(unset)"));
        env_.Set("TEMP", c.temp);
        SetupEnvironment(context_, "ゼノム連動");
        EXPECT_EQ(context_.SystemDef.WorkDir, c.workDir);
    }
}

// A file standing where the ini folder belongs makes creating the settings fail. SetupEnvironment
// then throws EEnvironmentError.
TEST_F(RuntimeEnvironmentTest, LocalSettingsThatCannotBeCreatedEndTheStartWithTheirReason) {
    fs::create_directories(DataRoot());
    std::ofstream(DataRoot() / "ini") << "a file where the ini folder belongs";
    try {
        SetupEnvironment(context_, "ゼノム連動");
        FAIL() << "set up";
    } catch (const EEnvironmentError& error) {
        // The message ends by naming the application passed to SetupEnvironment.
        EXPECT_STREQ(
            error.what(),
            "アプリケーションの初期設定がおこなわれていないため\rゼノム連動を終了します。");
    }
}

} // namespace
} // namespace zr
