#include "platform/Secret.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zr {
namespace {

bool AllZero(const char* bytes, std::size_t count) {
    return std::all_of(bytes, bytes + count, [](char c) { return c == '\0'; });
}

// What a password leaves in memory is overwritten, not only given back: a long one in its own
// buffer, a short one inside the string, and the copy a move leaves behind.
TEST(Secret, LeavesNothingOfThePasswordInTheMemoryItHeld) {
    for (const std::size_t length : {std::size_t{6}, std::size_t{40}}) {
        SCOPED_TRACE(length);
        std::string password(length, 'p');
        const char* bytes = password.data();
        ClearSecret(password);
        EXPECT_TRUE(password.empty());
        // Still the string's own buffer: clearing keeps its capacity.
        EXPECT_EQ(password.data(), bytes);
        EXPECT_TRUE(AllZero(bytes, length));

        SecretText moved(std::string(length, 'q'));
        const char* left = moved.Text().data();
        const SecretText taken(std::move(moved));
        EXPECT_EQ(taken.Text(), std::string(length, 'q'));
        EXPECT_TRUE(moved.Text().empty());
        if (left != taken.Text().data()) {
            EXPECT_TRUE(AllZero(left, length)) << "the moved-from copy kept the password";
        }
    }
}

} // namespace
} // namespace zr
