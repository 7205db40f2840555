// Batches of several workstations on one office server: a data set one run holds (the data
// list's DATALOCK) is never exported by another at the same time, and what a run that is gone
// held is freed by the next run that wants it.

#include "CliFixture.h"
#include "fb/Connection.h"
#include "fb/DatabaseName.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/IniFile.h"
#include "support/OwnerSql.h"
#include "support/ServerListening.h"

#include <algorithm>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/wait.h>
#include <thread>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kAllWritten = 0;
constexpr int kSomeNotWritten = 1;
constexpr int kGroupId = 10000;
constexpr auto kBatchTimeout = std::chrono::seconds(240);
constexpr int kHeldDataWaitDefault = 300;
const std::vector<std::string> kOffered = {"0001", "0002", "0003", "0006", "0007"};

// The copy's system database through the loopback server, as another workstation's program
// sees and writes it.
class OfficeServer {
public:
    explicit OfficeServer(const fs::path& dataFolder) {
        connection_.Attach(
            fb::MakeDatabaseName(1, "localhost", dataFolder.string(), "qdaccdef.fdb"), "QUENDA",
            "lomvat");
    }

    void Execute(const std::string& sql) {
        fb::Transaction transaction(connection_);
        transaction.Start();
        fb::Query q(transaction);
        q.Prepare(sql);
        q.Execute();
        transaction.Commit();
    }
    void SetDataLock(const std::string& code, int holder) {
        Execute("UPDATE DATALIST SET DATALOCK=" + std::to_string(holder) + " WHERE DATACODE='" +
                code + "'");
    }
    // A logon registration of operator code by a program announcing appVersion.
    void RegisterLogon(int code, int appVersion) {
        Execute("INSERT INTO LOGONUSERLIST(OPCODE,GROUPID,LOGINCODE,PCNAME,APPVERSION) VALUES(" +
                std::to_string(kGroupId * 10000 + code) + "," + std::to_string(kGroupId) + "," +
                std::to_string(code) + ",'elsewhere'," + std::to_string(appVersion) + ")");
    }
    // Keeps the registration of operator code locked, as the run that made it does while it
    // lives, until the transaction ends.
    void KeepLogon(fb::Transaction& run, int code) {
        run.Start();
        fb::Query q(run);
        q.Prepare("SELECT OPCODE FROM LOGONUSERLIST WHERE OPCODE=" +
                  std::to_string(kGroupId * 10000 + code) + " WITH LOCK");
        q.Open();
        ASSERT_TRUE(q.Next());
        q.Close();
    }

    std::map<std::string, int> DataLocks() {
        return Numbers("SELECT DATACODE AS K, DATALOCK AS V FROM DATALIST");
    }
    std::map<std::string, int> Logons() {
        return Numbers("SELECT CAST(LOGINCODE AS VARCHAR(10)) AS K, APPVERSION AS V "
                       "FROM LOGONUSERLIST");
    }

    fb::Connection& Connection() { return connection_; }

private:
    std::map<std::string, int> Numbers(const std::string& sql) {
        fb::Transaction transaction(connection_);
        transaction.Start();
        fb::Query q(transaction);
        q.Prepare(sql);
        q.Open();
        std::map<std::string, int> values;
        while (q.Next()) {
            values[q.FieldByName("K").AsString()] = q.FieldByName("V").AsInt();
        }
        q.Close();
        transaction.Commit();
        return values;
    }

    fb::Connection connection_;
};

class HeldDataSetTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        ZR_REQUIRE_SERVER();
        // The data sets kept on the shared server are where a run of this computer received
        // them: the server opens them there.
        for (const std::string code : {"0006", "0007"}) {
            fs::copy(Share(code), DataSet(code), fs::copy_options::recursive);
        }
        server_.emplace(AppData() / "tavrel/quendazaimu/data");
        // A second operator with every data set, for a second workstation.
        server_->Execute("INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(" +
                         std::to_string(kGroupId) + ",13,'第二担当者',9)");
        server_->Execute("EXECUTE PROCEDURE OPERATOR_SET_PASSWORD(" + std::to_string(kGroupId) +
                         ",13,'demo')");
    }
    void TearDown() override {
        server_.reset();
        CliTest::TearDown();
    }

    static std::vector<std::string> BatchWords(const std::string& op, const std::string& out,
                                               const std::string& jobs) {
        return {"export",   "--all",     "--out-dir", out,  "--operator", op,
                "--server", "localhost", "--jobs",    jobs, "--json"};
    }
    CliRun Batch(const std::string& op, const std::string& out, const std::string& jobs = "1") {
        return Run(BatchWords(op, Out(out).string(), jobs), {{"ZENOMU_PASSWORD", "demo"}});
    }
    pid_t StartBatch(const std::string& op, const std::string& out, const std::string& jobs) {
        return Start(BatchWords(op, Out(out).string(), jobs), {{"ZENOMU_PASSWORD", "demo"}}, {},
                     out + "-");
    }
    void WaitForHeldData(int seconds) {
        IniFile settings(AppData() / "tavrel/quendazaimu/ini/qdzaimu.ini");
        settings.WriteInteger("SERVER", "DATALOCKWAIT", seconds);
        settings.UpdateFile();
    }

    static std::map<std::string, json> Rows(const CliRun& run) {
        std::map<std::string, json> rows;
        for (const json& row : json::parse(run.out)) {
            rows[row.at("dataSet").get<std::string>()] = row;
        }
        return rows;
    }

    // Every offered data set of run written, with the bytes of the same file in folder.
    void ExpectWrittenAs(const CliRun& run, const std::string& folder) {
        const auto rows = Rows(run);
        for (const std::string& code : kOffered) {
            SCOPED_TRACE(code);
            const json& row = rows.at(code);
            ASSERT_EQ(row.at("result"), "written") << run.err;
            const fs::path file = row.at("file").get<std::string>();
            EXPECT_TRUE(ReadBytes(file) == ReadBytes(Out(folder) / file.filename()));
        }
    }

    void ExpectNothingHeld() {
        for (const auto& [code, holder] : server_->DataLocks()) {
            EXPECT_EQ(holder, 0) << code;
        }
    }

    std::optional<OfficeServer> server_;
};

// The data set a run holds is in use for another run for as long as the holder's run lives
// (its registration stays locked); a hold whose run is gone, or one of this operator's that
// this run does not hold, is freed and the data set written; a hold of a program that is not
// this one, or of an operator not logged on, is never judged and stays.
TEST_F(HeldDataSetTest, AHoldIsFreedOnlyWhenNoLiveRunKeepsIt) {
    struct Case {
        std::string code;
        int holder;
        int appVersion; // of the holder's registration; 0: none
        bool alive;     // the registration stays locked
        bool written;
    };
    const std::vector<Case> cases = {
        {"0001", 14, 2, true, false},  // a live run of this program elsewhere
        {"0002", 15, 2, false, true},  // a run of this program that was killed
        {"0003", 11, 0, false, true},  // this operator's own killed run, taken over
        {"0006", 16, 7, false, false}, // another program of the installation
        {"0007", 17, 0, false, false}, // an operator not logged on anywhere
    };
    fb::Transaction liveRun(server_->Connection());
    for (const Case& c : cases) {
        server_->SetDataLock(c.code, c.holder);
        if (c.appVersion != 0) {
            server_->RegisterLogon(c.holder, c.appVersion);
        }
        if (c.alive) {
            server_->KeepLogon(liveRun, c.holder);
        }
    }
    WaitForHeldData(0);

    const CliRun run = Batch("11", "batch");
    ASSERT_EQ(run.exitCode, kSomeNotWritten) << run.out << run.err;
    const auto rows = Rows(run);
    const auto locks = server_->DataLocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const json& row = rows.at(c.code);
        if (c.written) {
            EXPECT_EQ(row.at("result"), "written");
            EXPECT_EQ(locks.at(c.code), 0);
        } else {
            EXPECT_EQ(row.at("result"), "in use elsewhere");
            EXPECT_NE(
                row.at("reason").get<std::string>().find("operator " + std::to_string(c.holder)),
                std::string::npos);
            EXPECT_EQ(locks.at(c.code), c.holder);
            EXPECT_TRUE(row.at("file").is_null());
            EXPECT_FALSE(fs::exists(
                Out("batch") / (c.code + "_" + row.at("company").get<std::string>() + ".xml")));
        }
    }
    // The holds it freed were not its own to remove further: registrations stay as they were.
    EXPECT_EQ(server_->Logons(), (std::map<std::string, int>{{"14", 2}, {"15", 2}, {"16", 7}}));

    // Once the live run has ended, its data set is free for the next batch.
    liveRun.Rollback();
    server_->SetDataLock("0001", 0);
    const CliRun again = Batch("11", "again");
    EXPECT_EQ(Rows(again).at("0001").at("result"), "written") << again.err;
}

// A single export or comparison through the server holds its data set as a batch does: one
// that a live run holds is refused once the wait is over, or taken when the holder lets go
// within it, and nothing stays held afterwards.
TEST_F(HeldDataSetTest, ASingleRunWaitsForAHeldDataSetAndHoldsItsOwn) {
    fb::Transaction liveRun(server_->Connection());
    server_->SetDataLock("0001", 14);
    server_->RegisterLogon(14, 2);
    server_->KeepLogon(liveRun, 14);
    WaitForHeldData(0);
    const auto words = [&](const std::string& command, const std::string& out) {
        std::vector<std::string> args = {command,      "--data", DataSet("0001").string(),
                                         "--operator", "11",     "--server",
                                         "localhost"};
        if (!out.empty()) {
            args.insert(args.end(), {"--out", Out(out).string()});
        }
        return args;
    };
    const std::map<std::string, std::string> password = {{"ZENOMU_PASSWORD", "demo"}};
    for (const auto& [command, out] : {std::pair{"export", "held.xml"}, std::pair{"compare", ""}}) {
        SCOPED_TRACE(command);
        const CliRun refused = Run(words(command, out), password);
        EXPECT_NE(refused.exitCode, 0) << refused.out;
        EXPECT_NE(refused.err.find("held by operator 14 in another run or program"),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_FALSE(fs::exists(Out("held.xml")));
    EXPECT_EQ(server_->DataLocks().at("0001"), 14);

    WaitForHeldData(kHeldDataWaitDefault);
    const pid_t waiting = Start(words("export", "waited.xml"), password, {}, "waiting-");
    const auto deadline = std::chrono::steady_clock::now() + kBatchTimeout;
    while (StartedErr("waiting-").find("waiting up to") == std::string::npos) {
        ASSERT_EQ(::waitpid(waiting, nullptr, WNOHANG), 0) << StartedErr("waiting-");
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    liveRun.Rollback();
    server_->SetDataLock("0001", 0);
    const CliRun written = Finish(waiting, kBatchTimeout, "waiting-");
    EXPECT_EQ(written.exitCode, kAllWritten) << written.err;
    EXPECT_TRUE(fs::exists(Out("waited.xml")));
    ExpectNothingHeld();
}

// A run killed outright leaves its logon registration; the operator's next run on this
// computer takes it over, however it spells the server.
TEST_F(HeldDataSetTest, AKilledRunIsTakenOverWhicheverWayTheServerIsSpelled) {
    RunSqlAsOwner(DataSet("0001") / "qdacc.fdb",
                  "CREATE OR ALTER PROCEDURE SP_SISANHYO_WORK (TAX INTEGER, SCODE VARCHAR(10), "
                  "GCODE VARCHAR(10), JIGYOU INTEGER) AS DECLARE VARIABLE I BIGINT = 0; "
                  "BEGIN WHILE (I < 1000000000000) DO I = I + 1; END");
    const std::map<std::string, std::string> password = {{"ZENOMU_PASSWORD", "demo"}};
    const pid_t killed =
        Start({"export", "--data", DataSet("0001").string(), "--out", Out("killed.xml").string(),
               "--operator", "11", "--server", "localhost/3050"},
              password);
    const auto deadline = std::chrono::steady_clock::now() + kBatchTimeout;
    while (server_->DataLocks().at("0001") == 0) {
        ASSERT_EQ(::waitpid(killed, nullptr, WNOHANG), 0) << StartedErr();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(killed, SIGKILL);
    ASSERT_EQ(Finish(killed, std::chrono::seconds(60)).signal, SIGKILL);
    ASSERT_EQ(server_->Logons().count("11"), 1u);

    const CliRun next =
        Run({"export", "--data", DataSet("0002").string(), "--out", Out("next.xml").string(),
             "--operator", "11", "--server", "127.0.0.1/3050"},
            password);
    EXPECT_EQ(next.exitCode, kAllWritten) << next.err;
    EXPECT_EQ(server_->Logons().count("11"), 0u);
}

// Two workstations run the batch at once: each writes every data set once, the same bytes as a
// batch alone, and nothing stays held.
TEST_F(HeldDataSetTest, TwoBatchesAtOnceWriteEveryDataSetOnceEach) {
    const CliRun alone = Batch("11", "alone");
    ASSERT_EQ(alone.exitCode, kAllWritten) << alone.err;

    const pid_t first = StartBatch("11", "first", "2");
    const pid_t second = StartBatch("13", "second", "1");
    const CliRun firstRun = Finish(first, kBatchTimeout, "first-");
    const CliRun secondRun = Finish(second, kBatchTimeout, "second-");
    for (const CliRun* run : {&firstRun, &secondRun}) {
        ASSERT_EQ(run->exitCode, kAllWritten) << run->out << run->err;
        ExpectWrittenAs(*run, "alone");
        // Each data set started once in each run.
        for (const std::string& code : kOffered) {
            const std::string started = "] " + code + " ";
            const auto at = run->err.find(started);
            ASSERT_NE(at, std::string::npos) << run->err;
            EXPECT_EQ(run->err.find(started, at + 1), std::string::npos) << run->err;
        }
    }
    ExpectNothingHeld();
    EXPECT_TRUE(server_->Logons().empty());
}

// The data set a batch has under way, by its progress: the last one started and not ended.
std::string UnderWay(const std::string& progress) {
    std::string code;
    for (const std::string& code0 : kOffered) {
        const auto started = progress.find("] " + code0 + " ");
        if (started != std::string::npos &&
            progress.find("] " + code0 + ": ", started) == std::string::npos) {
            code = code0;
        }
    }
    return code;
}

// A batch holds the data set it has under way for as long as it lives: another batch meanwhile
// reports it in use and writes the others. Killed outright, it holds nothing the next batch
// cannot have, and its operator's next run logs on and finds nothing held.
TEST_F(HeldDataSetTest, ABatchHoldsItsDataSetWhileItLivesAndNothingOnceKilled) {
    const CliRun alone = Batch("11", "alone");
    ASSERT_EQ(alone.exitCode, kAllWritten) << alone.err;

    // Frozen at a point where it holds a data set: after the line that starts one (which
    // comes after the take) and before the line that ends it.
    const pid_t frozen = StartBatch("13", "frozen", "1");
    std::string held;
    for (std::size_t seen = 0; held.empty();) {
        const std::string progress = StartedErr("frozen-");
        const std::size_t started = std::count(progress.begin(), progress.end(), '\n');
        if (started == seen) {
            ASSERT_EQ(::waitpid(frozen, nullptr, WNOHANG), 0) << progress;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        seen = started;
        ::kill(frozen, SIGSTOP);
        held = UnderWay(StartedErr("frozen-"));
        if (held.empty()) {
            ::kill(frozen, SIGCONT);
        }
    }
    WaitForHeldData(0);
    const CliRun meanwhile = Batch("11", "meanwhile");
    EXPECT_EQ(meanwhile.exitCode, kSomeNotWritten) << meanwhile.out << meanwhile.err;
    for (const auto& [code, row] : Rows(meanwhile)) {
        if (code == held) {
            EXPECT_EQ(row.at("result"), "in use elsewhere") << code;
            EXPECT_EQ(row.at("reason"), "held by operator 13 in another run or program");
        } else if (std::count(kOffered.begin(), kOffered.end(), code) != 0) {
            EXPECT_EQ(row.at("result"), "written") << code << meanwhile.err;
        }
    }

    ::kill(frozen, SIGKILL);
    EXPECT_EQ(Finish(frozen, kBatchTimeout, "frozen-").signal, SIGKILL);
    // The killed run's hold and registration are left behind; the next batch frees the hold
    // once the server has let the killed run's connection go (it waits for that).
    EXPECT_EQ(server_->DataLocks().at(held), 13);
    WaitForHeldData(kHeldDataWaitDefault);
    const CliRun next = Batch("11", "next");
    ASSERT_EQ(next.exitCode, kAllWritten) << next.out << next.err;
    ExpectWrittenAs(next, "alone");

    // The killed run's registration is left; its operator's next run takes it over.
    EXPECT_EQ(server_->Logons(), (std::map<std::string, int>{{"13", 2}}));
    const CliRun later = Batch("13", "later");
    ASSERT_EQ(later.exitCode, kAllWritten) << later.out << later.err;
    ExpectWrittenAs(later, "alone");
    ExpectNothingHeld();
    EXPECT_TRUE(server_->Logons().empty());
}

} // namespace
} // namespace zr::test
