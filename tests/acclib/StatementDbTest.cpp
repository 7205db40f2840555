// Statement lines loaded from the demo data sets through the database module and checked
// against plain sums over their journal.

#include "SampleDataSet.h"
#include "acclib/StatementLines.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace zr::test {
namespace {

using Periods = std::map<int, Amount>;
using ByAccount = std::map<std::string, Periods>;

// Forwards to the data set's source and counts what loading asks of the procedure.
class CountingSource : public StatementSource {
public:
    explicit CountingSource(StatementSource& inner) : inner_(inner) {}

    int ProcedureCalls = 0;
    int RowsRead = 0;

    void StartSnapshot() override { inner_.StartSnapshot(); }
    void CommitSnapshot() override { inner_.CommitSnapshot(); }
    void RollbackSnapshot() override { inner_.RollbackSnapshot(); }
    bool StartDataTransaction() override { return inner_.StartDataTransaction(); }
    void CommitDataTransaction() override { inner_.CommitDataTransaction(); }
    void RollbackDataTransaction() override { inner_.RollbackDataTransaction(); }
    std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall& call) override {
        return inner_.ReadTotalNameRows(call);
    }
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall& call) override {
        ++ProcedureCalls;
        return std::make_unique<Cursor>(inner_.OpenTrialBalance(call), RowsRead);
    }
    std::optional<TotalNameText> ReadTotalNameText(const SqlCall& call) override {
        return inner_.ReadTotalNameText(call);
    }
    std::optional<std::int32_t> ReadInteger(const SqlCall& call) override {
        return inner_.ReadInteger(call);
    }
    std::vector<std::string> ReadStrings(const SqlCall& call) override {
        return inner_.ReadStrings(call);
    }
    void Execute(const SqlCall& call) override { inner_.Execute(call); }
    std::string GetReportText(const std::string& group, const std::string& code,
                              const std::string& type, const std::string& defaultText) override {
        return inner_.GetReportText(group, code, type, defaultText);
    }
    bool ShowDataError(const std::exception& error, const std::string& title) override {
        return inner_.ShowDataError(error, title);
    }
    void ReportDbError(const std::exception& error, const std::string& where) override {
        inner_.ReportDbError(error, where);
    }

private:
    class Cursor : public TrialBalanceCursor {
    public:
        Cursor(std::unique_ptr<TrialBalanceCursor> inner, int& rows)
            : inner_(std::move(inner)), rows_(rows) {}
        bool Next(TrialBalanceRow& row) override {
            const bool more = inner_->Next(row);
            rows_ += more ? 1 : 0;
            return more;
        }

    private:
        std::unique_ptr<TrialBalanceCursor> inner_;
        int& rows_;
    };

    StatementSource& inner_;
};

// Amounts of a (KCODE, PERIODNO, amount) query by account and period.
ByAccount ReadByAccount(OpenedDataSet& data, const std::string& sql) {
    TDM& dm = data.Dm();
    fb::TransactionScope scope(dm.IBTransactionDAT);
    fb::Query query(dm.IBTransactionDAT);
    query.Prepare(sql);
    query.Open();
    ByAccount amounts;
    while (query.Next()) {
        amounts[query.Fields(0).AsString()][query.Fields(1).AsInt()] = query.Fields(2).AsAmount();
    }
    query.Close();
    scope.Commit();
    return amounts;
}

struct TotalsCase {
    const char* code;
    int taxMode;
    int lastPeriod;
};

std::ostream& operator<<(std::ostream& out, const TotalsCase& c) {
    return out << c.code << " tax " << c.taxMode << " periods 1-" << c.lastPeriod;
}

class StatementTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

// 0001: a manufacturing corporation; 0003: entry starts in month 7, so periods 1-8 hold only
// what was brought in before entry; 0002: a medical corporation in the multi-business layout.
TEST_P(StatementTotalsTest, BalanceAndNetIncomeMatchTheJournal) {
    const TotalsCase c = GetParam();
    OpenedDataSet data;
    data.Open(c.code);
    TdmStatements& statements = data.Statements();
    const StatementLayout& layout = statements.Layout();
    CountingSource counting(statements.Source());
    const StatementContext context{layout, statements.Facts(), counting};

    const LoadedStatement loaded(context, c.taxMode, c.lastPeriod);
    ASSERT_EQ(data.ui.Texts(), std::vector<std::string>{});

    // At the year end the settlement has cleared the tax accounts, so either presentation shows
    // the figures of the books' own; within the year the journal's tax is split by tax code.
    const int journalTax = c.lastPeriod == 16 ? (data.AccInf().TAXDEFUH != 0 ? 1 : 0) : c.taxMode;
    const JournalFigures expected = FiguresFromJournal(data, journalTax, c.lastPeriod);
    const TBALANCE& assets = loaded.Total(layout, TotalGroup::TotalAssets);
    EXPECT_EQ(assets.ZANDAKA, expected.TotalAssets);
    EXPECT_EQ(assets.ZANDAKA,
              loaded.Total(layout, TotalGroup::TotalLiabilitiesAndNetAssets).ZANDAKA);
    const TBALANCE& netIncome = loaded.TotalCoded(layout, layout.GroupCode(GroupCodeName::G8400));
    EXPECT_EQ(netIncome.ZANDAKA, expected.NetIncome);
    EXPECT_TRUE(
        netIncome.KNAME.starts_with(netIncome.ZANDAKA >= Amount() ? "当期純利益" : "当期純損失"))
        << netIncome.KNAME;

    // One run of the procedure, each of its rows read once, every account placed.
    EXPECT_EQ(counting.ProcedureCalls, 1);
    EXPECT_EQ(counting.RowsRead, data.Count("SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1"));
    EXPECT_EQ(static_cast<std::int64_t>(loaded.Accounts(layout).size()),
              data.Count("SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1 AND GROUPM1 <> '9900'"));
    EXPECT_FALSE(data.Dm().IBTransactionDATSS.InTransaction());
}

INSTANTIATE_TEST_SUITE_P(SampleDataSets, StatementTotalsTest,
                         ::testing::Values(TotalsCase{"0001", 0, 16}, TotalsCase{"0001", 1, 16},
                                           TotalsCase{"0001", 0, 8}, TotalsCase{"0001", 1, 8},
                                           TotalsCase{"0003", 0, 16}, TotalsCase{"0003", 1, 16},
                                           // Shown tax-excluded, 0003's periods 1-8 are its
                                           // lump sums before entry with their tax taken out,
                                           // which the journal does not hold.
                                           TotalsCase{"0003", 0, 8}, TotalsCase{"0002", 0, 16},
                                           TotalsCase{"0002", 1, 16}, TotalsCase{"0002", 0, 8},
                                           TotalsCase{"0002", 1, 8}));

class PeriodColumnsTest : public ::testing::TestWithParam<const char*> {};

// Each period's debit and credit land in their own period: a column read under the wrong name
// would move an amount between periods without changing any year total.
TEST_P(PeriodColumnsTest, DebitsAndCreditsFollowTheJournalPeriodByPeriod) {
    OpenedDataSet data;
    data.Open(GetParam());
    const StatementContext context = data.Statements().Context();
    const LoadedStatement loaded(context, 0, 16);

    ByAccount debits =
        ReadByAccount(data, "SELECT KARI_KCODE, PERIODNO, SUM(KINGAKU) FROM SIWAKE GROUP BY 1, 2");
    ByAccount credits =
        ReadByAccount(data, "SELECT KASI_KCODE, PERIODNO, SUM(KINGAKU) FROM SIWAKE GROUP BY 1, 2");
    ByAccount openings = ReadByAccount(data, "SELECT KCODE, 0, KAISIZAN FROM KAMOKUMST");
    if (data.AccInf().TAXDEFUH != 0) {
        // Shown tax-included, books kept tax-excluded have what they post on the tax accounts
        // (their settlement, a net debit) on 租税公課.
        const std::string sozei =
            ReadByAccount(data, "SELECT KCODE, 0, 0 FROM KAMOKUMST WHERE KNAME='租税公課'")
                .begin()
                ->first;
        for (const std::string& tax : {data.AccInf().SystemAccounts.KariukeTax.KCODE,
                                       data.AccInf().SystemAccounts.KaribaraiTax.KCODE}) {
            for (int period = 1; period <= 16; ++period) {
                debits[sozei][period] += debits[tax][period] - credits[tax][period];
            }
            debits.erase(tax);
            credits.erase(tax);
        }
    }
    int accountsWithPostings = 0;
    for (const TBALANCE* line : loaded.Accounts(context.Layout)) {
        SCOPED_TRACE(line->KCODE + " " + line->KNAME);
        EXPECT_EQ(line->KAISIZAN, openings[line->KCODE][0]);
        for (int period = 1; period <= 16; ++period) {
            EXPECT_EQ(line->KARI[period], debits[line->KCODE][period]) << "period " << period;
            EXPECT_EQ(line->KASI[period], credits[line->KCODE][period]) << "period " << period;
        }
        accountsWithPostings += debits.count(line->KCODE) + credits.count(line->KCODE) > 0;
    }
    EXPECT_GT(accountsWithPostings, 10);
}

INSTANTIATE_TEST_SUITE_P(SampleDataSets, PeriodColumnsTest,
                         ::testing::Values("0001", "0002", "0003"));

// Entry in 0003 starts in month 7: the eight periods before it come from the balances kept for
// them, and KISHU0 is the fiscal-year opening.
TEST(StatementDbTest, PeriodsBeforeTheStartMonthComeFromTheirOwnColumns) {
    OpenedDataSet data;
    data.Open("0003");
    ASSERT_EQ(data.Statements().Facts().KAISINO, 7);
    const StatementContext context = data.Statements().Context();
    const LoadedStatement loaded(context, 0, 16);

    ByAccount before = ReadByAccount(data, "SELECT KCODE, PERIODNO, ZOUGEN FROM KAISI_ZANDAKA");
    int moved = 0;
    for (const TBALANCE* line : loaded.Accounts(context.Layout)) {
        SCOPED_TRACE(line->KCODE + " " + line->KNAME);
        Periods& periods = before[line->KCODE];
        EXPECT_EQ(line->KISHU0, periods[0]);
        for (int period = 1; period <= 8; ++period) {
            EXPECT_EQ(line->ZOUGEN[period], periods[period]) << "period " << period;
            moved += periods[period] != Amount() ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 10);
}

// Closing variant 30 with the previous year: ZANMk is the movement of previous-year period
// 16 - k, and KISHU1 the previous year's opening.
TEST(StatementDbTest, PreviousYearColumnsFillTheNegativePeriods) {
    OpenedDataSet data;
    data.Open("0001");
    const StatementContext context = data.Statements().Context();
    const LoadedStatement loaded(context, 0, 16, 3, 1);

    ByAccount previous = ReadByAccount(data, "SELECT KCODE, PERIODNO, ZOUGEN FROM ZENKI_ZANDAKA");
    int moved = 0;
    for (const TBALANCE* line : loaded.Accounts(context.Layout)) {
        SCOPED_TRACE(line->KCODE + " " + line->KNAME);
        Periods& periods = previous[line->KCODE];
        for (int period = 1; period <= 16; ++period) {
            EXPECT_EQ(line->ZOUGEN[period - 16], periods[period]) << "period " << period;
            moved += periods[period] != Amount() ? 1 : 0;
        }
        EXPECT_EQ(line->RUIKEI[-15] - line->ZOUGEN[-15], periods[0]);
    }
    EXPECT_GT(moved, 10);
}

// The operator's offsetting of bills reaches the loader together with the data set's bill
// accounts: discounted and endorsed bills move to slots 48 and 49 and the balance sheet keeps
// its totals.
TEST(StatementDbTest, OffsetBillsMoveToTheirSlotsWithTheAccountsOfTheDataSet) {
    OpenedDataSet data;
    data.Open("0001");
    data.Context().SystemDef.KessanTegataSousai = 1;
    data.Statements().Open();
    const StatementContext context = data.Statements().Context();
    // Tax-excluded, as the books are kept.
    const LoadedStatement loaded(context, 1, 16);

    EXPECT_EQ(loaded.lines[StatementLayout::kDiscountedBillsSlot].KNAME, "割引手形");
    EXPECT_EQ(loaded.lines[StatementLayout::kEndorsedBillsSlot].KNAME, "裏書手形");
    EXPECT_EQ(loaded.Total(context.Layout, TotalGroup::TotalAssets).ZANDAKA,
              FiguresFromJournal(data, 1, 16).TotalAssets);
}

// The layout belongs to the data set that is open: a corporation opened after a medical
// corporation gets every ordinary value back.
TEST(StatementDbTest, OpeningADataSetSetsItsLayout) {
    OpenedDataSet data;
    data.Open("0002");
    const StatementLayout& layout = data.Statements().Layout();
    EXPECT_TRUE(layout.MultiBusiness());
    EXPECT_EQ(layout.GetSlotCount(), 700);
    EXPECT_EQ(layout.Slot(TotalGroup::TotalLiabilities), 14);
    EXPECT_EQ(layout.GroupCode(GroupCodeName::G8400), "9280");

    data.Open("0001");
    EXPECT_FALSE(layout.MultiBusiness());
    EXPECT_EQ(layout.GetSlotCount(), 500);
    EXPECT_EQ(layout.Slot(TotalGroup::TotalLiabilities), 15);
    EXPECT_EQ(layout.GroupCode(GroupCodeName::G8400), "8400");
    EXPECT_EQ(layout.MultiTotalCode(0), "****");
}

struct FailureCase {
    const char* name;
    const char* sql; // run on the data set before loading
    const char* shownStart;
    bool detailFile; // FB_ERROR.TXT in the installation folder
};

class LoadFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A failing load is shown once, with its details where it happened, is raised again so that the
// caller never goes on with what was filled, and leaves no snapshot open.
TEST_P(LoadFailureTest, IsShownOnceAndRaisedAgain) {
    const FailureCase c = GetParam();
    OpenedDataSet data;
    RunSqlAsOwner(data.Copy().DataSet("0001") / data.Dm().DataFileName(), c.sql);
    data.Open("0001");
    const StatementContext context = data.Statements().Context();

    std::vector<TBALANCE> lines(500);
    std::vector<TQSORT> order(500);
    EXPECT_THROW(LoadStatementLines(context, lines, order, 1, 0, 0, 0), fb::Error);

    const std::vector<std::string> shown = data.ui.Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with(c.shownStart)) << shown[0];
    EXPECT_FALSE(data.Dm().IBTransactionDATSS.InTransaction());
    EXPECT_EQ(std::filesystem::exists(data.Copy().Root() / "FB_ERROR.TXT"), c.detailFile);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LoadFailureTest,
    ::testing::Values(
        FailureCase{"MissingProcedure", "DROP PROCEDURE SP_SISANHYO_KESSAN",
                    "試算表読込\r\nErrCode<", true},
        FailureCase{"ColumnThatDoesNotConvert",
                    "CREATE OR ALTER PROCEDURE SP_SISANHYO_KESSAN (TAX INTEGER, ZENTAX INTEGER) "
                    "RETURNS (GROUPM1 VARCHAR(6), KCODE VARCHAR(10), TAISHAKU VARCHAR(4)) AS "
                    "BEGIN GROUPM1 = '1100'; KCODE = 'X1'; TAISHAKU = 'abc'; SUSPEND; END",
                    "試算表読込\r", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Errors that do not come from data access are the caller's; a failed name look-up is logged
// for the caller that raises it again, without a message of its own.
TEST(StatementDbTest, OtherErrorsAreNotShownAndReportedLookupsOnlyLogged) {
    OpenedDataSet data;
    data.Open("0001");
    StatementSource& source = data.Statements().Source();

    EXPECT_FALSE(source.ShowDataError(std::runtime_error("not data access"), "試算表読込"));
    source.ReportDbError(std::runtime_error("not data access"), "pcBalanceSheet_Calcu");
    source.ReportDbError(fb::Error("Table unknown", {335544580}, -204), "pcBalanceSheet_Calcu");

    EXPECT_EQ(data.ui.Texts(), std::vector<std::string>{});
    const std::string log = ReadBytes(data.Copy().Root() / "log" / "ErrFbAccess.log");
    EXPECT_NE(log.find("Error=pcBalanceSheet_Calcu [335544580] (-204)"), std::string::npos) << log;
    EXPECT_EQ(log.find("not data access"), std::string::npos);
}

} // namespace
} // namespace zr::test
