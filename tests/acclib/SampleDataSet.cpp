/*
 * Opens the demo data sets for database tests and works out reference figures straight from a data
 * set's journal. OpenedDataSet copies a master installation, points the system definition at the
 * copy, installs a UI and an application-end handler that throws, then builds TDM and the
 * statements on it; the destructor undoes this in reverse order. Open logs on as administrator
 * only on the first call, then connects the requested data set and opens the statements.
 * FiguresFromJournal adds each account's opening to its journal movement and derives net income
 * and total assets from the result.
 */
#include "SampleDataSet.h"

#include "data/errors/DbErrorReport.h"
#include "data/install/DbCredentials.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "sample/SystemDatabase.h"

#include <map>
#include <stdexcept>

namespace zr::test {
namespace {

// The main data set's journal; the others have their own fixed small one.
constexpr int kJournalLines = 400;

// Turns the library's boolean results into exceptions that name the failed step.
void Require(bool done, const std::string& step) {
    if (!done) {
        throw std::runtime_error(step + " failed");
    }
}

// Picks the first sample operator with job level 9, and throws if the installation has none.
const sample::SampleOperator& Administrator() {
    for (const sample::SampleOperator& op : sample::SampleOperators()) {
        if (op.jobLevel == 9) {
            return op;
        }
    }
    throw std::runtime_error("the demo installation has no administrator");
}

} // namespace

OpenedDataSet::OpenedDataSet() : copy_(MasterInstallation("demo", kJournalLines)) {
    TSystemDef& def = context_.SystemDef;
    def.GroupId = sample::kSampleGroupId;
    def.InstallDir = copy_.Root().string();
    def.DataRoot = copy_.Root().string();
    def.LogDir = copy_.LogDir().string();
    def.TempDir = (copy_.Root() / "temp").string();
    def.WorkDir = def.TempDir;
    def.SysDir = copy_.SysDir().string();
    def.DbUser = kDefaultDbUser;
    def.DbPassword = kDefaultDbPassword;
    def.ComputerName = "acclib-test";
    context_.EnvKind = EnvKind::StandAlone;
    InstallUi(&ui);
    // A database error that would end the application throws instead, so the test fails and the
    // process keeps running.
    SetApplicationEnd([] { throw std::runtime_error("a database error ended the application"); });
    dm_ = std::make_unique<TDM>(context_);
    statements_ = std::make_unique<TdmStatements>(*dm_);
}

OpenedDataSet::~OpenedDataSet() {
    // The statements are built on *dm_, so they are released before it; the handler and UI are
    // removed last.
    statements_.reset();
    dm_.reset();
    SetApplicationEnd(nullptr);
    InstallUi(nullptr);
}

void OpenedDataSet::Open(const std::string& code) {
    // Closing the open data set first lets Open switch from one data set to another.
    if (dm_->IBDatabaseDAT.IsConnected()) {
        dm_->CloseDataSet("", false);
    }
    // The definition connection and the logon happen once per object, on the first Open.
    if (!dm_->IBDatabaseDEF.IsConnected()) {
        Require(dm_->fnAccDefConnected(), "fnAccDefConnected");
        const sample::SampleOperator& op = Administrator();
        Require(dm_->LogonUserTest(op.code, op.password).NUM == 1, "LogonUserTest");
        Require(dm_->fnGetSysDef(), "fnGetSysDef");
    }
    Require(dm_->fnAccDatConnected("", copy_.DataSet(code).string(), false), "fnAccDatConnected");
    Require(dm_->fnGetAccInfo(), "fnGetAccInfo");
    statements_->Open();
}

std::int64_t OpenedDataSet::Count(const std::string& sql) {
    fb::TransactionScope scope(dm_->IBTransactionDAT);
    fb::Query query(dm_->IBTransactionDAT);
    query.Prepare(sql);
    query.Open();
    // Returns the first column of the first row, or 0 when the query gives no row; the query runs
    // in its own committed transaction.
    const std::int64_t count = query.Next() ? query.Fields(0).AsInt64() : 0;
    query.Close();
    scope.Commit();
    return count;
}

namespace {

// Debit minus credit of every account over periods 1 to :LAST. A taxed side gives its tax to
// 仮受消費税 (sales codes below 500) or 仮払消費税; the debit side's code wins when both are
// taxed.
constexpr const char* kJournalMovements =
    "SELECT KCODE, SUM(DR) - SUM(CR) FROM ("
    " SELECT J.KARI_KCODE AS KCODE, J.KINGAKU - IIF(CAST(:TAX AS INTEGER) <> 0"
    "   AND ZR_TAXCODE_KAZEI(J.KARI_TAXCODE) = 1, J.ZEIGAKU, 0) AS DR, 0 AS CR"
    " FROM SIWAKE J WHERE J.PERIODNO <= :LAST"
    " UNION ALL"
    " SELECT J.KASI_KCODE, 0, J.KINGAKU - IIF(CAST(:TAX AS INTEGER) <> 0"
    "   AND ZR_TAXCODE_KAZEI(J.KARI_TAXCODE) = 0 AND ZR_TAXCODE_KAZEI(J.KASI_TAXCODE) = 1,"
    "   J.ZEIGAKU, 0)"
    " FROM SIWAKE J WHERE J.PERIODNO <= :LAST"
    " UNION ALL"
    " SELECT IIF(J.KARI_TAXCODE < 500, CAST(:KARIUKE AS VARCHAR(10)),"
    "   CAST(:KARIBARAI AS VARCHAR(10))), J.ZEIGAKU, 0"
    " FROM SIWAKE J WHERE J.PERIODNO <= :LAST AND CAST(:TAX AS INTEGER) <> 0"
    "   AND ZR_TAXCODE_KAZEI(J.KARI_TAXCODE) = 1"
    " UNION ALL"
    " SELECT IIF(J.KASI_TAXCODE < 500, CAST(:KARIUKE AS VARCHAR(10)),"
    "   CAST(:KARIBARAI AS VARCHAR(10))), 0, J.ZEIGAKU"
    " FROM SIWAKE J WHERE J.PERIODNO <= :LAST AND CAST(:TAX AS INTEGER) <> 0"
    "   AND ZR_TAXCODE_KAZEI(J.KARI_TAXCODE) = 0 AND ZR_TAXCODE_KAZEI(J.KASI_TAXCODE) = 1"
    ") GROUP BY KCODE";

// Opening balances are kept in the account's own direction. Where entry starts after the first
// month, KAISIZAN already holds what happened before it.
constexpr const char* kAccounts = "SELECT KCODE, BSPL, GROUPM1, TAISHAKU, KAISIZAN FROM KAMOKUMST";

} // namespace

JournalFigures FiguresFromJournal(OpenedDataSet& dataSet, int taxMode, int lastPeriod) {
    TDM& dm = dataSet.Dm();
    fb::TransactionScope scope(dm.IBTransactionDAT);
    std::map<std::string, Amount> movements;
    {
        fb::Query query(dm.IBTransactionDAT);
        query.Prepare(kJournalMovements);
        // With TAX nonzero, a taxed side is taken net of tax, and the tax goes to the 仮受 or 仮払 tax
        // account bound below.
        query.SetInt("TAX", taxMode);
        query.SetInt("LAST", lastPeriod);
        query.SetString("KARIUKE", dataSet.AccInf().SystemAccounts.KariukeTax.KCODE);
        query.SetString("KARIBARAI", dataSet.AccInf().SystemAccounts.KaribaraiTax.KCODE);
        query.Open();
        while (query.Next()) {
            movements[query.Fields(0).AsString()] = query.Fields(1).AsAmount();
        }
    }
    JournalFigures figures;
    fb::Query query(dm.IBTransactionDAT);
    query.Prepare(kAccounts);
    query.Open();
    while (query.Next()) {
        const std::string kcode = query.Fields(0).AsString();
        const std::string bspl = query.Fields(1).AsString();
        const std::string group = query.Fields(2).AsString();
        const int taishaku = query.Fields(3).AsInt();
        const Amount opening = query.Fields(4).AsAmount();
        const Amount debitMinusCredit =
            (taishaku == 1 || taishaku == 4 ? opening : -opening) + movements[kcode];
        if (bspl == "P") {
            // Profit-and-loss lines are credit-positive, so a revenue account at −6400 adds 6400
            // to net income.
            figures.NetIncome -= debitMinusCredit;
        } else if (group >= "1000" && group < "2000") {
            figures.TotalAssets += debitMinusCredit;
        }
    }
    query.Close();
    scope.Commit();
    return figures;
}

} // namespace zr::test
