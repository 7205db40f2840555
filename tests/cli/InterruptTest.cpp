#include "CliFixture.h"
#include "platform/IniFile.h"
#include "platform/SystemPaths.h"
#include "support/OwnerSql.h"

#include <algorithm>
#include <csignal>
#include <thread>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The trial-balance work of the data set turned into a loop that runs for hours, so a run is
// surely still inside the database engine when the signal comes.
constexpr const char* kEndlessTrialBalance =
    "CREATE OR ALTER PROCEDURE SP_SISANHYO_WORK (TAX INTEGER, SCODE VARCHAR(10), "
    "GCODE VARCHAR(10), JIGYOU INTEGER) AS DECLARE VARIABLE I BIGINT = 0; "
    "BEGIN WHILE (I < 1000000000000) DO I = I + 1; END";

int DataSetStatus(const fs::path& dataSet) {
    return IniFile(dataSet / "qdacc.ini").ReadInteger("DATASTS", "STATUS", 0);
}

struct Interruption {
    int signal;
    int exitCode;
};

void PrintTo(const Interruption& entry, std::ostream* os) {
    *os << strsignal(entry.signal);
}

// Runs on a data set whose trial balance never ends.
class HeldExport : public CliTest {
protected:
    // Starts operator 11's export of 0001 into f.xml and returns once the data set is open
    // (0 when it did not get there).
    pid_t StartHeld() {
        RunSqlAsOwner(DataSet("0001") / "qdacc.fdb", kEndlessTrialBalance);
        const pid_t pid = Start({"export", "--data", DataSet("0001").string(), "--out",
                                 Out("f.xml").string(), "--operator", "11"},
                                {{"ZENOMU_PASSWORD", "demo"}});
        // Opened: the information file says the data set is in use.
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (DataSetStatus(DataSet("0001")) != 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        if (DataSetStatus(DataSet("0001")) != 2) {
            ADD_FAILURE() << "the run did not open the data set: " << Finish(pid, 1s).err;
            return 0;
        }
        std::this_thread::sleep_for(500ms);
        return pid;
    }
    fs::path SystemDatabase() const { return DataSet("0001").parent_path() / "qdaccdef.fdb"; }
};

class InterruptedExport : public HeldExport, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedExport, StopsInOrderAndReleasesWhatItHeld) {
    const pid_t pid = StartHeld();
    ASSERT_NE(pid, 0);
    ::kill(pid, GetParam().signal);

    const CliRun run = Finish(pid, 60s);
    EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // Said as what it is, not as a database failure.
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("IBXエラーコード"), std::string::npos) << run.err;
    EXPECT_EQ(DataSetStatus(DataSet("0001")), 1);
    EXPECT_FALSE(fs::exists(Out("f.xml")));
    // Nothing but the work copy of the settings, which every run keeps in TEMP.
    for (const auto& entry : fs::directory_iterator(Out(""))) {
        EXPECT_EQ(entry.path().filename(), "ZnRendo.ini") << "left behind: " << entry.path();
    }
    // The logon registration is gone: the same operator runs again at once.
    const CliRun next = ExportAs("0002", "next.xml");
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

INSTANTIATE_TEST_SUITE_P(, InterruptedExport,
                         ::testing::Values(Interruption{SIGINT, 130}, Interruption{SIGTERM, 143},
                                           Interruption{SIGHUP, 129}),
                         [](const ::testing::TestParamInfo<Interruption>& info) {
                             return std::string(sigabbrev_np(info.param.signal));
                         });

// A batch stopped while two data sets are under way side by side ends both through their
// release, and tries no other. Every data set is endless, so the two under way are whichever
// the workers took first.
TEST_F(HeldExport, AStoppedBatchReleasesEveryDataSetUnderWay) {
    const std::vector<std::string> offered = {"0001", "0002", "0003", "0006", "0007"};
    for (const std::string& code : offered) {
        const bool shared = code >= "0006";
        RunSqlAsOwner((shared ? Share(code) : DataSet(code)) / "qdacc.fdb", kEndlessTrialBalance);
    }
    const pid_t pid = Start(
        {"export", "--all", "--jobs", "2", "--out-dir", Out("batch").string(), "--operator", "11"},
        {{"ZENOMU_PASSWORD", "demo"}});
    const auto open = [&] {
        return std::count_if(offered.begin(), offered.end(), [&](const std::string& code) {
            return DataSetStatus(DataSet(code)) == 2;
        });
    };
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (open() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(open(), 2) << StartedErr();
    std::this_thread::sleep_for(500ms);
    ::kill(pid, SIGTERM);

    const CliRun run = Finish(pid, 60s);
    EXPECT_EQ(run.exitCode, 143) << run.err;
    for (const std::string& code : offered) {
        if (fs::exists(DataSet(code))) {
            EXPECT_EQ(DataSetStatus(DataSet(code)), 1) << code;
        }
    }
    // No file, whole or half.
    EXPECT_TRUE(FolderEntries(Out("batch")).empty());
    EXPECT_EQ(run.err.find("IBXエラーコード"), std::string::npos) << run.err;
    // Only the two under way were started.
    const auto started =
        std::count_if(offered.begin(), offered.end(), [&](const std::string& code) {
            return run.err.find("/5] " + code + " ") != std::string::npos;
        });
    EXPECT_EQ(started, 2) << "tried after the stop: " << run.err;
    // The logon registration is gone: the same operator runs again at once.
    const CliRun next = Run({"list", "--operator", "11"}, {{"ZENOMU_PASSWORD", "demo"}});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

using KilledExport = HeldExport;

TEST_F(KilledExport, LeavesARegistrationOnlyThisComputerTakesOver) {
    const pid_t pid = StartHeld();
    ASSERT_NE(pid, 0);
    ::kill(pid, SIGKILL);
    EXPECT_EQ(Finish(pid, 60s).signal, SIGKILL);

    // Held by another computer, the registration still refuses the operator.
    RunSqlAsOwner(SystemDatabase(), "UPDATE LOGONUSERLIST SET PCNAME='another-pc'");
    const CliRun refused = ExportAs("0002", "refused.xml");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("指定したユーザーは既にシステムへログインしているため"),
              std::string::npos)
        << refused.err;

    // This computer's, left by a process that is gone: taken over.
    RunSqlAsOwner(SystemDatabase(), "UPDATE LOGONUSERLIST SET PCNAME='" + ComputerName() + "'");
    const CliRun next = ExportAs("0002", "next.xml");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    const CliRun again = ExportAs("0003", "again.xml");
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

// While an export runs, what other processes can read of it holds no password: the process
// listing shows the arguments without it, the environment has lost it, and the process is not
// dumpable, so no core file is written of it.
TEST_F(HeldExport, KeepsThePasswordOutOfWhatOtherProcessesCanRead) {
    const fs::path work = Out("work");
    fs::create_directories(work);
    struct Way {
        std::string dataSet;
        bool onTheCommandLine;
    };
    for (const Way& way : {Way{"0001", true}, Way{"0002", false}}) {
        SCOPED_TRACE(way.onTheCommandLine ? "--password" : "$ZENOMU_PASSWORD");
        RunSqlAsOwner(DataSet(way.dataSet) / "qdacc.fdb", kEndlessTrialBalance);
        std::vector<std::string> words = {
            "export",     "--data", DataSet(way.dataSet).string(), "--out", Out("f.xml").string(),
            "--operator", "11"};
        std::map<std::string, std::string> env = {{"ZENOMU_PASSWORD", "demo"}};
        if (way.onTheCommandLine) {
            words.insert(words.end(), {"--password", "demo"});
            env.clear();
        }
        const pid_t pid =
            Start(words, env, "cd '" + work.string() + "' && ulimit -c unlimited 2>/dev/null; ");
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (DataSetStatus(DataSet(way.dataSet)) != 2 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(DataSetStatus(DataSet(way.dataSet)), 2) << StartedErr();
        const std::string proc = "/proc/" + std::to_string(pid);
        const std::string arguments = ReadBytes(proc + "/cmdline");
        ASSERT_NE(arguments.find("--operator"), std::string::npos) << "not the export's arguments";
        EXPECT_EQ(arguments.find("demo"), std::string::npos);
        EXPECT_EQ(ReadBytes(proc + "/environ").find("demo"), std::string::npos);

        ::kill(pid, SIGQUIT);
        EXPECT_EQ(Finish(pid, 60s).signal, SIGQUIT);
        for (const auto& entry : fs::directory_iterator(work)) {
            ADD_FAILURE() << "a core file was written: " << entry.path();
        }
    }
}

// The data set's folder moved away while the run works on it (restored from a backup, taken by
// another program), so the closing cannot be recorded there. The run still ends in order: it
// says what it could not release and where, removes its logon registration and, a batch, prints
// its table.
TEST_F(HeldExport, AFolderMovedAwayDuringTheRunStillEndsInOrder) {
    struct Case {
        const char* name;
        std::string dataSet; // the one under way when the folder goes
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"--data",
         "0002",
         {"export", "--data", DataSet("0002").string(), "--out", Out("f.xml").string(),
          "--operator", "11"}},
        // One by one, 0001 comes first.
        {"--all",
         "0001",
         {"export", "--all", "--jobs", "1", "--out-dir", Out("batch").string(), "--operator",
          "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSqlAsOwner(DataSet(c.dataSet) / "qdacc.fdb", kEndlessTrialBalance);
        const pid_t pid = Start(c.words, {{"ZENOMU_PASSWORD", "demo"}});
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (DataSetStatus(DataSet(c.dataSet)) != 2 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(DataSetStatus(DataSet(c.dataSet)), 2) << StartedErr();
        // Inside the engine by now, as StartHeld waits for it.
        std::this_thread::sleep_for(500ms);
        fs::rename(DataSet(c.dataSet), Out("moved-" + c.dataSet));
        ::kill(pid, SIGTERM);

        const CliRun run = Finish(pid, 60s);
        EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.exitCode, 143) << run.err;
        EXPECT_NE(run.err.find((DataSet(c.dataSet) / "qdacc.ini").string()), std::string::npos)
            << run.err;
        if (c.words[1] == "--all") {
            EXPECT_NE(run.out.find("\n0002 "), std::string::npos) << "no table: " << run.out;
        }
        const CliRun next = Run({"list", "--operator", "11"}, {{"ZENOMU_PASSWORD", "demo"}});
        EXPECT_EQ(next.exitCode, 0) << next.err;
    }
}

// One program at a time opens a stand-alone installation's databases.
TEST_F(HeldExport, ASecondRunOnTheInstallationSaysItIsInUse) {
    const pid_t pid = StartHeld();
    ASSERT_NE(pid, 0);
    const CliRun second = ExportAs("0002", "second.xml");
    ::kill(pid, SIGTERM);
    EXPECT_EQ(Finish(pid, 60s).exitCode, 143);
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.err.find("in use by another program"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(SystemDatabase().string()), std::string::npos) << second.err;
}

} // namespace
} // namespace zr::test
