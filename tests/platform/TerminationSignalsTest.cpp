#include "platform/TerminationSignals.h"

#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zr {
namespace {

using namespace std::chrono_literals;

TEST(TerminationSignals, HandsEachSignalToTheHandlerOnTheWatcherThread) {
    TerminationSignals::Block();
    std::mutex mutex;
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    std::promise<void> all;
    {
        TerminationSignals signals([&](int signal) {
            const std::lock_guard lock(mutex);
            seen.push_back(signal);
            threads.push_back(std::this_thread::get_id());
            if (seen.size() == 3) {
                all.set_value();
            }
        });
        EXPECT_EQ(signals.Received(), 0);
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            ::kill(::getpid(), signal);
            // One at a time: the kernel keeps one pending signal of each kind.
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_EQ(all.get_future().wait_for(10s), std::future_status::ready);
        EXPECT_EQ(signals.Received(), SIGTERM); // the first one counts
    }
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
    for (const std::thread::id& id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(TerminationSignals::ExitStatus(SIGINT), 130);
    EXPECT_EQ(TerminationSignals::ExitStatus(SIGTERM), 143);
    EXPECT_EQ(TerminationSignals::ExitStatus(SIGHUP), 129);
}

} // namespace
} // namespace zr
