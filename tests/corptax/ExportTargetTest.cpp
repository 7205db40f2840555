/*
 * Checks how ExportTargetRefusal and CheckExportTarget judge a path where an intermediate file is
 * to be written. ExportTargetRefusal returns no Message when the path is accepted and a Message
 * otherwise; CheckExportTarget throws EExportSetupError in the refused cases. The fixture lays out
 * an installation in a scratch folder and points AppContext's SystemDef at it, so paths inside it
 * can be told from the user's "out" folder. The ordinary-user test runs in two roles: started as
 * root it prepares a user, files and a copy of this program, then runs that copy as the user,
 * where the checks happen.
 */
#include "corptax/ExportTarget.h"

#include "corptax/ExportSession.h"
#include "support/FileBytes.h"
#include "support/JapaneseTexts.h"
#include "support/TestFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// The smallest content accepted as an existing intermediate file: an XML declaration naming
// Shift_JIS, then a REPORT element. A file with other content or none is refused as another
// program's.
constexpr const char* kIntermediateFile =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT/>";

// An installation laid out in a scratch folder: its data folder with one data set, its settings,
// and the program's folder; "out" is where a user keeps files.
class ExportTargetTest : public ::testing::Test {
protected:
    // Every installation folder is created so the checks resolve real paths; the data set gets its
    // two files so that refusals inside it name existing files and the first test can show they
    // are left untouched.
    ExportTargetTest() {
        TSystemDef& def = context.SystemDef;
        def.DataRoot = (root / "appdata" / "quendazaimu").string();
        def.IniDir = def.DataRoot + "/ini";
        def.LogDir = def.DataRoot + "/log";
        def.SysDir = def.DataRoot + "/data";
        def.DocDataDir = (root / "documents" / "quendazaimu").string();
        def.ExeDir = (root / "program" / "bin").string();
        def.DataPath = (root / "clients" / "0001").string();
        for (const std::string* folder :
             {&def.IniDir, &def.LogDir, &def.SysDir, &def.DocDataDir, &def.ExeDir, &def.DataPath}) {
            fs::create_directories(*folder);
        }
        fs::create_directories(Out(""));
        WriteBytes(fs::path(def.DataPath) / "qdacc.fdb", "database pages");
        WriteBytes(fs::path(def.DataPath) / "qdacc.ini", "[DATASTS]\r\nSTATUS=1\r\n");
    }

    fs::path Out(const std::string& name) const { return root / "out" / name; }
    // The refusal as the command line prints it.
    std::optional<std::string> Refusal(const fs::path& file) const {
        const std::optional<Message> refusal = ExportTargetRefusal(file, context);
        if (!refusal) {
            return std::nullopt;
        }
        return refusal->Sentence();
    }

    TestFolder folder;
    fs::path root = folder.Path();
    AppContext context;
};

TEST_F(ExportTargetTest, RefusesWhatIsNoFileOfItsOwnWithASentenceNamingIt) {
    WriteBytes(Out("old.xml"), kIntermediateFile);
    WriteBytes(Out("notes.txt"), "a letter to the client");
    WriteBytes(Out("empty.xml"), "");
    // The fifo must be refused as not a regular file and still be a fifo afterwards.
    ASSERT_EQ(::mkfifo(Out("pipe").c_str(), 0600), 0);
    fs::create_directory(Out("folder.xml"));
    fs::create_symlink(Out("pipe"), Out("link-to-pipe"));
    // Two links that point at each other never resolve, and the check must report them rather than
    // follow them.
    fs::create_symlink("loop-b", Out("loop-a"));
    fs::create_symlink("loop-a", Out("loop-b"));
    const fs::path dataSet = context.SystemDef.DataPath;
    // A link in the user's folder whose target is the database, so the check has to judge where
    // the link leads, not where it lies.
    fs::create_symlink(dataSet / "qdacc.fdb", Out("link-into-data-set.xml"));

    // Each case gives a path and text its refusal must contain. Extra .. steps past the root stay
    // at the root, so the long way round still lands directly in it; the line-break name carries
    // text shaped like an INI section header.
    const struct {
        const char* name;
        fs::path file;
        const char* says;
    } cases[] = {
        {"device", "/dev/null", "not a regular file"},
        {"fifo", Out("pipe"), "not a regular file"},
        {"link to a fifo", Out("link-to-pipe"), "not a regular file"},
        {"folder", Out("folder.xml"), "names a folder"},
        {"trailing separator", Out("") / "", "names a folder"},
        {"link that loops", Out("loop-a"), "link that leads nowhere"},
        {"missing folder", Out("missing") / "f.xml", "the output folder does not exist"},
        {"the root folder", "/f.xml", "directly in the root folder"},
        {"the root folder by a way round", Out("") / "../../../../../../../../f.xml",
         "directly in the root folder"},
        {"line break", Out("f.xml\r\n[HOJINZEI]"), "contains a line break"},
        {"another program's file", Out("notes.txt"), "not an intermediate file"},
        {"an empty file", Out("empty.xml"), "not an intermediate file"},
        {"the data set's database", dataSet / "qdacc.fdb", "inside the installation's folder"},
        {"the data set's information file", dataSet / "qdacc.ini",
         "inside the installation's folder"},
        {"a new name in the data set", dataSet / "f.xml", "inside the installation's folder"},
        {"a way round through ..", dataSet / ".." / "0001" / "f.xml",
         "inside the installation's folder"},
        {"a link into the data set", Out("link-into-data-set.xml"),
         "inside the installation's folder"},
        {"the settings folder", fs::path(context.SystemDef.IniDir) / "Zenomu.ini",
         "inside the installation's folder"},
        {"the program's folder", fs::path(context.SystemDef.ExeDir) / "AppInfo.ini",
         "inside the installation's folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> refusal = Refusal(c.file);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
        // A path ending in a separator has no file name, and the missing-folder sentence is not
        // required to repeat the whole path, so these two cases skip the path and throw checks.
        if (c.file.filename().empty() ||
            std::string_view(c.says).starts_with("the output folder")) {
            continue;
        }
        EXPECT_NE(refusal->find(c.file.string()), std::string::npos) << *refusal;
        // CheckExportTarget is the throwing form of the same judgement; each refusal reaching here
        // must come out as EExportSetupError.
        EXPECT_THROW(CheckExportTarget(c.file, context), EExportSetupError);
    }
    // No check may replace or write the target: the fifo is still a fifo and the database keeps
    // its bytes.
    EXPECT_TRUE(fs::is_fifo(Out("pipe")));
    EXPECT_EQ(ReadBytes(dataSet / "qdacc.fdb"), "database pages");
}

// The wizard reads every refusal in Japanese: a sentence without the system's words, and the
// file it is about on a line of its own.
TEST_F(ExportTargetTest, ReadInJapaneseARefusalIsASentenceWithTheFileAsItsDetail) {
    const JapaneseTexts japanese;
    WriteBytes(Out("notes.txt"), "a letter");
    const fs::path dataSet = context.SystemDef.DataPath;
    for (const fs::path& file : {Out("missing") / "f.xml", Out("notes.txt"), dataSet / "qdacc.fdb",
                                 fs::path("/dev/null")}) {
        SCOPED_TRACE(file);
        const std::optional<Message> refusal = ExportTargetRefusal(file, context);
        ASSERT_TRUE(refusal.has_value());
        const std::string sentence = refusal->Sentence();
        // The cast to unsigned char keeps bytes of multibyte Japanese text, negative as char, in
        // the range std::isalpha accepts; any ASCII letter means an untranslated word is in the
        // sentence.
        EXPECT_TRUE(std::none_of(sentence.begin(), sentence.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        })) << sentence;
        EXPECT_TRUE(sentence.ends_with("。")) << sentence;
        const std::string detail = refusal->Detail();
        // The detail must name at least the parent folder, which holds for the missing folder and
        // for /dev/null as well.
        EXPECT_NE(detail.find(file.parent_path().string()), std::string::npos) << detail;
        // Text joins sentence and detail with a single carriage return.
        EXPECT_EQ(refusal->Text(), sentence + "\r" + detail);
    }
}

TEST_F(ExportTargetTest, TakesANewNameAnIntermediateFileOrALinkToOne) {
    WriteBytes(Out("old.xml"), kIntermediateFile);
    fs::create_symlink(Out("old.xml"), Out("link-to-old.xml"));
    // A dangling link to a name not yet created is accepted like a new name.
    fs::create_symlink("not-yet.xml", Out("link-to-new.xml"));
    for (const fs::path& file : {Out("new.xml"), Out("old.xml"), Out("link-to-old.xml"),
                                 Out("link-to-new.xml"), Out("新しい 中間ファイル.xml")}) {
        EXPECT_EQ(Refusal(file), std::nullopt) << file;
        EXPECT_NO_THROW(CheckExportTarget(file, context)) << file;
    }
    // In client/server work the data set's folder lies on the server: a folder of the same name
    // here is the user's own.
    context.EnvKind = EnvKind::ClientServer;
    // The same place the first test refuses as inside the installation is accepted once EnvKind is
    // ClientServer.
    EXPECT_EQ(Refusal(fs::path(context.SystemDef.DataPath) / "f.xml"), std::nullopt);
}

TEST_F(ExportTargetTest, RefusesAReadOnlyFileEvenToTheAdministrator) {
    WriteBytes(Out("kept.xml"), kIntermediateFile);
    // Only read bits remain. When the test runs as root the process could still write the file, so
    // the refusal cannot come from a write failing.
    fs::permissions(Out("kept.xml"), fs::perms::owner_read | fs::perms::group_read);
    const std::optional<std::string> refusal = Refusal(Out("kept.xml"));
    ASSERT_TRUE(refusal.has_value());
    // The sentence puts the path after "read-only: ".
    EXPECT_NE(refusal->find("read-only: " + Out("kept.xml").string()), std::string::npos)
        << *refusal;
}

// What an ordinary user may replace: the folder is theirs, so the system would let them rename
// a new file over any file in it, which then belongs to them.
constexpr const char* kUser = "zrtest";
// Set for the run as the ordinary user: the folder prepared for it.
constexpr const char* kUserFolderVariable = "ZR_EXPORT_TARGET_FOLDER";

// Started by root, it creates the user zrtest, a folder owned by that user and files of set owners
// and modes, then runs a copy of this program as that user with ZR_EXPORT_TARGET_FOLDER set and a
// filter for this test alone; in that child the variable is set and the first branch runs the
// checks.
TEST(ExportTargetOrdinaryUser, RefusesFilesThisUserMayNotWriteOrDoesNotOwn) {
    if (const char* prepared = std::getenv(kUserFolderVariable)) {
        // The cases assume an ordinary user, which the child must be.
        ASSERT_NE(::geteuid(), 0u);
        const fs::path folder = prepared;
        const AppContext context;
        // Files of another user are refused whatever their mode, even 0666, which this user could
        // write; a file of one's own is refused only when read-only, and a new name is accepted.
        const struct {
            const char* file;
            const char* says; // nullptr: may be written
        } cases[] = {
            {"others-0644.xml", "belongs to another user"},
            {"others-0600.xml", "belongs to another user"},
            {"others-0666.xml", "belongs to another user"},
            {"own-0444.xml", "read-only"},
            {"own-0644.xml", nullptr},
            {"new.xml", nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            std::optional<std::string> refusal;
            if (const auto message = ExportTargetRefusal(folder / c.file, context)) {
                refusal = message->Sentence();
            }
            if (c.says == nullptr) {
                EXPECT_EQ(refusal, std::nullopt);
                continue;
            }
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find((folder / c.file).string()), std::string::npos) << *refusal;
        }
        // The child's result reaches the parent only through its exit status.
        return;
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "runs as root, to start itself as the user " << kUser;
    }
    // useradd -M runs only when id finds no such user, so reruns reuse the account, which has no
    // home folder.
    ASSERT_EQ(std::system("id -u zrtest >/dev/null 2>&1 || useradd -M zrtest"), 0);
    const passwd* user = ::getpwnam(kUser);
    ASSERT_NE(user, nullptr);
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    TestFolder scratch;
    const fs::path folder = scratch.Path() / "user";
    fs::create_directory(folder);
    // The folder belongs to the user; files not handed over below stay owned by root, the other
    // user in these cases.
    ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
    const struct {
        const char* name;
        bool own;
        mode_t mode;
    } files[] = {
        {"others-0644.xml", false, 0644}, {"others-0600.xml", false, 0600},
        {"others-0666.xml", false, 0666}, {"own-0444.xml", true, 0444},
        {"own-0644.xml", true, 0644},
    };
    for (const auto& f : files) {
        const fs::path file = folder / f.name;
        WriteBytes(file, kIntermediateFile);
        ASSERT_EQ(::chmod(file.c_str(), f.mode), 0);
        if (f.own) {
            ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
        }
    }
    // The user may not reach the build folder; it runs its own copy of this program.
    const fs::path program = folder / "corptax_tests";
    // /proc/self/exe leads to the running test program; the copy is given to the user so it can
    // run it from the folder.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    ASSERT_EQ(::chown(program.c_str(), uid, gid), 0);

    // runuser starts the copy as zrtest; the folder and program paths are quoted for the shell,
    // and stderr joins stdout in the log.
    const std::string command =
        std::string("runuser -u ") + kUser + " -- env " + kUserFolderVariable + "='" +
        folder.string() + "' '" + program.string() +
        "' --gtest_filter=ExportTargetOrdinaryUser.RefusesFilesThisUserMayNotWriteOrDoesNotOwn "
        "2>&1";
    // std::system returns 0 only when the child exited with 0, that is, when each of its checks
    // passed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    // The administrator is held to the same rule: a file of another user stays theirs.
    const std::optional<Message> refusal =
        ExportTargetRefusal(folder / "own-0644.xml", AppContext{});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(&refusal->Entry(), &messages::kTargetOthersFile);
}

} // namespace
} // namespace zr::test
