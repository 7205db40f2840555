// scripts/firebird-server.sh stop ends the server its start started and nothing else: not a
// server that was running before (a developer's own, another run's), nor a process that took
// over the pid of one that is gone. Stand-ins named like the guardian and the server take the
// servers' places, so that no real server is touched.

#include "support/EnvGuard.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// A process of its own named name (a copy of sleep), running until it is ended.
class StandIn {
public:
    StandIn(const fs::path& folder, const std::string& name) {
        const fs::path program = folder / name;
        if (!fs::exists(program)) {
            fs::copy_file("/bin/sleep", program);
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(program.c_str(), name.c_str(), "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Reaped as soon as it ends, so that the script does not wait for a zombie.
        reaper_ = std::thread([this] {
            int status = 0;
            ::waitid(P_PID, static_cast<id_t>(pid_), nullptr, WEXITED | WNOWAIT);
            const std::lock_guard lock(mutex_);
            ::waitpid(pid_, &status, 0);
            status_ = status;
            reaped_ = true;
        });
    }
    ~StandIn() { EndedBefore(); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    pid_t Pid() const { return pid_; }
    // Ends it now unless something else ended it before: whether something else had.
    bool EndedBefore() {
        if (reaper_.joinable()) {
            // Still running while unreaped; once reaped the pid may be another's.
            const std::lock_guard lock(mutex_);
            if (!reaped_) {
                ::kill(pid_, SIGKILL);
            }
        }
        if (reaper_.joinable()) {
            reaper_.join();
        }
        return WIFSIGNALED(status_) && WTERMSIG(status_) != SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    std::mutex mutex_;
    std::thread reaper_;
};

int Stop(const fs::path& runDir) {
    EnvGuard env;
    env.Set("ZR_FB_RUN_DIR", runDir.string());
    const std::string command =
        "bash " ZR_SOURCE_DIR "/scripts/firebird-server.sh stop >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerScript, StopEndsOnlyTheServerItsStartStarted) {
    const TestFolder folder;
    const fs::path pidFile = folder.Path() / "zenomu-rendo-test-server.pid";
    struct Case {
        const char* name;
        bool pidFile;          // the script started a server
        bool namesTheGuardian; // else the pid file names another program's process
        bool guardianEnds;
    };
    const Case cases[] = {
        {"a server that was running before the script", false, false, false},
        {"the guardian the script started", true, true, true},
        {"a pid taken over by another program", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn guardian(folder.Path(), "fbguard");
        StandIn server(folder.Path(), "firebird");
        StandIn other(folder.Path(), "other-program");
        if (c.pidFile) {
            WriteBytes(pidFile, std::to_string((c.namesTheGuardian ? guardian : other).Pid()));
        }
        EXPECT_EQ(Stop(folder.Path()), 0);
        EXPECT_FALSE(fs::exists(pidFile));
        EXPECT_EQ(guardian.EndedBefore(), c.guardianEnds);
        EXPECT_FALSE(server.EndedBefore());
        EXPECT_FALSE(other.EndedBefore());
    }
}

} // namespace
} // namespace zr::test
