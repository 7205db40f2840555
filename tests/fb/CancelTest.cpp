#include "fb/Cancel.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/StopRequest.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace zr::fb {
namespace {

using test::TempDatabase;
using namespace std::chrono_literals;

// A statement that would run for hours.
constexpr const char* kEndless = "EXECUTE BLOCK RETURNS (N BIGINT) AS BEGIN N = 0; "
                                 "WHILE (N < 1000000000000) DO N = N + 1; SUSPEND; END";

int One(Transaction& tr) {
    Query q(tr);
    q.Prepare("SELECT 1 AS N FROM RDB$DATABASE");
    q.Open();
    return q.Next() ? q.FieldByName("N").AsInt() : 0;
}

class CancelTest : public ::testing::Test {
protected:
    void TearDown() override { ClearStopRequest(); }

    TempDatabase db;
    Transaction tr{db.Db()};
};

TEST_F(CancelTest, RunningStatementFailsAtOnceAndTheAttachmentWorksAfterwards) {
    TransactionScope scope(tr);
    Query q(tr);
    q.Prepare(kEndless);
    auto running = std::async(std::launch::async, [&q] {
        q.Open();
        q.Next();
    });
    // A cancel that comes before the statement runs finds nothing to cancel: on a loaded
    // machine the statement may start late, so the cancel is sent until it has ended.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    do {
        CancelRunningOperations();
    } while (running.wait_for(100ms) != std::future_status::ready &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(running.wait_for(0s), std::future_status::ready) << "the statement ran on";
    try {
        running.get();
        ADD_FAILURE() << "the statement ended without an error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.HasCode(codes::kCancelled)) << error.what();
    }
    q.Close();
    EXPECT_EQ(One(tr), 1);
}

TEST_F(CancelTest, AfterAStopRequestOnlyReleasingWorkRuns) {
    TransactionScope scope(tr);
    // A cancel that finds nothing running must not spoil what comes next.
    CancelRunningOperations();
    RequestStop();
    try {
        One(tr);
        ADD_FAILURE() << "a statement started after the stop request";
    } catch (const Error& error) {
        EXPECT_TRUE(error.HasCode(codes::kCancelled)) << error.what();
    }
    const ReleaseSection releasing;
    EXPECT_EQ(One(tr), 1);
}

} // namespace
} // namespace zr::fb
