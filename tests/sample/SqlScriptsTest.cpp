#include "sample/SqlScripts.h"

#include "support/FileBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zr::sample {
namespace {

// The program must carry every script of the repository byte for byte: a script left out, or
// one cut short by the embedding, would make databases without some of their objects.
TEST(SqlScriptsTest, EveryScriptOfTheRepositoryIsBuiltInUnchanged) {
    const std::filesystem::path folder = std::filesystem::path(ZR_SOURCE_DIR) / "src/sample/sql";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".sql") {
            continue;
        }
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(SqlScript(name), test::ReadBytes(entry.path())) << name;
    }
    EXPECT_EQ(EmbeddedSqlScripts().size(), static_cast<std::size_t>(files));
}

TEST(SqlScriptsTest, UnknownNameThrows) {
    EXPECT_THROW(SqlScript("nosuch.sql"), std::out_of_range);
}

} // namespace
} // namespace zr::sample
