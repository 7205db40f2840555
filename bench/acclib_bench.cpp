// Statement lines of a full ordinary layout (500 slots, every period of every account posted):
// computing a period range, and loading the rows when the database hands them over at once.

#include "MemoryCursor.h"
#include "acclib/StatementLines.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace zr {
namespace {

// Slot count of the layout. It also sizes the line and order vectors and is the per-iteration item
// count of both benchmarks.
constexpr int kSlots = 500;

// Total groups and account codes spread over the whole statement, as a large data set has them.
const char* const kTotalGroups[][2] = {
    {"1180", "2"},  {"1280", "3"},  {"1380", "4"},  {"1390", "5"},  {"1580", "6"},  {"1680", "7"},
    {"1780", "8"},  {"1790", "9"},  {"1880", "10"}, {"1900", "11"}, {"2180", "12"}, {"2280", "13"},
    {"2380", "14"}, {"2800", "15"}, {"3280", "19"}, {"3380", "22"}, {"3480", "23"}, {"3580", "24"},
    {"3680", "25"}, {"3800", "26"}, {"3900", "27"}, {"4800", "28"}, {"5250", "29"}, {"5400", "30"},
    {"5580", "31"}, {"5680", "32"}, {"5780", "33"}, {"5880", "35"}, {"5900", "36"}, {"6180", "37"},
    {"6200", "38"}, {"7180", "39"}, {"7280", "40"}, {"7300", "41"}, {"8180", "42"}, {"8280", "43"},
    {"8290", "44"}, {"8400", "45"},
};
// Thirty statement codes given to the generated accounts in turn. Codes below "4000" make
// balance-sheet accounts in the constructor.
const char* const kAccountCodes[] = {"1100", "1130", "1200", "1300", "1400", "1410", "1600", "1700",
                                     "1800", "2100", "2200", "2300", "2400", "3100", "3220", "3290",
                                     "3320", "3340", "4100", "5300", "5500", "5600", "5700", "6100",
                                     "6110", "7100", "7200", "8100", "8200", "8300"};

// Rows and names from memory, so that only the library's own work is measured.
class MemorySource : public StatementSource {
public:
    MemorySource() {
        for (const auto& group : kTotalGroups) {
            TotalNameRow row;
            row.KGROUP = group[0];
            row.ARRAYNUM = std::stoi(group[1]);
            row.PLUSNAME = std::string("計") + group[0];
            rows_.push_back(row);
        }
        const int accounts = kSlots - StatementLayout::kOrdinaryFirstLine;
        for (int i = 0; i < accounts; ++i) {
            // Codes cycle through kAccountCodes, so accounts 0 and 30 share statement and group
            // codes and are added into the same totals.
            const std::string code = kAccountCodes[i % std::size(kAccountCodes)];
            TrialBalanceRow row;
            row.GROUPM1 = row.GROUPM2 = code;
            // Account codes from 10000 upward are distinct for every account. Account 7, for
            // example, gets 10007 as both its code and its user code.
            row.KCODE = row.USERCODE = std::to_string(10000 + i);
            row.KNAME = "科目" + row.KCODE;
            // This is a string comparison, which for these four-digit codes matches numeric order:
            // 3340 gives "B" and 4100 gives "P".
            row.BSPL = code < "4000" ? "B" : "P";
            // Attributes 1 to 4 in turn, so debit-nature lines (1 and 4) and credit-nature lines
            // are mixed evenly.
            row.TAISHAKU = (i % 4) + 1;
            row.SUBREC = i % 90;
            row.KAISIZAN = Amount::FromYen(1000000 + i);
            // All 16 periods get debit and credit figures that differ by account and period, so
            // every line has figures to add up.
            for (int k = 0; k < 16; ++k) {
                row.KAR[k] = Amount::FromRaw(12345678 + i * 17 + k);
                row.KAS[k] = Amount::FromRaw(2345678 + i * 13 + k);
            }
            accounts_.push_back(row);
        }
    }

    void StartSnapshot() override {}
    void CommitSnapshot() override {}
    void RollbackSnapshot() override {}
    bool StartDataTransaction() override { return true; }
    void CommitDataTransaction() override {}
    void RollbackDataTransaction() override {}
    // Every call returns the same total groups, whatever its SQL.
    std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall&) override { return rows_; }
    // Each open gets a fresh cursor that only refers to accounts_, so this source must outlive
    // every cursor it hands out.
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall&) override {
        return std::make_unique<bench::MemoryCursor>(accounts_);
    }
    std::optional<TotalNameText> ReadTotalNameText(const SqlCall&) override {
        return TotalNameText{"利益", "損失", 1};
    }
    // Every integer query answers 0, and every string query answers an empty list.
    std::optional<std::int32_t> ReadInteger(const SqlCall&) override { return 0; }
    std::vector<std::string> ReadStrings(const SqlCall&) override { return {}; }
    void Execute(const SqlCall&) override {}
    std::string GetReportText(const std::string&, const std::string&, const std::string&,
                              const std::string& defaultText) override {
        // Report texts are always the caller's default, so no lookup enters the timing.
        return defaultText;
    }
    bool ShowDataError(const std::exception&, const std::string&) override { return false; }
    void ReportDbError(const std::exception&, const std::string&) override {}

private:
    std::vector<TotalNameRow> rows_;
    std::vector<TrialBalanceRow> accounts_;
};

// Members are built in declaration order, so layout, facts and source exist before Context hands
// out references to them. A FullLayout must therefore stay in place while a context from it is in
// use.
struct FullLayout {
    StatementLayout layout;
    DataSetFacts facts;
    MemorySource source;
    std::vector<TBALANCE> lines = std::vector<TBALANCE>(kSlots);
    std::vector<TQSORT> order = std::vector<TQSORT>(kSlots);
    StatementContext Context() { return {layout, facts, source}; }
};

void BM_CalcStatementLines(benchmark::State& state) {
    FullLayout data;
    // The lines are loaded once before timing, so the loop measures only the computation over
    // lines already filled.
    LoadStatementLines(data.Context(), data.lines, data.order, 1, 0, 0, 0);
    const int last = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // state.range(0) gives the last period of the computed range: 16 or 8, as registered
        // below.
        CalcStatementLines(data.Context(), data.lines, 0, 7, 1, last, 0);
        // Reading one computed balance keeps the compiler from discarding the work.
        benchmark::DoNotOptimize(data.lines[45].ZANDAKA);
    }
    // Items are counted as slots, so the report gives a rate per statement line.
    state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_CalcStatementLines)->Arg(16)->Arg(8);

void BM_LoadStatementLines(benchmark::State& state) {
    FullLayout data;
    for (auto _ : state) {
        // Each iteration reloads into the same vectors from MemorySource, so no database time
        // enters the measurement.
        LoadStatementLines(data.Context(), data.lines, data.order, 1, 0, 0, 0);
        benchmark::DoNotOptimize(data.order.front());
    }
    state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_LoadStatementLines);

} // namespace
} // namespace zr
