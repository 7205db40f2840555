// Loading the closing statement of the demo corporation 0001 with a journal of 1,000,000 lines
// through the database module, against the trial-balance procedure's own time.
//
// The installation is made once in $ZR_BENCH_DATA (default: <temp>/zr-bench-1m) and kept there.
//
// BM_ProcedureRuns times, in turn:
//   BareProcedure      the procedure's SELECT, every row fetched, no column read
//   AdapterRows        the same through the database source: every column converted
//   LoadAndCalc        LoadStatementLines + CalcStatementLines as the export runs them
// BM_RowShape reads rows of the procedure's shape from the account table bare and through the
// database source: the difference is the column conversion.
// BM_LibraryFromMemory times LoadAndCalc on the rows and names the database gave, kept in
// memory: the program's own filling, sorting and computing.
// At the end the program's own part is set against the procedure's time, each taken from its
// fastest run.

#include "MemoryCursor.h"
#include "acclib/StatementLines.h"
#include "acclib/TdmStatements.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "data/install/DbCredentials.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "sample/SystemDatabase.h"
#include "support/MasterInstallation.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr int kJournalLines = 1000000;
constexpr int kTaxMode = 1;
constexpr int kLastPeriod = 16;
constexpr const char* kDataSet = "0001";

fs::path BenchFolder() {
    const char* dir = std::getenv("ZR_BENCH_DATA");
    return dir != nullptr ? fs::path(dir) : fs::temp_directory_path() / "zr-bench-1m";
}

// The data root of the installation, made when the folder holds none of this size.
fs::path Installation() {
    const fs::path folder = BenchFolder();
    const std::string marker = "ready-" + std::to_string(kJournalLines);
    if (!fs::exists(folder / marker)) {
        std::fprintf(stderr, "Making the demo installation with %d journal lines in %s ...\n",
                     kJournalLines, folder.c_str());
    }
    return test::GeneratedInstallation(folder, marker, kJournalLines);
}

// The demo data set opened as the wizard opens it.
struct OpenDataSet {
    AppContext context;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TdmStatements> statements;

    OpenDataSet() {
        const fs::path root = Installation();
        TSystemDef& def = context.SystemDef;
        def.GroupId = sample::kSampleGroupId;
        def.InstallDir = def.DataRoot = root.string();
        def.LogDir = (root / "log").string();
        def.TempDir = def.WorkDir = (root / "temp").string();
        def.SysDir = (root / "data").string();
        def.DbUser = kDefaultDbUser;
        def.DbPassword = kDefaultDbPassword;
        def.ComputerName = "acclib-bench";
        dm = std::make_unique<TDM>(context);
        statements = std::make_unique<TdmStatements>(*dm);
        const sample::SampleOperator& op = sample::SampleOperators().front();
        Require(dm->fnAccDefConnected(), "connecting the system database");
        Require(LogOn(op), "logging on");
        Require(dm->fnGetSysDef(), "reading the operator's settings");
        Require(dm->fnAccDatConnected("", (root / "data" / kDataSet).string(), false),
                "connecting the data set");
        Require(dm->fnGetAccInfo(), "reading the data set's settings");
        statements->Open();
    }
    ~OpenDataSet() { dm->DeleteLogonInfo(); }

    // A run that ended before logging off left the operator registered: that registration is
    // removed and the logon tried again.
    bool LogOn(const sample::SampleOperator& op) {
        if (dm->LogonUserTest(op.code, op.password).NUM != kLoggedOnAlready) {
            return context.SystemDef.OpCode != 0;
        }
        context.SystemDef.OpCode = context.SystemDef.GroupId * 10000 + op.code;
        dm->DeleteLogonInfo();
        return dm->LogonUserTest(op.code, op.password).NUM == 1;
    }
    static constexpr int kLoggedOnAlready = -3;

    static void Require(bool done, const char* step) {
        if (!done) {
            throw std::runtime_error(std::string("demo data set ") + kDataSet + ": " + step +
                                     " failed");
        }
    }
};

// Closed by main before the process ends: the client library must not be left to tear down
// connections after its own statics are gone.
std::unique_ptr<OpenDataSet> openDataSet;

OpenDataSet& DataSet() {
    if (!openDataSet) {
        openDataSet = std::make_unique<OpenDataSet>();
    }
    return *openDataSet;
}

std::string CallKey(const SqlCall& call) {
    std::string key = call.Sql;
    for (const SqlCall::Param& param : call.Params) {
        key += "|" + param.Name + "=";
        key += std::holds_alternative<std::int32_t>(param.Value)
                   ? std::to_string(std::get<std::int32_t>(param.Value))
                   : std::get<std::string>(param.Value);
    }
    return key;
}

// Records what the database answers on the first load and answers the same from memory after.
class ReplaySource : public StatementSource {
public:
    explicit ReplaySource(StatementSource& database) : database_(&database) {}

    // From now on nothing goes to the database.
    void Replay() { database_ = nullptr; }
    const SqlCall& ProcedureCall() const { return procedureCall_; }

    void StartSnapshot() override {
        Forward([](StatementSource& s) { s.StartSnapshot(); });
    }
    void CommitSnapshot() override {
        Forward([](StatementSource& s) { s.CommitSnapshot(); });
    }
    void RollbackSnapshot() override {
        Forward([](StatementSource& s) { s.RollbackSnapshot(); });
    }
    bool StartDataTransaction() override {
        return database_ != nullptr && database_->StartDataTransaction();
    }
    void CommitDataTransaction() override {
        Forward([](StatementSource& s) { s.CommitDataTransaction(); });
    }
    void RollbackDataTransaction() override {
        Forward([](StatementSource& s) { s.RollbackDataTransaction(); });
    }
    std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall& call) override {
        return Remember(totalRows_, call, [&] { return database_->ReadTotalNameRows(call); });
    }
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall& call) override {
        if (database_ != nullptr) {
            procedureCall_ = call;
            rows_.clear();
            const auto cursor = database_->OpenTrialBalance(call);
            for (TrialBalanceRow row; cursor->Next(row);) {
                rows_.push_back(row);
            }
        }
        return std::make_unique<bench::MemoryCursor>(rows_);
    }
    std::optional<TotalNameText> ReadTotalNameText(const SqlCall& call) override {
        return Remember(names_, call, [&] { return database_->ReadTotalNameText(call); });
    }
    std::optional<std::int32_t> ReadInteger(const SqlCall& call) override {
        return Remember(integers_, call, [&] { return database_->ReadInteger(call); });
    }
    std::vector<std::string> ReadStrings(const SqlCall& call) override {
        return Remember(strings_, call, [&] { return database_->ReadStrings(call); });
    }
    void Execute(const SqlCall& call) override {
        Forward([&](StatementSource& s) { s.Execute(call); });
    }
    std::string GetReportText(const std::string& group, const std::string& code,
                              const std::string& type, const std::string& defaultText) override {
        return Remember(texts_, SqlCall{group + "|" + code, {}},
                        [&] { return database_->GetReportText(group, code, type, defaultText); });
    }
    bool ShowDataError(const std::exception&, const std::string&) override { return false; }
    void ReportDbError(const std::exception&, const std::string&) override {}

private:
    template <typename F> void Forward(F f) {
        if (database_ != nullptr) {
            f(*database_);
        }
    }
    template <typename T, typename F>
    T Remember(std::map<std::string, T>& store, const SqlCall& call, F read) {
        const std::string key = CallKey(call);
        if (database_ != nullptr) {
            store[key] = read();
        }
        return store.at(key);
    }

    StatementSource* database_;
    SqlCall procedureCall_;
    std::vector<TrialBalanceRow> rows_;
    std::map<std::string, std::vector<TotalNameRow>> totalRows_;
    std::map<std::string, std::optional<TotalNameText>> names_;
    std::map<std::string, std::optional<std::int32_t>> integers_;
    std::map<std::string, std::vector<std::string>> strings_;
    std::map<std::string, std::string> texts_;
};

struct Lines {
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> order;
    explicit Lines(const StatementLayout& layout)
        : lines(static_cast<std::size_t>(layout.GetSlotCount())),
          order(static_cast<std::size_t>(layout.GetSlotCount())) {}
};

void LoadAndCalc(const StatementContext& context, Lines& lines) {
    LoadStatementLines(context, lines.lines, lines.order, 1, kTaxMode, 0, 0);
    CalcStatementLines(context, lines.lines, 0, 7, 1, kLastPeriod, 0);
}

// The first load through a recording source gives the procedure's call and everything the
// database answers.
ReplaySource& Replay() {
    static ReplaySource replay = [] {
        OpenDataSet& data = DataSet();
        ReplaySource source(data.statements->Source());
        Lines lines(data.statements->Layout());
        LoadAndCalc({data.statements->Layout(), data.statements->Facts(), source}, lines);
        return source;
    }();
    return replay;
}

// The fastest run of each kind, for the summary: the machine's other work only ever adds to a
// run, so the minimum is the figure least disturbed by it.
std::map<std::string, double> fastestRun;

template <typename F> void Time(const char* name, F run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto [entry, added] = fastestRun.emplace(name, seconds);
    entry->second = std::min(entry->second, seconds);
}

int BareProcedure(TDM& dm, const SqlCall& call) {
    fb::Transaction& snapshot = dm.IBTransactionDATSS;
    snapshot.Start();
    fb::Query query(snapshot);
    query.Prepare(call.Sql);
    for (const SqlCall::Param& param : call.Params) {
        if (const auto* number = std::get_if<std::int32_t>(&param.Value)) {
            query.SetInt(param.Name, *number);
        } else {
            query.SetString(param.Name, std::get<std::string>(param.Value));
        }
    }
    query.Open();
    int rows = 0;
    while (query.Next()) {
        ++rows;
    }
    query.Close();
    snapshot.Commit();
    return rows;
}

void AdapterRows(StatementSource& source, const SqlCall& call) {
    source.StartSnapshot();
    {
        const auto cursor = source.OpenTrialBalance(call);
        TrialBalanceRow row;
        while (cursor->Next(row)) {
            benchmark::DoNotOptimize(row.KAR[15]);
        }
    }
    source.CommitSnapshot();
}

// The three runs that include the procedure, in turn and in a rotating order, so that a drift
// of the database's speed during the benchmark falls on all three alike.
void BM_ProcedureRuns(benchmark::State& state) {
    OpenDataSet& data = DataSet();
    const SqlCall call = Replay().ProcedureCall();
    Lines lines(data.statements->Layout());
    int round = 0;
    for (auto _ : state) {
        for (int step = 0; step < 3; ++step) {
            switch ((round + step) % 3) {
            case 0:
                Time("BareProcedure",
                     [&] { state.counters["rows"] = BareProcedure(*data.dm, call); });
                break;
            case 1:
                Time("AdapterRows", [&] { AdapterRows(data.statements->Source(), call); });
                break;
            default:
                Time("LoadAndCalc", [&] { LoadAndCalc(data.statements->Context(), lines); });
            }
        }
        ++round;
    }
    benchmark::DoNotOptimize(lines.lines[45].ZANDAKA);
}

// The procedure's columns filled from the account table: the same rows and column types at
// next to no cost on the database side, so that reading them bare and through the database
// source differ by the column conversion alone.
std::string RowShapeSql() {
    std::string sql = "SELECT GROUPM1, GROUPM2, GROUPM3, GROUPR1, GROUPR2, USERCODE, KCODE, "
                      "KNAME, BSPL, TAISHAKU, MSTREC, SUBREC, 0 AS HOJCNT, KNAME AS HCODE, "
                      "KNAME AS HNAME, KAISIZAN, KAISIZAN AS KISHU1, KAISIZAN AS KISHU0";
    const std::pair<const char*, std::pair<int, int>> series[] = {
        {"KAR", {1, 16}}, {"KAS", {1, 16}}, {"ZANM", {0, 15}}, {"ZANP", {1, 14}}};
    for (const auto& [name, range] : series) {
        for (int i = range.first; i <= range.second; ++i) {
            char column[16];
            std::snprintf(column, sizeof column, "%s%2.2d", name, i);
            sql += std::string(", KAISIZAN AS ") + column;
        }
    }
    return sql + " FROM KAMOKUMST WHERE USE = 1";
}

void BM_RowShape(benchmark::State& state) {
    OpenDataSet& data = DataSet();
    const SqlCall call{RowShapeSql(), {}};
    for (auto _ : state) {
        Time("RowShapeBare", [&] { BareProcedure(*data.dm, call); });
        Time("RowShapeAdapter", [&] { AdapterRows(data.statements->Source(), call); });
    }
}

void BM_LibraryFromMemory(benchmark::State& state) {
    OpenDataSet& data = DataSet();
    ReplaySource& source = Replay();
    source.Replay();
    Lines lines(data.statements->Layout());
    const StatementContext context{data.statements->Layout(), data.statements->Facts(), source};
    for (auto _ : state) {
        Time("LibraryFromMemory", [&] { LoadAndCalc(context, lines); });
    }
    benchmark::DoNotOptimize(lines.lines[45].ZANDAKA);
}

BENCHMARK(BM_ProcedureRuns)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowShape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryFromMemory)->Unit(benchmark::kMicrosecond);

void PrintSummary() {
    const auto at = [](const char* name) {
        const auto found = fastestRun.find(name);
        return found == fastestRun.end() ? 0.0 : found->second;
    };
    const double procedure = at("BareProcedure");
    if (procedure <= 0) {
        return;
    }
    const double conversion = std::max(0.0, at("RowShapeAdapter") - at("RowShapeBare"));
    const double own = conversion + at("LibraryFromMemory");
    std::printf("\nFastest run of each kind\n");
    std::printf("Procedure (bare SELECT, all rows)      %10.1f ms\n", procedure * 1e3);
    std::printf("Through the database source            %10.1f ms\n", at("AdapterRows") * 1e3);
    std::printf("Column conversion (row shape, measured) %9.3f ms\n", conversion * 1e3);
    std::printf("Filling, sorting, computing (memory)   %10.3f ms\n",
                at("LibraryFromMemory") * 1e3);
    std::printf("Program's own part / procedure         %10.2f %%  (target below 5 %%)\n",
                100.0 * own / procedure);
    if (at("LoadAndCalc") > 0) {
        std::printf(
            "Full load and calc / procedure - 1     %10.2f %%  (includes the name queries)\n",
            100.0 * (at("LoadAndCalc") / procedure - 1.0));
    }
}

} // namespace
} // namespace zr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zr::PrintSummary();
    zr::openDataSet.reset();
    return 0;
}
