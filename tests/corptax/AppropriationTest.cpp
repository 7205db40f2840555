/*
 * Tests the appropriation statement of a medical corporation. MakeAppropriation reads the surplus
 * from the layout's lines and the user's stored settings, fills make.Appropriation and stores
 * default settings. WriteAppropriation then turns it into XML. The fixture primes 700 blank
 * balance lines, data kind 3 and three officer titles; each test sets a surplus and settings, then
 * compares the written XML or the record's fields. The Build tests check that the block follows
 * the three statement blocks and is written for data kind 3 only.
 */
#include "SettingsDatabase.h"
#include "StatementLinesFixture.h"
#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"

namespace zr::test {
namespace {

// A medical corporation of the multi-business layout, with its year's profit and its
// unappropriated surplus (profit carried forward and the year's) in the lines the layout keeps
// for them.
class Appropriation : public SettingsDatabaseTest {
protected:
    // layout is declared before make, so it is already constructed when make is built from it.
    Appropriation() : make(layout) {
        layout.SetLayout(true);
        make.DataKind = 3;
        // 700 blank lines, so that indices 19 and 21 used below and any line the build visits
        // exist.
        make.Lines.assign(700, TBALANCE{});
        // The first two titles label the Directors entries and the third the Auditors entry in the
        // written notes.
        context.AccInf.YAKUMEI1 = "理事長";
        context.AccInf.YAKUMEI2 = "理事";
        context.AccInf.YAKUMEI3 = "監事";
    }

    // The year's profit goes in the line before the surplus, so that a mix-up shows.
    void SetUnappropriated(std::int64_t yen) {
        // For -300000 this line gets -149999, for 5000000 it gets 2500001; either way it differs
        // from the surplus, so reading the wrong line changes the written Amount.
        make.Lines[19].ZANDAKA = Amount::FromYen(yen / 2 + 1);
        make.Lines[21].ZANDAKA = Amount::FromYen(yen);
    }

    // Writes only the appropriation block under a DATA node; the expected strings show the block's
    // own XML without the wrapper.
    std::string Xml() {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.CreateRootNode("REPORT");
        WriteAppropriation(doc, doc.AddNode(nullptr, "DATA"), make.Appropriation);
        return SavedData(doc);
    }

    StatementLayout layout;
    THojinZeiDataMake make;
};

// A negative surplus and no settings: the loss title and heading are stored as settings, and no
// profit-side title is stored.
TEST_F(Appropriation, ALossWithoutSettingsStoresTheLossDefaults) {
    SetUnappropriated(-300000);

    make.MakeAppropriation(dm);

    EXPECT_EQ(make.Status, kBuildDone);
    // Storing the defaults must not leave the database transaction open.
    EXPECT_FALSE(dm.IBTransactionDAT.InTransaction());
    EXPECT_EQ(Facility("タイトル－(0)"),
              std::make_pair(std::string("文字"), std::string("損失金処理（案）")));
    EXPECT_EQ(Facility("利益金処分－(0)"),
              std::make_pair(std::string("文字"), std::string("【損失金処理額】")));
    EXPECT_EQ(Facility("タイトル＋(0)"), std::nullopt);
    // The date elements and two Auditors elements are written empty even when nothing fills them.
    EXPECT_EQ(Xml(), "<StatementAppropriationRetainedEarnings>"
                     "<StatementTitle>損失</StatementTitle>"
                     "<StatementAppropriationRetainedEarningsAGMApprovalDate/>"
                     "<AppropriationUnappropriatedRetainedEarningsEndYearAbstract>"
                     "<UnappropriatedRetainedEarningsEndYear Label=\"当期未処分利益\" "
                     "Amount=\"-300000\"><Item Label=\"当期未処分利益\">-300000</Item>"
                     "</UnappropriatedRetainedEarningsEndYear>"
                     "</AppropriationUnappropriatedRetainedEarningsEndYearAbstract>"
                     "<StatementAppropriationRetainedEarningsNotesAbstract>"
                     "<DirectorsReportAbstract><DirectorsReportingDate/></DirectorsReportAbstract>"
                     "<AuditorsReportAbstract><AuditorsReportingDate/><Auditors/><Auditors/>"
                     "</AuditorsReportAbstract>"
                     "</StatementAppropriationRetainedEarningsNotesAbstract>"
                     "</StatementAppropriationRetainedEarnings>");
}

// Reversal 500000 goes to ReversalVoluntaryReserve; appropriations 3000000 + 1000000 add up to the
// Amount 4000000, and setting 2, left unset, adds nothing. The meeting year 21 gives 2009-06-28 in
// DirectorsReportingDate, while the AGM approval date stays empty.
TEST_F(Appropriation, AProfitWithItsSettingsAndOfficers) {
    SetUnappropriated(5000000);
    PutFacility("タイトル＋(0)", "文字", "利益処分（案）");
    PutFacility("利益金処分＋(0)", "文字", "【利益処分額】");
    PutFacility("積立金取崩１(0)", "文字", "施設整備積立金取崩額");
    PutFacility("積立金取崩１￥(0)", "金額", "500000");
    PutFacility("利益金処分１(0)", "文字", "施設整備積立金");
    PutFacility("利益金処分１￥(0)", "金額", "3000000");
    PutFacility("利益金処分３(0)", "文字", "別途積立金");
    PutFacility("利益金処分３￥(0)", "金額", "1000000");
    PutStatement("理事１", "善野　太郎");
    PutStatement("理事２", "善野　花子");
    // A name made only of full-width and half-width spaces counts as none, so only two Directors
    // are written.
    PutStatement("理事３", "　 　");
    PutStatement("監査１", "鈴木　三郎");
    PutStatement("総会年", "21");
    PutStatement("総会月", "6");
    PutStatement("総会日", "28");
    PutStatement("監査年", "二一"); // unreadable: no date, and no stop
    PutStatement("監査月", "6");
    PutStatement("監査日", "10");

    make.MakeAppropriation(dm);

    EXPECT_EQ(Xml(), "<StatementAppropriationRetainedEarnings>"
                     "<StatementTitle>利益</StatementTitle>"
                     "<StatementAppropriationRetainedEarningsAGMApprovalDate/>"
                     "<AppropriationUnappropriatedRetainedEarningsEndYearAbstract>"
                     "<UnappropriatedRetainedEarningsEndYear Label=\"当期未処分利益\" "
                     "Amount=\"5000000\"><Item Label=\"当期未処分利益\">5000000</Item>"
                     "</UnappropriatedRetainedEarningsEndYear>"
                     "<ReversalVoluntaryReserve Label=\"任意積立金取崩額\" Amount=\"500000\">"
                     "<Item Label=\"施設整備積立金取崩額\">500000</Item>"
                     "</ReversalVoluntaryReserve>"
                     "<Appropriations Label=\"利益処分額\" Amount=\"4000000\">"
                     "<Item Label=\"施設整備積立金\">3000000</Item>"
                     "<Item Label=\"別途積立金\">1000000</Item></Appropriations>"
                     "</AppropriationUnappropriatedRetainedEarningsEndYearAbstract>"
                     "<StatementAppropriationRetainedEarningsNotesAbstract>"
                     "<DirectorsReportAbstract>"
                     "<DirectorsReportingDate>2009-06-28</DirectorsReportingDate>"
                     "<Directors><DirectorTitle>理事長</DirectorTitle>"
                     "<DirectorName>善野　太郎</DirectorName></Directors>"
                     "<Directors><DirectorTitle>理事</DirectorTitle>"
                     "<DirectorName>善野　花子</DirectorName></Directors>"
                     "</DirectorsReportAbstract>"
                     "<AuditorsReportAbstract><AuditorsReportingDate/>"
                     "<Auditors><AuditorTitle>監事</AuditorTitle>"
                     "<AuditorName>鈴木　三郎</AuditorName></Auditors><Auditors/>"
                     "</AuditorsReportAbstract>"
                     "</StatementAppropriationRetainedEarningsNotesAbstract>"
                     "</StatementAppropriationRetainedEarnings>");
}

// The heading is not the profit one, so its items go to the deficit side: 200 becomes
// DispositionDeficit with the loss label. The title still follows the surplus of 100, and the
// appropriations stay empty.
TEST_F(Appropriation, ASectionNotAboutProfitCoversALossEvenWhenThereIsProfit) {
    SetUnappropriated(100);
    PutFacility("利益金処分＋(0)", "文字", "【剰余金処理額】");
    PutFacility("利益金処分２(0)", "文字", "欠損填補");
    PutFacility("利益金処分２￥(0)", "金額", "200");

    make.MakeAppropriation(dm);

    const TRiekiSyobun& a = make.Appropriation;
    EXPECT_EQ(a.StatementTitle, "利益");
    EXPECT_TRUE(a.HasDeficit);
    EXPECT_FALSE(a.HasAppropriations);
    EXPECT_FALSE(a.HasReversal);
    EXPECT_EQ(a.DispositionDeficit[0].Name, "損失処理額");
    EXPECT_EQ(a.DispositionDeficit[0].Amount, "200");
    // Index 2 holds the item of setting 2; index 0 carries the section label and total.
    EXPECT_EQ(a.DispositionDeficit[2].Name, "欠損填補");
    EXPECT_EQ(a.Appropriations[0].Amount, "");
    EXPECT_NE(Xml().find("<DispositionDeficit Label=\"損失処理額\" Amount=\"200\">"
                         "<Item Label=\"欠損填補\">200</Item></DispositionDeficit>"),
              std::string::npos);
}

// No lines are in Order, so the three statement blocks come out empty; rfind with position 0 tests
// that the saved data starts with them.
TEST_F(Appropriation, IsWrittenAfterTheThreeStatementBlocks) {
    SetUnappropriated(100);
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");

    EXPECT_EQ(make.Build(doc, dm, folder.Path() / "ZnRendo.ini"), kBuildDone);

    EXPECT_EQ(SavedData(doc).rfind("<BalanceSheet/><IncomeStatement/>"
                                   "<ScheduleCostGoodsManufactured/>"
                                   "<StatementAppropriationRetainedEarnings><StatementTitle>利益<",
                                   0),
              0u);
}

// Data kind 2 writes no appropriation block and stores no default settings; its cash line gives no
// item either, as the kind-2 NetAssets cases also show.
TEST_F(Appropriation, OtherDataKindsGetTheThreeStatementBlocksOnly) {
    make.DataKind = 2;
    make.Lines[60] = TBALANCE{};
    make.Lines[60].GROUPM1 = "1100";
    make.Lines[60].KNAME = "現金";
    make.Lines[60].ZANDAKA = Amount::FromYen(100);
    make.Order.push_back({"1100", 60});
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");

    EXPECT_EQ(make.Build(doc, dm, folder.Path() / "ZnRendo.ini"), kBuildDone);

    EXPECT_EQ(SavedData(doc), "<BalanceSheet/><IncomeStatement/><ScheduleCostGoodsManufactured/>");
    EXPECT_EQ(Facility("タイトル＋(0)"), std::nullopt);
}

// The year is a Heisei year added to 1988: 21 gives 2009 and 1 gives 1989. Zero, blank or
// non-digit parts, years 100 and -1, and an impossible date such as February 30 all give "".
TEST(MeetingDate, ReadsHeiseiYearsAndGivesNothingForAnythingElse) {
    struct Case {
        const char *year, *month, *day, *expected;
    };
    const Case cases[] = {
        {"21", "6", "28", "2009-06-28"},
        {"1", "1", "8", "1989-01-08"},
        {"0", "0", "0", ""},
        {" ", " ", " ", ""},
        {"0", "6", "28", ""},
        {"二一", "6", "28", ""},
        {"21", "2", "30", ""},
        {"21", "6", "x", ""},
        {"100", "1", "1", ""},
        {"-1", "6", "28", ""},
    };
    for (const Case& c : cases) {
        // The streamed parts name the failing case in the message.
        EXPECT_EQ(HeiseiMeetingDate(c.year, c.month, c.day), c.expected)
            << c.year << "/" << c.month << "/" << c.day;
    }
}

} // namespace
} // namespace zr::test
