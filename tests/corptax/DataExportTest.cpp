/*
 * Drives THojinZeiDataExport over a trial balance set by hand and checks the DATA node it writes.
 * It checks which statement blocks appear and in what order. It also checks how failures while
 * building become EDataExportError with a message and an error code. WriteData attaches the export
 * to the data set and an ini path through SetDataSet, has SetDataNode fill a REPORT document, and
 * returns the saved DATA text. A table test pins the mapping in RaiseOnBuildStatus from build
 * status to error, and the last test checks the lifetime of the equity settings object.
 */
#include "SettingsDatabase.h"
#include "StatementFixture.h"
#include "StatementLinesFixture.h"
#include "corptax/ExportMessages.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/install/DataKind.h"
#include "export/DataExportError.h"
#include "support/EnvGuard.h"

namespace zr::test {
namespace {

// A source whose trial balance query throws a plain runtime_error. It checks that such a failure
// reaches the caller as an export error, not as the original exception.
class ThrowingSource : public FakeStatementSource {
public:
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall&) override {
        throw std::runtime_error("procedure went away");
    }
};

// The export over a corporation's data set whose trial balance is set by hand, and whose
// settings stores are a fresh database.
class HojinZeiExport : public SettingsDatabaseTest {
protected:
    // CreateKeisansyo comes first so that Keisansyo points at an object before its SakuseiKubun is
    // set. SakuseiKubun 0 keeps the equity block out, as the first test checks. The two rows give
    // one balance sheet line and one income statement line of 1000 yen each.
    HojinZeiExport() {
        env_.Set("ZENOMU_APPDATA", (folder.Path() / "appdata").string());
        exportObject = std::make_unique<THojinZeiDataExport>(0, "", TAppInfoRec{});
        exportObject->CreateKeisansyo();
        exportObject->Keisansyo->SakuseiKubun = 0;
        exportObject->DataKind = kCorporation;
        exportObject->Conditions.Computed = {0, 15};
        exportObject->Conditions.LastPeriod = 15;
        data.source.Rows = {Row("1100", "100", 1, "B", 1000, 0),
                            Row("4100", "410", 3, "P", 0, 1000)};
    }

    // The debit amount goes into KAR[0] and the credit amount into KAS[0]; every other cell stays
    // as AccountRow left it.
    static TrialBalanceRow Row(const std::string& code, const std::string& kcode, int taishaku,
                               const std::string& bspl, std::int64_t debit, std::int64_t credit) {
        TrialBalanceRow row = AccountRow(code, kcode, taishaku, bspl);
        row.MSTREC = 10;
        row.KAR[0] = Amount::FromYen(debit);
        row.KAS[0] = Amount::FromYen(credit);
        return row;
    }

    // DATA as written by SetDataNode; throws what it throws.
    std::string WriteData(StatementSource& source) {
        // SetDataSet has to run before SetDataNode. The ini path lies in the test folder, so the
        // settings file read is the test's own.
        exportObject->SetDataSet(dm, {data.layout, data.facts, source},
                                 folder.Path() / "ZnRendo.ini");
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.CreateRootNode("REPORT");
        exportObject->SetDataNode(doc);
        return SavedData(doc);
    }
    std::string WriteData() { return WriteData(data.source); }

    OrdinaryDataSet data;
    std::unique_ptr<THojinZeiDataExport> exportObject;

private:
    EnvGuard env_;
};

TEST_F(HojinZeiExport, WritesTheComputedStatementsOfACorporation) {
    const std::string xml = WriteData();

    // A statement line is written with its label and total as attributes and one Item per account,
    // labelled 科目 plus the account's kcode, e.g. 科目100 for kcode 100.
    EXPECT_NE(xml.find("<CurrentAssets Label=\"流動資産\" Amount=\"1000\">"
                       "<Item Label=\"科目100\">1000</Item></CurrentAssets>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<NetSales Label=\"売上高\" Amount=\"1000\">"
                       "<Item Label=\"科目410\">1000</Item></NetSales>"),
              std::string::npos)
        << xml;
    // The balance sheet starts the saved text at offset 0, and the income statement and the
    // manufacturing schedule follow it. The equity and notes blocks are absent.
    const auto balanceSheet = xml.find("<BalanceSheet>");
    const auto incomeStatement = xml.find("<IncomeStatement>");
    const auto manufacturing = xml.find("<ScheduleCostGoodsManufactured");
    EXPECT_EQ(balanceSheet, 0u);
    EXPECT_LT(balanceSheet, incomeStatement);
    EXPECT_LT(incomeStatement, manufacturing);
    EXPECT_NE(manufacturing, std::string::npos);
    EXPECT_EQ(xml.find("<StatementChangesNetAssets"), std::string::npos);
    EXPECT_EQ(xml.find("<ListNotesNonConsolidated"), std::string::npos);
}

TEST_F(HojinZeiExport, AnAccountWithoutPrintNameStopsTheExport) {
    // A print name cleared on the first row must stop the export with the empty-label code rather
    // than write an unnamed line.
    data.source.Rows[0].KNAME.clear();

    try {
        WriteData();
        FAIL() << "no error";
    } catch (const EDataExportError& error) {
        EXPECT_STREQ(error.what(), kEmptyPrintNameMessage);
        EXPECT_EQ(error.ErrorCode, kExportErrorEmptyLabel);
    }
}

// A runtime_error escaping this test would fail it. Catching EDataExportError therefore proves the
// export turned the exception into the totals error with an empty Where.
TEST_F(HojinZeiExport, AFailureOfLoadingIsReportedAsTheTotalsFailure) {
    ThrowingSource source;
    source.TotalRows = CorporationTotalRows();

    try {
        WriteData(source);
        FAIL() << "no error";
    } catch (const EDataExportError& error) {
        EXPECT_STREQ(error.what(), kTotalsFailedMessage);
        EXPECT_EQ(error.Where, "");
        EXPECT_EQ(error.ErrorCode, kExportErrorTotals);
    }
}

TEST_F(HojinZeiExport, ADatabaseErrorOfLoadingThatWasShownStillStopsTheExport) {
    // Shown where it happened, with its codes; the export must not then write the zeros of the
    // lines that were never loaded.
    data.source.FailOnOpen = true;
    try {
        WriteData();
        FAIL() << "no error";
    } catch (const EDataExportError& error) {
        EXPECT_STREQ(error.what(), kTotalsFailedMessage);
        EXPECT_EQ(error.ErrorCode, kExportErrorTotals);
    }
    // The source recorded exactly one shown error, yet the export still threw instead of writing
    // zero amounts.
    EXPECT_EQ(data.source.ShownErrors.size(), 1u);
}

TEST(BuildStatus, BecomesTheErrorTheUserIsShown) {
    struct Case {
        int status;
        const char* message; // nullptr: success
        int code;
    };
    // Both kBuildDone and kBuildUnfinished return without throwing. Each failure status throws its
    // own message and code with an empty Where.
    const Case cases[] = {
        {kBuildAccountTotalsFailed, kAccountTotalsFailedMessage, kExportErrorTotals},
        {kBuildEmptyPrintName, kEmptyPrintNameMessage, kExportErrorEmptyLabel},
        {kBuildEquityMismatch, kEquityMismatchMessage, kExportErrorEquity},
        {kBuildDone, nullptr, 0},
        {kBuildUnfinished, nullptr, 0},
    };
    for (const Case& c : cases) {
        try {
            RaiseOnBuildStatus(c.status);
            EXPECT_EQ(c.message, nullptr) << "status " << c.status;
        } catch (const EDataExportError& error) {
            ASSERT_NE(c.message, nullptr) << "status " << c.status;
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.Where, "");
            EXPECT_EQ(error.ErrorCode, c.code);
        }
    }
}

// A second CreateKeisansyo keeps the existing object and the setting already made on it. Only
// FreeKeisansyo releases it and leaves the pointer null.
TEST_F(HojinZeiExport, KeepsOneEquitySettingsObjectUntilFreed) {
    THojinZeiKabunusiSihonHendouKeisansyo* first = exportObject->Keisansyo.get();

    exportObject->CreateKeisansyo();
    EXPECT_EQ(exportObject->Keisansyo.get(), first);
    EXPECT_EQ(exportObject->Keisansyo->SakuseiKubun, 0);

    exportObject->FreeKeisansyo();
    EXPECT_EQ(exportObject->Keisansyo, nullptr);
}

} // namespace
} // namespace zr::test
