#include "fb/ConnectWait.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "platform/StopRequest.h"
#include "support/SilentServer.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

// A server that accepts the connection and never answers: the attach gives up after the
// connect timeout, or at once when the one waiting gives up or a stop is requested.
class ConnectTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override { SetConnectTimeout(1); }
    void TearDown() override {
        SetConnectTimeout(kDefaultConnectTimeout);
        ClearStopRequest();
    }

    std::string Name() const { return server.HostAndPort() + ":/srv/data/qdacc.fdb"; }

    // The codes of the attach's failure; none when it succeeded.
    std::vector<std::int64_t> AttachFailure() {
        Connection connection;
        try {
            connection.Attach(Name(), "SYSDBA", "x");
        } catch (const Error& error) {
            EXPECT_FALSE(connection.IsConnected());
            return error.Codes();
        }
        return {};
    }

    test::SilentServer server;
};

TEST_F(ConnectTimeoutTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeoutAndSaidSo) {
    const std::vector<std::int64_t> codes = AttachFailure();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), codes::kNoAnswer);
    // The host/port form reached the port it names, over the network.
    EXPECT_GE(server.Accepted(), 1);
}

TEST_F(ConnectTimeoutTest, TheWaitingThreadKeepsWorkingAndMayGiveUp) {
    SetConnectTimeout(600); // only giving up ends this wait
    int calls = 0;
    const ConnectWait wait([&calls] {
        if (++calls == 3) {
            ConnectWait::GiveUp();
        }
    });
    const std::vector<std::int64_t> codes = AttachFailure();
    EXPECT_EQ(codes, std::vector<std::int64_t>{codes::kCancelled});
    EXPECT_EQ(calls, 3);
}

TEST_F(ConnectTimeoutTest, AStopRequestEndsTheWait) {
    SetConnectTimeout(600);
    const ConnectWait wait([] { RequestStop(); });
    EXPECT_EQ(AttachFailure(), std::vector<std::int64_t>{codes::kCancelled});
}

TEST(ConnectTimeoutSetting, BelowOneSecondMeansTheDefault) {
    SetConnectTimeout(0);
    EXPECT_EQ(ConnectTimeout(), kDefaultConnectTimeout);
    SetConnectTimeout(3);
    EXPECT_EQ(ConnectTimeout(), 3);
    SetConnectTimeout(kDefaultConnectTimeout);
}

} // namespace
} // namespace zr::fb
