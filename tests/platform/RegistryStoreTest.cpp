/*
 * Tests a key-and-value store kept in a file under the test's own folder, with keys named by
 * backslash paths. Keys and value names match without regard to case. Writing a value under a key
 * also makes every key above it exist. Subkeys are listed in the order they first appear in the
 * file. A second store opened on the same file shows that values written earlier are read back
 * from it.
 */
#include "platform/RegistryStore.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

using Names = std::vector<std::string>;

class RegistryStoreTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    RegistryStore store{folder.Path() / RegistryStore::kFileName};
};

TEST_F(RegistryStoreTest, ListsDirectSubkeysInFileOrder) {
    store.WriteString("SOFTWARE\\Tavrel\\QdZaimu0901", "Version", "9.1.0");
    store.WriteString("SOFTWARE\\Tavrel\\Common", "Path", "/opt/quenda");
    store.WriteString("SOFTWARE\\Tavrel\\QdZaimu0901\\Options", "Mode", "1");
    store.WriteString("software\\tavrel\\Deep\\Only\\Below", "X", "1");
    store.WriteString("SOFTWARE\\TavrelOther", "X", "1");
    store.WriteString("SOFTWARE\\Tavrel", "Owner", "x");

    // Deep counts as a child even though only a deeper key was written. TavrelOther is left out
    // because a parent match must end at a backslash. Differently cased spellings collapse into
    // one entry.
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Tavrel"), (Names{"QdZaimu0901", "Common", "Deep"}));
    EXPECT_EQ(store.SubKeys("software\\TAVREL\\qdzaimu0901"), Names{"Options"});
    EXPECT_EQ(store.SubKeys("SOFTWARE"), (Names{"Tavrel", "TavrelOther"}));
    EXPECT_TRUE(store.SubKeys("SOFTWARE\\Tavrel\\Common").empty());
    EXPECT_TRUE(store.SubKeys("SOFTWARE\\Missing").empty());
}

TEST_F(RegistryStoreTest, KeyExistsForSectionsAndTheirParents) {
    store.WriteString("SOFTWARE\\Tavrel\\QdZaimu0901", "Version", "9.1.0");
    EXPECT_TRUE(store.KeyExists("SOFTWARE\\Tavrel\\QdZaimu0901"));
    EXPECT_TRUE(store.KeyExists("software\\tavrel\\qdzaimu0901"));
    EXPECT_TRUE(store.KeyExists("SOFTWARE\\Tavrel"));
    EXPECT_TRUE(store.KeyExists("SOFTWARE"));
    // A prefix of a key's name is not itself a key.
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Tav"));
    // A key below an existing one exists only once something is written under it.
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Tavrel\\QdZaimu0901\\Options"));
}

TEST_F(RegistryStoreTest, ValuesPersistInTheFile) {
    EXPECT_EQ(store.ReadString("SOFTWARE\\Tavrel\\QdZaimu0901", "Product"), "");
    EXPECT_FALSE(store.KeyExists("SOFTWARE"));
    store.WriteString("SOFTWARE\\Tavrel\\QdZaimu0901", "Product", "クエンダ財務");

    const RegistryStore reopened(folder.Path() / "registry.ini");
    // The value name matches case-insensitively, and the UTF-8 text comes back byte for byte.
    EXPECT_EQ(reopened.ReadString("SOFTWARE\\Tavrel\\QdZaimu0901", "product"), "クエンダ財務");
    EXPECT_EQ(reopened.ReadString("SOFTWARE\\Tavrel\\QdZaimu0901", "Missing"), "");
}

} // namespace
} // namespace zr
