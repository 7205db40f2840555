#include "platform/InstanceLock.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(InstanceLock, OneHolderAtATimeUntilItGoes) {
    test::TestFolder folder;
    test::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", folder.Path().string());

    EXPECT_FALSE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
    EXPECT_EQ(StartRefusal(), std::nullopt);
    {
        const InstanceLock first(kZenomuRendoLock);
        ASSERT_TRUE(first.Held());
        const InstanceLock second(kZenomuRendoLock);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
        EXPECT_FALSE(InstanceLock::HeldElsewhere(kAccountingAppLock));
        EXPECT_EQ(StartRefusal(), "アプリケーションは既に起動しています。");
    }
    EXPECT_FALSE(InstanceLock::HeldElsewhere(kZenomuRendoLock));
    EXPECT_TRUE(InstanceLock(kZenomuRendoLock).Held());
}

} // namespace
} // namespace zr
