#include "cli/WorkFolder.h"

#include "data/install/SystemDef.h"
#include "platform/RunMark.h"
#include "support/TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using cli::WorkFolder;

// What a run killed outright leaves is removed by the next run; the folders of live runs, of
// runs making theirs right now and of other programs stay.
TEST(WorkFolderTest, ARunRemovesTheFoldersOfRunsThatAreGone) {
    const TestFolder temp;
    struct Case {
        const char* folder;
        const char* mark; // nullptr: no mark
        bool live;        // a process holds the mark
        bool removed;
    };
    const Case cases[] = {
        {"zenomu-rendo-job-killed", "pid=1\n", false, true},
        {"zenomu-rendo-job-alive", "pid=2\n", true, false},
        {"zenomu-rendo-job-making", "", false, false},
        {"zenomu-rendo-job-unmarked", nullptr, false, false},
        {"another-program-job", "pid=3\n", false, false},
    };
    std::vector<std::unique_ptr<RunMark>> held;
    for (const Case& c : cases) {
        fs::create_directory(temp.Path() / c.folder);
        std::ofstream(temp.Path() / c.folder / "ZnRendo.ini") << "[KABUNUSI]\n";
        if (c.mark == nullptr) {
            continue;
        }
        const fs::path mark = temp.Path() / c.folder / WorkFolder::kMarkName;
        if (c.live) {
            held.push_back(std::make_unique<RunMark>(mark));
            ASSERT_TRUE(held.back()->Hold(c.mark));
        } else {
            std::ofstream(mark) << c.mark;
        }
    }

    TSystemDef def;
    def.WorkDir = temp.Path().string();
    fs::path own;
    {
        const WorkFolder work(def);
        own = def.WorkDir;
        EXPECT_EQ(own.parent_path(), temp.Path());
        for (const Case& c : cases) {
            EXPECT_EQ(fs::exists(temp.Path() / c.folder), !c.removed) << c.folder;
        }
        // Its own folder is marked and held: another run leaves it alone.
        TSystemDef other = def;
        other.WorkDir = temp.Path().string();
        const WorkFolder beside(other);
        EXPECT_TRUE(fs::exists(own / WorkFolder::kMarkName));
        EXPECT_NE(fs::path(other.WorkDir), own);
    }
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(def.WorkDir, temp.Path().string());
}

} // namespace
} // namespace zr::test
