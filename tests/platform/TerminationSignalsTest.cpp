#include "platform/TerminationSignals.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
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
    std::condition_variable handed;
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    {
        TerminationSignals signals([&](int signal) {
            const std::lock_guard lock(mutex);
            seen.push_back(signal);
            threads.push_back(std::this_thread::get_id());
            handed.notify_all();
        });
        EXPECT_EQ(signals.Received(), 0);
        // Each signal is sent only once the one before it was handed over: the kernel keeps one
        // pending signal of each kind and, when several wait, delivers the lowest number first,
        // so the order sent is the order seen only this way.
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            std::unique_lock lock(mutex);
            const std::size_t before = seen.size();
            ::kill(::getpid(), signal);
            ASSERT_TRUE(handed.wait_for(lock, 30s, [&] { return seen.size() > before; }))
                << "signal " << signal << " was not handed over";
        }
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
