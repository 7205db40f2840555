/*
 * Runs the command-line export against a server that accepts connections but never replies. One
 * test checks that the connect timeout set in the user's ini file ends the run with exit code 2, a
 * "did not answer" message and no output file. The other checks that SIGTERM or SIGINT sent during
 * the connect ends the run promptly with the shell-style status. The server's accept counter is
 * how the tests know the client has reached the connect step.
 */
#include "support/SilentServer.h"

#include "CliFixture.h"
#include "platform/IniFile.h"

#include <csignal>
#include <thread>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A database server that accepts the connection and never answers.
class SilentServerExport : public CliTest {
protected:
    // Writes the timeout into the ini file the program reads under the app-data folder; UpdateFile
    // writes it to disk so the run started afterwards sees it.
    void SetConnectTimeout(int seconds) {
        IniFile ini(AppData() / "tavrel" / "quendazaimu" / "ini" / "qdzaimu.ini");
        ini.WriteString("SERVER", "CONNECTTIMEOUT", std::to_string(seconds));
        ini.UpdateFile();
    }
    std::vector<std::string> Words() const {
        return {"export",
                "--data",
                DataSet("0001").string(),
                "--out",
                Out("f.xml").string(),
                "--operator",
                "11",
                "--server",
                server.HostAndPort()};
    }

    SilentServer server;
};

TEST_F(SilentServerExport, SaysTheServerDidNotAnswerOnceTheConnectTimeoutHasPassed) {
    SetConnectTimeout(1);
    const CliRun run = Run(Words(), {{"ZENOMU_PASSWORD", "demo"}});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("did not answer within 1 seconds"), std::string::npos) << run.err;
    // At least one accept shows that the timeout came from the silent server, not from a refused
    // connection.
    EXPECT_GE(server.Accepted(), 1);
    EXPECT_FALSE(fs::exists(Out("f.xml")));
}

TEST_F(SilentServerExport, EndsOnATerminationSignalWhileItWaitsForTheServer) {
    // The run stops at once, and the process ends without waiting out the connect timeout
    // (far longer than the wait below) for the attach still under way in the client library.
    SetConnectTimeout(600);
    // 143 and 130 are 128 plus the signal number (15 and 2), the status a shell reports for these
    // signals; the program is expected to exit with them itself.
    for (const auto& [signal, exitCode] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
        SCOPED_TRACE(strsignal(signal));
        const int before = server.Accepted();
        const pid_t pid = Start(Words(), {{"ZENOMU_PASSWORD", "demo"}});
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Polls every 20 ms until a new connection appears, so the signal arrives during the
        // attach rather than before it; the 60 s deadline keeps a run that never connects from
        // hanging the test.
        while (server.Accepted() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_GT(server.Accepted(), before) << "the run never reached the server";
        ::kill(pid, signal);
        const CliRun run = Finish(pid, 60s);
        // Zero means the process exited by itself with the code below instead of being ended by
        // the signal's default action.
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("did not answer"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace zr::test
