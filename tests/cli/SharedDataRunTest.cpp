#include "CliFixture.h"
#include "data/database/DataInfoFile.h"
#include "data/shared/ShareLock.h"
#include "support/FileBytes.h"
#include "support/MasterInstallation.h"
#include "support/OwnerSql.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kReceiving = "共有データから受信中…";
constexpr const char* kWaiting = "終わるまでお待ち下さい";
constexpr const char* kInUse = "共有データは現在使用されています。";

// The moments of a receive at which a run is interrupted.
enum class Moment {
    Receiving, // it said it receives: nothing is taken yet
    Copying,   // the share says a copy runs (STATUS 7)
    Taken,     // the share names its holder (SHARE_STATUS 2), the data list not yet written
};

struct Interruption {
    const char* name;
    int signal;
    std::string dataSet;
    bool all; // export --all rather than one data set
    Moment moment;
};

void PrintTo(const Interruption& entry, std::ostream* os) {
    *os << entry.name;
}

class SharedDataRun : public CliTest {
protected:
    TDataInfomationRec ShareInfo(const std::string& code, const std::string& child = {}) const {
        return ReadDataInfoFile((child.empty() ? Share(code) : Share(code) / child) / "qdacc.ini");
    }
    fs::path SystemDatabase() const { return DataSet("0001").parent_path() / "qdaccdef.fdb"; }

    // The data list's row of a data set as `list --tabs` prints it for scripts.
    std::string ListRow(const std::string& code) {
        const CliRun list = Run({"list", "--all", "--tabs"});
        const std::size_t at = list.out.find("\t" + code + "\t");
        return at == std::string::npos ? "" : list.out.substr(at, list.out.find('\n', at) - at);
    }

    // Waits until what holds (polled every millisecond), and stops the process there; false
    // when the process ended first or nothing happened in two minutes.
    bool StopWhen(pid_t pid, const std::function<bool()>& what) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (what()) {
                ::kill(pid, SIGSTOP);
                return true;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    bool Reached(const std::string& code, Moment moment) {
        switch (moment) {
        case Moment::Receiving:
            return StartedErr().find(kReceiving) != std::string::npos;
        case Moment::Copying:
            return ShareInfo(code).STATUS == kDataStatusTransfer;
        case Moment::Taken:
            return ShareInfo(code).SHARE_STATUS == kShareStatusTaken;
        }
        return false;
    }

    // The share of a data set (with its children) as nobody holds it.
    void ExpectFree(const std::string& code) {
        std::vector<std::string> parts = {""};
        if (code == "0007") {
            parts = {"", "1", "3"};
        }
        for (const std::string& part : parts) {
            const TDataInfomationRec info = ShareInfo(code, part);
            EXPECT_EQ(info.STATUS, kDataStatusClosed) << code << "/" << part;
            EXPECT_EQ(info.SHARE_STATUS, kShareStatusNotTaken) << code << "/" << part;
        }
        const std::string row = ListRow(code);
        EXPECT_NE(row.find("\tshared\t"), std::string::npos) << row;
    }
};

class InterruptedReceive : public SharedDataRun,
                           public ::testing::WithParamInterface<Interruption> {};

// Wherever a receive is interrupted, the run gives back what it took and ends as stopped: the
// share is free again and the next run takes it as if nothing had happened.
TEST_P(InterruptedReceive, LeavesTheShareFreeForTheNextRun) {
    const Interruption& c = GetParam();
    const std::vector<std::string> words =
        c.all ? std::vector<std::string>{"export",     "--all", "--out-dir", Out("all").string(),
                                         "--operator", "11"}
              : std::vector<std::string>{"export",
                                         "--data",
                                         DataSet(c.dataSet).string(),
                                         "--out",
                                         Out("stopped.xml").string(),
                                         "--operator",
                                         "11"};
    const pid_t pid = Start(words, {{"ZENOMU_PASSWORD", "demo"}});
    ASSERT_TRUE(StopWhen(pid, [&] { return Reached(c.dataSet, c.moment); })) << Finish(pid, 1s).err;
    ::kill(pid, c.signal);
    ::kill(pid, SIGCONT);
    const CliRun run = Finish(pid, 120s);
    EXPECT_EQ(run.exitCode, 128 + c.signal) << run.err;
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
    ExpectFree(c.dataSet);

    const CliRun next = ExportAs(c.dataSet, "next.xml");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    ExpectFree(c.dataSet);
}

INSTANTIATE_TEST_SUITE_P(
    , InterruptedReceive,
    ::testing::Values(
        Interruption{"IntBeforeTaking", SIGINT, "0006", false, Moment::Receiving},
        Interruption{"IntWhileCopying", SIGINT, "0006", false, Moment::Copying},
        Interruption{"TermOnceTaken", SIGTERM, "0006", false, Moment::Taken},
        Interruption{"TermWhileCopyingAMergedSet", SIGTERM, "0007", false, Moment::Copying},
        Interruption{"IntOnceTakenInABatch", SIGINT, "0006", true, Moment::Taken},
        Interruption{"TermWhileCopyingInABatch", SIGTERM, "0007", true, Moment::Copying}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

// A run killed outright once it took the share, before the data list said so, leaves the share
// marked with this installation's operator. The next run of this installation knows its own
// dead run's hold, goes on with the copy here and gives it back; another installation's hold
// taken since still refuses it.
TEST_F(SharedDataRun, AHoldLeftByAKilledRunIsTakenOverOnlyWhenItIsThisInstallations) {
    for (const bool takenSince : {false, true}) {
        SCOPED_TRACE(takenSince ? "taken by another installation since" : "left as it died");
        const pid_t pid = Start({"export", "--data", DataSet("0006").string(), "--out",
                                 Out("killed.xml").string(), "--operator", "11"},
                                {{"ZENOMU_PASSWORD", "demo"}});
        ASSERT_TRUE(StopWhen(pid, [&] { return Reached("0006", Moment::Taken); }))
            << Finish(pid, 1s).err;
        ::kill(pid, SIGKILL);
        Finish(pid, 60s);
        // As it stands when the kill comes before the data list records the receive.
        RunSqlAsOwner(SystemDatabase(), "UPDATE DATALIST SET KYOYULOCK=0 WHERE REC=6");
        if (takenSince) {
            WriteShareStatus(Share("0006") / "qdacc.ini", kShareStatusTaken, 100000012, "担当者");
        }
        const std::string shareInfo = ReadBytes(Share("0006") / "qdacc.ini");

        const CliRun next = ExportAs("0006", "next.xml");
        if (takenSince) {
            EXPECT_EQ(next.exitCode, 2) << next.err;
            EXPECT_NE(next.err.find(kInUse), std::string::npos) << next.err;
            EXPECT_NE(next.err.find("担当者"), std::string::npos) << next.err;
            EXPECT_EQ(ReadBytes(Share("0006") / "qdacc.ini"), shareInfo);
            // Set free for the next round, as that installation's send would.
            WriteShareStatus(Share("0006") / "qdacc.ini", kShareStatusNotTaken, 0, "");
        } else {
            EXPECT_EQ(next.exitCode, 0) << next.err;
            ExpectFree("0006");
            EXPECT_EQ(ReadBytes(Share("0006") / "qdacc.fdb"),
                      ReadBytes(DataSet("0006") / "qdacc.fdb"));
        }
    }
}

// Checking that the share is free and marking it taken happen under one lock: an installation
// that finds the lock held waits, and then sees what the holder made of the share.
TEST_F(SharedDataRun, ARunWaitsForAnotherInstallationsTakeAndThenFindsItTaken) {
    const fs::path share = Share("0006");
    pid_t pid = 0;
    {
        const ShareLock otherInstallation(share.string(), [] {});
        ASSERT_EQ(otherInstallation.Result(), ShareLock::State::Held);
        pid = Start({"export", "--data", DataSet("0006").string(), "--out",
                     Out("late.xml").string(), "--operator", "11"},
                    {{"ZENOMU_PASSWORD", "demo"}});
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (StartedErr().find(kWaiting) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0)
                << "the run ended without waiting: " << StartedErr();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_NE(StartedErr().find(kWaiting), std::string::npos);
        // Nothing changed while it waited.
        EXPECT_EQ(ShareInfo("0006").STATUS, kDataStatusClosed);
        EXPECT_EQ(ShareInfo("0006").SHARE_STATUS, kShareStatusNotTaken);
        WriteShareStatus(share / "qdacc.ini", kShareStatusTaken, 100000012, "担当者");
    }
    const std::string taken = ReadBytes(share / "qdacc.ini");
    const CliRun run = Finish(pid, 120s);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(kInUse), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("担当者"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), taken);
    EXPECT_FALSE(fs::exists(DataSet("0006")));
}

// Two installations of this office start on the shared data set at the same moment: one takes
// it, the other finds it in use; never both.
TEST_F(SharedDataRun, TwoInstallationsStartingAtOnceNeverBothTakeTheShare) {
    const fs::path other = Out("").parent_path().parent_path() / "other";
    const fs::path otherRoot = CopyAppData(AppData() / "tavrel" / "quendazaimu", other);
    const fs::path otherSystem = otherRoot / "data" / "qdaccdef.fdb";
    RelocateDataList(otherSystem, AppData(), other);
    RelocateDataList(otherSystem, otherRoot / "share", Share("0006").parent_path());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const auto words = [&](const fs::path& dataSet, const std::string& out) {
            return std::vector<std::string>{"export", "--data",          dataSet.string(),
                                            "--out",  Out(out).string(), "--operator",
                                            "11"};
        };
        // Each copy says while it is the one received; never both at once.
        std::atomic<bool> watching{true};
        std::atomic<bool> bothHeld{false};
        std::thread watch([&] {
            while (watching) {
                if (ReadDataInfoFile(DataSet("0006") / "qdacc.ini").SHARE_STATUS ==
                        kShareStatusTaken &&
                    ReadDataInfoFile(otherRoot / "data" / "0006" / "qdacc.ini").SHARE_STATUS ==
                        kShareStatusTaken) {
                    bothHeld = true;
                }
                std::this_thread::sleep_for(1ms);
            }
        });
        const pid_t here =
            Start(words(DataSet("0006"), "here.xml"), {{"ZENOMU_PASSWORD", "demo"}}, {}, "here-");
        const pid_t there =
            Start(words(otherRoot / "data" / "0006", "there.xml"),
                  {{"ZENOMU_PASSWORD", "demo"}, {"ZENOMU_APPDATA", other.string()}}, {}, "there-");
        const CliRun a = Finish(here, 120s, "here-");
        const CliRun b = Finish(there, 120s, "there-");
        watching = false;
        watch.join();
        EXPECT_FALSE(bothHeld) << "both installations held the data set at once";
        // Whichever came second may also find the share given back already and take it then.
        const int taken = (a.exitCode == 0 ? 1 : 0) + (b.exitCode == 0 ? 1 : 0);
        EXPECT_GE(taken, 1) << a.err << b.err;
        for (const CliRun* run : {&a, &b}) {
            if (run->exitCode != 0) {
                EXPECT_EQ(run->exitCode, 2) << run->err;
                EXPECT_NE(run->err.find(kInUse), std::string::npos) << run->err;
            }
        }
        ExpectFree("0006");
        // What went back is a whole data set that one of them wrote.
        const std::string back = ReadBytes(Share("0006") / "qdacc.fdb");
        EXPECT_TRUE(back == ReadBytes(DataSet("0006") / "qdacc.fdb") ||
                    back == ReadBytes(otherRoot / "data" / "0006" / "qdacc.fdb"));
    }
}

// A share this computer may not write (here: made immutable) cannot be locked or marked: the
// run says so, and leaves no empty local folder behind.
// A local working folder with an old copy in it (a run that ended before it gave the data set
// back, a copy made by hand): the receive puts the share's copy in its place before anything is
// read, and what is exported is the received copy.
TEST_F(SharedDataRun, AStaleLocalCopyIsReplacedBeforeItIsRead) {
    fs::create_directories(DataSet("0006"));
    for (const char* file : {"qdacc.fdb", "qdacc.ini"}) {
        fs::copy_file(Share("0006") / file, DataSet("0006") / file);
    }
    RunSqlAsOwner(DataSet("0006") / "qdacc.fdb", "UPDATE ACCDEF1 SET SHOUGOU='STALE COPY'");
    const CliRun run = ExportAs("0006", "received.xml");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string written = ReadBytes(Out("received.xml"));
    EXPECT_EQ(written.find("STALE COPY"), std::string::npos);
    ExpectFree("0006");
}

TEST_F(SharedDataRun, AShareThatCannotBeWrittenIsSaidSoAndLeavesNothingHere) {
    const fs::path share = Share("0006");
    if (::geteuid() != 0 ||
        std::system(("chattr +i '" + share.string() + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "needs root and chattr to make a folder that root cannot write";
    }
    struct Writable {
        fs::path folder;
        ~Writable() { std::system(("chattr -i '" + folder.string() + "'").c_str()); }
    } writable{share};
    const CliRun run = ExportAs("0006", "ro.xml");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("共有データをロックできないため"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("共有サーバーが起動していない"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(DataSet("0006")));
    EXPECT_EQ(ShareInfo("0006").SHARE_STATUS, kShareStatusNotTaken);
}

// Which folder is the installation's data folder does not depend on the folders above it: an
// installation below a folder named like its own data folder or the share, or with blanks and
// full-width characters in its path, receives its merged data set and sends it back.
TEST_F(SharedDataRun, AnInstallationAnywhereReceivesItsSharedDataSets) {
    for (const std::string place : {"data", "share", "DATA", "顧問先 データ　２"}) {
        SCOPED_TRACE(place);
        const fs::path appData = Out(place) / "inst";
        const CliRun made =
            Run({"sample", "create", "--appdata", appData.string(), "--journal-lines", "200"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const fs::path home = appData / "tavrel/quendazaimu";
        const CliRun run = Run({"export", "--data", (home / "data/0007").string(), "--out",
                                Out(place + ".xml").string(), "--operator", "11"},
                               {{"ZENOMU_APPDATA", appData.string()}, {"ZENOMU_PASSWORD", "demo"}});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadDataInfoFile(home / "share/0007/qdacc.ini").SHARE_STATUS,
                  kShareStatusNotTaken);
    }
}

} // namespace
} // namespace zr::test
