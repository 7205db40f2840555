#include "corptax/ConfirmationSummary.h"

#include "corptax/HojinZeiDataExport.h"
#include "data/database/EraTable.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// The block the tests expect after the conditions or file block, including the blank separator
// line that comes before it.
const Lines kRestrictions = {
    "", "【制限事項】",
    " １）法人決算書＞個別注記表タブ＞テンプレートで「ゼノム連動」選択時に限り、",
    " 　　個別注記表の連動をおこないます。"};

// An export object as the data page leaves it for a year from April to March closing at the
// month end.
class ConfirmationSummaryTest : public ::testing::Test {
protected:
    // The environment variable is set before the export object is constructed, so the object is
    // made with the scratch folder already in place.
    ConfirmationSummaryTest() {
        env_.Set("ZENOMU_APPDATA", (folder_.Path() / "appdata").string());
        exportObject_ = std::make_unique<THojinZeiDataExport>(0, "", TAppInfoRec{});
        THojinZeiDataExport& e = *exportObject_;
        e.CompanyName = "株式会社　ゼノム工業";
        e.FiscalTermNo = 12;
        e.PeriodStart = Date::FromYmd(2024, 4, 1);
        e.PeriodEnd = Date::FromYmd(2025, 3, 31);
        e.ClosingDay = 99;
        // Periods holds the first and last cell of the range to compute. With 0 to 15 and
        // LastPeriod 15, the range is the whole year, April to March.
        e.Conditions.Periods = {0, 15};
        e.Conditions.LastPeriod = 15;
        e.ExportFile = "/home/tax/2025/ゼノム.xml";
    }

    // The line naming the period to compute.
    std::string PeriodLine(const TEraTable* eras = nullptr) {
        return ConfirmationSummary(*exportObject_, true, "/docs", eras).at(6);
    }

    // Declared before env_ and exportObject_, so the folder is destroyed after both of them.
    TestFolder folder_;
    EnvGuard env_;
    std::unique_ptr<THojinZeiDataExport> exportObject_;
};

// With the file flag true, the summary carries the 【中間ﾌｧｲﾙ】 block. An absolute export path appears
// there unchanged.
TEST_F(ConfirmationSummaryTest, WholeSummaryWithTheFileBlock) {
    exportObject_->Conditions.Tax = TaxPresentation::Excluded;
    Lines expected = {"【連動元情報】",
                      " 会社名        : 株式会社　ゼノム工業",
                      " 会計年度      : 12 期",
                      " 会計期間      : 2024年 4月 1日 ～ 2025年 3月31日",
                      "",
                      "【計算条件】",
                      " 計算対象期間  : 2024年 4月 ～ 25年 3月",
                      " 消費税計算区分: 税抜き",
                      "",
                      "【中間ﾌｧｲﾙ】",
                      " /home/tax/2025/ゼノム.xml"};
    // The restriction notes follow the file block directly.
    expected.insert(expected.end(), kRestrictions.begin(), kRestrictions.end());
    EXPECT_EQ(ConfirmationSummary(*exportObject_, true, "/docs", nullptr), expected);
}

// Passing false leaves out the file block, so the notes follow the tax line at index 8. A term
// number of 0 prints as a hyphen, and the Tax value the fixture leaves alone prints as 税込み.
TEST_F(ConfirmationSummaryTest, WithAHostNoFileBlockAndWithoutATermAHyphen) {
    exportObject_->FiscalTermNo = 0;
    const Lines lines = ConfirmationSummary(*exportObject_, false, "/docs", nullptr);
    EXPECT_EQ(lines.at(2), " 会計年度      : - 期");
    EXPECT_EQ(lines.at(7), " 消費税計算区分: 税込み");
    const Lines tail(lines.begin() + 8, lines.end());
    EXPECT_EQ(tail, kRestrictions);
}

// A name with no folder is shown joined to the documents folder, but ExportFile itself keeps the
// bare name. A relative name that has a folder part is returned as it stands and is not joined.
TEST_F(ConfirmationSummaryTest, ABareFileNameLiesInTheDocumentsFolder) {
    exportObject_->ExportFile = "kessan.xml";
    EXPECT_EQ(ConfirmationSummary(*exportObject_, true, "/home/tax/ドキュメント", nullptr).at(10),
              " /home/tax/ドキュメント/kessan.xml");
    EXPECT_EQ(exportObject_->ExportFile, "kessan.xml");
    EXPECT_EQ(ResolveExportFile("kessan.xml", "/docs"), fs::path("/docs/kessan.xml"));
    EXPECT_EQ(ResolveExportFile("out/kessan.xml", "/docs"), fs::path("out/kessan.xml"));
}

TEST_F(ConfirmationSummaryTest, PeriodLineFollowsThePeriodsAndTheClosingDay) {
    struct Case {
        Date start;
        int closingDay;
        int from, to, lastNo;
        const char* line;
    };
    const Date april = Date::FromYmd(2024, 4, 1);
    const Case cases[] = {
        // A single period names its month; the first-quarter settlement belongs to June.
        {april, 99, 3, 3, 15, " 計算対象期間  : 2024年 6月"},
        {april, 99, 0, 7, 15, " 計算対象期間  : 2024年 4月 ～ 24年 9月"},
        {april, 99, 8, 15, 15, " 計算対象期間  : 2024年10月 ～ 25年 3月"},
        // A year of eight months ends with its settlement period 10 after the month of cell 9.
        {april, 99, 0, 10, 10, " 計算対象期間  : 2024年 4月 ～ 24年11月"},
        // Closing on the 20th from the 21st: every month ends in the following calendar month.
        {Date::FromYmd(2024, 4, 21), 20, 0, 15, 15, " 計算対象期間  : 2024年 5月 ～ 25年 4月"},
        // A closing day the calendar does not know leaves the first day.
        {april, 31, 0, 15, 15, " 計算対象期間  : 2024年 4月 ～ 24年 4月"},
    };
    // Each case overwrites the same four fields of the shared object. The failure output names the
    // case by its range and last cell.
    for (const Case& c : cases) {
        exportObject_->PeriodStart = c.start;
        exportObject_->ClosingDay = c.closingDay;
        exportObject_->Conditions.Periods = {c.from, c.to};
        exportObject_->Conditions.LastPeriod = c.lastNo;
        EXPECT_EQ(PeriodLine(), c.line) << c.from << "-" << c.to << " of " << c.lastNo;
    }
}

// With an era table, both date lines switch to era form with the year padded to width, e.g. 2024
// becomes 令和  6年.
TEST_F(ConfirmationSummaryTest, EraDatesWhenTheOperatorUsesThem) {
    TEraTable eras;
    eras.Assign(TEraTable::BuiltIn());
    const Lines lines = ConfirmationSummary(*exportObject_, true, "/docs", &eras);
    EXPECT_EQ(lines.at(3), " 会計期間      : 令和  6年 4月 1日 ～ 令和  7年 3月31日");
    EXPECT_EQ(lines.at(6), " 計算対象期間  : 令和  6年 4月 ～ 令和  7年 3月");
}

// An empty result means the name is accepted; otherwise the result is the message to show. Several
// names count as missing: an empty name, a name ending in a separator, and a name whose file part
// is only spaces, tabs or ideographic spaces. A file directly under / (also written //) is refused
// as the root. Relative names and names with inner spaces pass.
TEST(ExportFileName, RefusesNoFileAndTheRootFolder) {
    const std::string missing =
        "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
    const std::string root = "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r"
                             "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    const struct {
        const char* name;
        std::string refusal;
    } cases[] = {
        {"", missing},          {"/home/tax/", missing}, {"/kessan.xml", root},
        {"//kessan.xml", root}, {"/tmp/kessan.xml", ""}, {"kessan.xml", ""},
        {"out/kessan.xml", ""}, {"   ", missing},        {"/tmp/ \t", missing},
        {"/tmp/　　", missing}, {" kessan .xml", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportFileNameRefusal(c.name), c.refusal) << c.name;
    }
}

// In the first call, the kind is the type name alone and the period uses slashes.
TEST(DataInfoLines, KindNameYearAndPeriod) {
    TACCINF info;
    info.DATATYPE = 1;
    info.DataTypeName = "法人";
    info.SHOUGOU = "株式会社ゼノム";
    info.NENDO = 7;
    info.KISHU = Date::FromYmd(2024, 4, 1);
    info.KIMATU = Date::FromYmd(2025, 3, 31);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(DataInfoLines(info, nullptr), (Pairs{{"データ区分", "法人"},
                                                   {"会社名", "株式会社ゼノム"},
                                                   {"会計年度", "7期"},
                                                   {"会計期間", "2024/04/01 ～ 2025/03/31"}}));

    // With DATATYPE 3 and a code type name, the kind joins the two names with ／ and the name label
    // becomes 法人名. The era table prefixes each date with its era.
    info.DATATYPE = 3;
    info.DataTypeName = "医療法人";
    info.CodeTypeName = "一般";
    info.SHOUGOU = "医療法人社団ゼノム会";
    TEraTable eras;
    eras.Assign(TEraTable::BuiltIn());
    EXPECT_EQ(DataInfoLines(info, &eras), (Pairs{{"データ区分", "医療法人／一般"},
                                                 {"法人名", "医療法人社団ゼノム会"},
                                                 {"会計年度", "7期"},
                                                 {"会計期間", "令和 06/04/01 ～ 令和 07/03/31"}}));
}

} // namespace
} // namespace zr::test
