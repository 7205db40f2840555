#include "corptax/TargetFolderCheck.h"

#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

TEST(TargetFolderCheck, AFolderNobodyMayMakeAFileInIsRefusedWithTheFolderAndTheReason) {
    // /proc exists, and not even root may make a file in it.
    const std::optional<Message> refusal = UnwritableFolderRefusal("/proc/kessan.xml");
    ASSERT_TRUE(refusal.has_value());
    ASSERT_EQ(refusal->Arguments().size(), 2u);
    EXPECT_EQ(refusal->Arguments()[0], "/proc");
    EXPECT_FALSE(refusal->Arguments()[1].empty());
}

TEST(TargetFolderCheck, AWritableFolderIsLeftAsItWas) {
    const test::TestFolder folder;
    fs::create_directory(folder.Path() / "real");
    // A link is written through: the folder that counts is the one its file lies in.
    fs::create_symlink(folder.Path() / "real" / "kessan.xml", folder.Path() / "link.xml");
    for (const char* name : {"kessan.xml", "link.xml"}) {
        EXPECT_EQ(UnwritableFolderRefusal(folder.Path() / name), std::nullopt) << name;
    }
    EXPECT_TRUE(fs::is_empty(folder.Path() / "real"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);

    fs::remove(folder.Path() / "link.xml");
    fs::create_symlink("/proc/kessan.xml", folder.Path() / "link.xml");
    const std::optional<Message> throughLink = UnwritableFolderRefusal(folder.Path() / "link.xml");
    ASSERT_TRUE(throughLink.has_value());
    EXPECT_EQ(throughLink->Arguments()[0], "/proc");
}

} // namespace
} // namespace zr
