#include "platform/FileReplace.h"

#include "support/FileBytes.h"
#include "support/OtherUser.h"
#include "support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

class FileReplaceTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    fs::path Path(const std::string& name) const { return folder.Path() / name; }
};

TEST_F(FileReplaceTest, WritesTheFileALinkLeadsToAndKeepsTheLink) {
    WriteBytes(Path("real.xml"), "old");
    fs::create_symlink("real.xml", Path("link.xml"));
    fs::create_symlink("link.xml", Path("link-to-link.xml"));
    fs::create_symlink(Path("later.xml"), Path("dangling.xml"));

    ReplaceFileContents(Path("link-to-link.xml"), "new", "Cannot write");
    ReplaceFileContents(Path("dangling.xml"), "made", "Cannot write");

    EXPECT_TRUE(fs::is_symlink(Path("link.xml")));
    EXPECT_TRUE(fs::is_symlink(Path("link-to-link.xml")));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.xml")));
    EXPECT_EQ(ReadBytes(Path("real.xml")), "new");
    EXPECT_EQ(ReadBytes(Path("later.xml")), "made");
    EXPECT_EQ(FolderEntries(folder.Path()),
              (Names{"dangling.xml", "later.xml", "link-to-link.xml", "link.xml", "real.xml"}));
}

// In a folder the office shares (everyone may write in it, it is not sticky) a link another
// user put under the output's name is never followed, whoever writes, the administrator too:
// the write is refused and the file the link leads to stays as it was.
TEST_F(FileReplaceTest, NeverFollowsALinkOfAnotherUser) {
    fs::permissions(folder.Path(), fs::perms::all);
    WriteBytes(Path("precious"), "keep");
    if (!test::PlantLinkAsNobody(Path("out.xml"), Path("precious"))) {
        GTEST_SKIP() << "another user's link needs the administrator to make";
    }
    try {
        ReplaceFileContents(Path("out.xml"), "new", "Cannot write");
        ADD_FAILURE() << "written through another user's link";
    } catch (const fs::filesystem_error& refused) {
        EXPECT_EQ(refused.code(), std::errc::permission_denied);
        EXPECT_EQ(refused.path1(), Path("out.xml"));
    }
    EXPECT_EQ(ReadBytes(Path("precious")), "keep");
    EXPECT_TRUE(fs::is_symlink(Path("out.xml")));
    // This user's own link there is followed as ever.
    fs::create_symlink("precious", Path("own.xml"));
    ReplaceFileContents(Path("own.xml"), "new", "Cannot write");
    EXPECT_EQ(ReadBytes(Path("precious")), "new");
}

TEST_F(FileReplaceTest, ReplacesOnlyARegularFile) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", Path("link-to-pipe"));
    fs::create_directory(Path("folder"));
    for (const char* name : {"pipe", "link-to-pipe", "folder"}) {
        SCOPED_TRACE(name);
        try {
            ReplaceFileContents(Path(name), "bytes", "Cannot write");
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.path1(), Path(name));
        }
    }
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    EXPECT_EQ(FolderEntries(folder.Path()), (Names{"folder", "link-to-pipe", "pipe"}));
}

TEST_F(FileReplaceTest, RemovesOnlyTheTemporaryFilesOfItsTargetThatAnEndedRunLeft) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getpid());
    const Names leftBehind = {
        "out.xml." + ended + "-0.tmp",   // a run killed while writing out.xml: removed
        "out.xml." + ended + "-17.tmp",  // removed
        "out.xml." + alive + "-0.tmp",   // a run still writing
        "other.xml." + ended + "-0.tmp", // another target's
        "out.xml." + ended + "-x.tmp",   // not of the pattern
        "out.xml." + ended + "-0.tmp.keep", "out.xml.tmp",
    };
    for (const std::string& name : leftBehind) {
        WriteBytes(Path(name), "partial");
    }

    ReplaceFileContents(Path("out.xml"), "whole", "Cannot write");

    Names expected(leftBehind.begin() + 2, leftBehind.end());
    expected.push_back("out.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(folder.Path()), expected);
    EXPECT_EQ(ReadBytes(Path("out.xml")), "whole");
}

} // namespace
} // namespace zr
