/*
 * Checks the folder helpers against a temporary tree holding from/a.txt and from/sub/b.txt, with a
 * recording UI installed so each message can be read back. Refused targets such as the root, a
 * system folder or a blank path return false and leave the file system untouched. Each refusal
 * reports exactly one message naming the path. Normal copy, move, rename, delete and single-file
 * copy succeed without any message.
 */
#include "data/shared/DirOperation.h"

#include "support/RecordingUi.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class DirOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "from" / "sub");
        std::ofstream(root / "from" / "a.txt") << "a";
        std::ofstream(root / "from" / "sub" / "b.txt") << "b";
        // Messages are recorded here for the test to inspect, and the UI is cleared again in
        // TearDown.
        InstallUi(&ui);
    }
    void TearDown() override { InstallUi(nullptr); }

    const TestFolder folder;
    const fs::path root = folder.Path();
    RecordingUi ui;
};

TEST_F(DirOperationTest, RootSystemFolderAndBlankAreRefusedUntouched) {
    struct Case {
        const char* path;
        DirOp operation;
        const char* message;
    };
    // Each refusal message ends with the path in angle brackets followed by " \r". A single blank
    // is refused like "/" and "/usr", and a trailing slash does not get "/usr/" past the check.
    const Case cases[] = {
        {"/", DirOp::Delete, "ルート・システムディレクトリは、削除できません。</> \r"},
        {"/usr", DirOp::Delete, "ルート・システムディレクトリは、削除できません。</usr> \r"},
        {" ", DirOp::Delete, "ルート・システムディレクトリは、削除できません。< > \r"},
        {"/usr/", DirOp::Rename, "ルート・システムディレクトリは、変更できません。</usr/> \r"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(DirOperation(c.path, (root / "x").string(), c.operation, true, true));
        ASSERT_EQ(ui.messages.size(), 1u) << c.path;
        EXPECT_EQ(ui.messages[0].text, c.message);
    }
    // The refusals must neither touch the real system folder nor create the target.
    EXPECT_TRUE(fs::exists("/usr"));
    EXPECT_FALSE(fs::exists(root / "x"));

    ui.messages.clear();
    EXPECT_FALSE(DirCopyMove((root / "from").string(), "/", DirOp::Copy));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"指定ディレクトリ[" + (root / "from").string() +
                                                   "->/]の複写・移動はできません。 \r"});
    // A single file may not be copied into the root either, and nothing appears there.
    EXPECT_FALSE(CopyOneFile((root / "from" / "a.txt").string(), "/a.txt"));
    EXPECT_FALSE(fs::exists("/a.txt"));
}

TEST_F(DirOperationTest, CopiesMovesRenamesAndDeletesFolders) {
    // The missing copy/deep folders are created, and copying keeps the source.
    ASSERT_TRUE(
        DirCopyMove((root / "from").string(), (root / "copy" / "deep").string(), DirOp::Copy));
    EXPECT_TRUE(fs::exists(root / "copy" / "deep" / "sub" / "b.txt"));
    EXPECT_TRUE(fs::exists(root / "from" / "a.txt"));

    ASSERT_TRUE(DirCopyMove((root / "from").string(), (root / "moved").string(), DirOp::Move));
    EXPECT_TRUE(fs::exists(root / "moved" / "a.txt"));
    EXPECT_FALSE(fs::exists(root / "from"));

    ASSERT_TRUE(DirOperation((root / "moved").string(), (root / "renamed").string(), DirOp::Rename,
                             false, true));
    EXPECT_TRUE(fs::exists(root / "renamed" / "sub" / "b.txt"));
    ASSERT_TRUE(
        CopyOneFile((root / "renamed" / "a.txt").string(), (root / "copy" / "a.txt").string()));
    EXPECT_TRUE(fs::exists(root / "copy" / "a.txt"));
    // Deleting takes an empty target.
    ASSERT_TRUE(DirOperation((root / "renamed").string(), "", DirOp::Delete, false, true));
    EXPECT_FALSE(fs::exists(root / "renamed"));
    EXPECT_TRUE(ui.messages.empty());

    // A failure of the file system is shown only when asked.
    EXPECT_FALSE(
        DirOperation((root / "none").string(), (root / "x").string(), DirOp::Rename, false, false));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(
        DirOperation((root / "none").string(), (root / "x").string(), DirOp::Rename, false, true));
    EXPECT_EQ(ui.messages.size(), 1u);
}

} // namespace
} // namespace zr::test
