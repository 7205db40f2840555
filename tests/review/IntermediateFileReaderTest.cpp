/*
 * Checks what ParseIntermediateFile makes of a file: a small corporation's file built with
 * FileWithData around one copy of every block, the golden files, and a caption escaped twice, each
 * read back into statement trees, equity columns, notes and appropriation. A parameterized suite
 * feeds bytes that are not such a file and expects EIntermediateFileError with a given phrase in
 * its message. The last test parses files whose XML declaration is absent, names UTF-8 or has no
 * encoding, and expects CheckFormat's format/declaration check to fail for each while parsing
 * itself goes through.
 */
#include "GoldenCopy.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

using review::EIntermediateFileError;
using review::ParseIntermediateFile;

// Every block as the export writes it, small.
constexpr const char* kCorporationData =
    "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"流動資産\" Amount=\"900\">"
    "<Item Label=\"現金\">1000</Item><Item Label=\"貸倒引当金\">-100</Item></CurrentAssets>"
    "<NoncurrentAssets Label=\"固定資産\" Amount=\"50\"><PropertyPlantAndEquipment "
    "Label=\"有形固定資産\" Amount=\"50\"><Item Label=\"研究開発費～試作①\">50</Item>"
    "</PropertyPlantAndEquipment></NoncurrentAssets><DeferredAssets Label=\"繰延資産\"/>"
    "</Assets></BalanceSheet>"
    "<IncomeStatement><NetSales Label=\"売上高\" Amount=\"70\"><Item Label=\"売上高\">70</Item>"
    "</NetSales><IncomeTaxes Label=\"法人税等\"/></IncomeStatement>"
    "<ScheduleCostGoodsManufactured><MaterialCost Label=\"材料費\" Amount=\"30\"/>"
    "<Item Label=\"当期製造原価\">30</Item></ScheduleCostGoodsManufactured>"
    "<StatementChangesNetAssets><Select>1</Select><ChangesNetAssetsItem>"
    "<AccountList>資本金</AccountList><BalanceEndPreviousPeriod>500</BalanceEndPreviousPeriod>"
    "<ChangesItemsDuringPeriod><TotalChangesItemsDuringPeriod/></ChangesItemsDuringPeriod>"
    "<BalanceEndCurrentPeriod>500</BalanceEndCurrentPeriod></ChangesNetAssetsItem>"
    "<ChangesNetAssetsItem><AccountList>繰越利益剰余金</AccountList>"
    "<BalanceEndPreviousPeriod>400</BalanceEndPreviousPeriod><ChangesItemsDuringPeriod>"
    "<TotalChangesItemsDuringPeriod>-30</TotalChangesItemsDuringPeriod><ChangesItem>"
    "<Reason>剰余金の配当</Reason><Amount>-40</Amount></ChangesItem><ChangesItem>"
    "<Reason>当期純利益</Reason><Amount>10</Amount></ChangesItem></ChangesItemsDuringPeriod>"
    "<BalanceEndCurrentPeriod>370</BalanceEndCurrentPeriod></ChangesNetAssetsItem>"
    "</StatementChangesNetAssets>"
    "<ListNotesNonConsolidated><DepreciationTangibleAssets><Line>45800000&#13;\n</Line>"
    "</DepreciationTangibleAssets><SignificantAccountingPoliciesOther>"
    "<SignificantAccountingPoliciesItemName><Line>消費税等の会計処理</Line>"
    "</SignificantAccountingPoliciesItemName></SignificantAccountingPoliciesOther>"
    "<ValuationBasisValuationMethodInventories><Line>製品：総平均法</Line>"
    "<Line>貯蔵品：最終仕入原価法</Line></ValuationBasisValuationMethodInventories>"
    "</ListNotesNonConsolidated>";

// Company and the year's dates come from the BASIC block FileWithData writes around the data, not
// from kCorporationData.
TEST(IntermediateFileReader, ReadsEveryBlockOfACorporationsFile) {
    const review::IntermediateFile file = ParseIntermediateFile(FileWithData(kCorporationData));
    EXPECT_EQ(file.Company, "株式会社テスト");
    EXPECT_EQ(file.YearFrom, "20180401");
    EXPECT_EQ(file.YearTo, "20190331");
    EXPECT_FALSE(file.Medical());

    // Groups nest as written, with their amounts; items carry theirs as text.
    const review::StatementLine* current = file.BalanceSheet.Find("CurrentAssets");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Label, "流動資産");
    // The group's amount is the one written in its attribute; here it equals its items, 1000 and
    // -100, summed.
    EXPECT_EQ(current->Amount, 900);
    ASSERT_EQ(current->Lines.size(), 2u);
    EXPECT_TRUE(current->Lines[1].IsItem());
    // An allowance keeps the negative sign the file writes it with.
    EXPECT_EQ(current->Lines[1].Amount, -100);
    // CP932 characters that glibc's Shift_JIS lacks come through.
    EXPECT_EQ(file.BalanceSheet.Find("PropertyPlantAndEquipment")->Lines.at(0).Label,
              "研究開発費～試作①");
    // A section is written without an amount, a group of zero likewise.
    EXPECT_EQ(file.BalanceSheet.Find("Assets")->Amount, std::nullopt);
    // DeferredAssets has no Amount attribute, so its Amount is empty like the section's, and
    // Value() reads that as 0.
    EXPECT_EQ(file.BalanceSheet.Find("DeferredAssets")->Value(), 0);
    // An empty element still becomes a line that Find returns.
    EXPECT_NE(file.IncomeStatement.Find("IncomeTaxes"), nullptr);

    // The cost of goods manufactured is an item directly under its block.
    ASSERT_EQ(file.Manufacturing.Lines.size(), 2u);
    EXPECT_TRUE(file.Manufacturing.Lines[1].IsItem());
    // Lines[0] is the MaterialCost group and Lines[1] the item 当期製造原価.
    EXPECT_EQ(file.Manufacturing.Lines[1].Amount, 30);

    ASSERT_TRUE(file.Equity.has_value());
    ASSERT_EQ(file.Equity->size(), 2u);
    // 資本金's total of changes is an empty element, read as no value rather than zero.
    EXPECT_EQ(file.Equity->at(0).TotalChanges, std::nullopt);
    const review::EquityColumn& retained = file.Equity->at(1);
    EXPECT_EQ(retained.Item, "繰越利益剰余金");
    EXPECT_EQ(retained.Opening, 400);
    // The written figures agree with each other: -40 + 10 = -30 and 400 - 30 = 370.
    EXPECT_EQ(retained.TotalChanges, -30);
    ASSERT_EQ(retained.Changes.size(), 2u);
    EXPECT_EQ(retained.Changes[1].Reason, "当期純利益");
    EXPECT_EQ(retained.Changes[1].Amount, 10);
    EXPECT_EQ(retained.Closing, 370);

    // Notes: amounts end in CR LF in the file, texts keep one Line per line, and an item of a
    // repeating group lies one deeper.
    ASSERT_TRUE(file.Notes.has_value());
    ASSERT_EQ(file.Notes->size(), 4u);
    // The amount 45800000 is followed by &#13; and a line feed in the file, and both are dropped.
    EXPECT_EQ(file.Notes->at(0).Lines, std::vector<std::string>{"45800000"});
    // SignificantAccountingPoliciesOther has no Line of its own, so its entry has no lines, and
    // the item inside it follows as the next entry, one level deeper.
    EXPECT_TRUE(file.Notes->at(1).Lines.empty());
    EXPECT_EQ(file.Notes->at(2).Element, "SignificantAccountingPoliciesItemName");
    EXPECT_EQ(file.Notes->at(2).Depth, 1);
    // Each Line element gives one text line: the two valuation methods make two.
    EXPECT_EQ(file.Notes->at(3).Lines.size(), 2u);
    // A corporation's file has no appropriation block, so none is read.
    EXPECT_FALSE(file.Appropriation.has_value());
}

TEST(IntermediateFileReader, ReadsTheReviewedFiles) {
    for (const char* name : {"0001-full-year", "0001-first-half-tax-excluded", "0003"}) {
        const review::IntermediateFile file = ParseIntermediateFile(GoldenBytes(name));
        EXPECT_FALSE(file.Company.empty()) << name;
        EXPECT_FALSE(file.Medical()) << name;
        EXPECT_NE(file.BalanceSheet.Find("NetAssets"), nullptr) << name;
        EXPECT_TRUE(file.Equity.has_value()) << name;
    }
    // 0002 is the medical corporation's file: it carries the appropriation and has neither a cost
    // of manufacturing nor an equity statement.
    const review::IntermediateFile medical = ParseIntermediateFile(GoldenBytes("0002"));
    ASSERT_TRUE(medical.Medical());
    const review::Appropriation& appropriation = *medical.Appropriation;
    EXPECT_FALSE(appropriation.Title.empty());
    ASSERT_FALSE(appropriation.Amounts.empty());
    EXPECT_EQ(appropriation.Amounts[0].Element, "UnappropriatedRetainedEarningsEndYear");
    EXPECT_EQ(appropriation.Amounts[0].Lines.size(), 1u);
    EXPECT_FALSE(appropriation.Directors.empty());
    EXPECT_EQ(appropriation.Auditors.size(), 2u);
    EXPECT_TRUE(medical.Manufacturing.Empty());
    EXPECT_FALSE(medical.Equity.has_value());
}

TEST(IntermediateFileReader, UndoesTheWritersOwnEscapingOnce) {
    // The writer escapes a caption before the serializer does: "R&D <1>" is stored as
    // "R&amp;amp;D &amp;lt;1&amp;gt;".
    const review::IntermediateFile file = ParseIntermediateFile(FileWithData(
        "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"R&amp;amp;D "
        "&amp;lt;1&amp;gt;\" Amount=\"5\"><Item Label=\"&amp;quot;a&amp;apos;\">5</Item>"
        "</CurrentAssets></Assets></BalanceSheet>"));
    // The parser removes the serializer's layer and the reader the writer's, once each, so
    // &amp;amp; ends as a single &.
    const review::StatementLine* group = file.BalanceSheet.Find("CurrentAssets");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Label, "R&D <1>");
    // Quote and apostrophe entities are undone the same way.
    EXPECT_EQ(group->Lines.at(0).Label, "\"a'");
}

// One refused input: name titles the case, bytes are parsed, and says must occur in the error's
// message.
struct NotAFile {
    const char* name;
    std::string bytes;
    std::string says;
};
void PrintTo(const NotAFile& input, std::ostream* os) {
    *os << input.name;
}

class RefusesWhatIsNotAnIntermediateFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(RefusesWhatIsNotAnIntermediateFile, SayingWhy) {
    // Any other exception escapes the catch and fails the test under googletest, so only this
    // error type with the expected phrase passes.
    try {
        ParseIntermediateFile(GetParam().bytes);
        FAIL() << "read as an intermediate file";
    } catch (const EIntermediateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos)
            << error.what();
    }
}

// The instantiation has no prefix and each case is named by its name field; Truncated keeps the
// first half of golden 0003, so its XML ends mid-document.
INSTANTIATE_TEST_SUITE_P(
    , RefusesWhatIsNotAnIntermediateFile,
    ::testing::Values(
        NotAFile{"Empty", "", "not"},
        NotAFile{"PlainText", "company,amount\n1,2\n", "not well-formed XML"},
        NotAFile{"Truncated", GoldenBytes("0003").substr(0, GoldenBytes("0003").size() / 2),
                 "not well-formed XML"},
        NotAFile{"AnotherDocument", "<?xml version=\"1.0\"?><html><body/></html>",
                 "\"html\", not the REPORT"},
        NotAFile{"NoStatements", "<?xml version=\"1.0\"?><REPORT><SYSTEM/></REPORT>", "no DATA"},
        NotAFile{"AmountNotANumber",
                 FileWithData("<BalanceSheet><Assets Label=\"x\"><CurrentAssets Label=\"流動資産\" "
                              "Amount=\"12a\"/></Assets></BalanceSheet>"),
                 "CurrentAssets \"流動資産\" is not a whole number"},
        NotAFile{"ItemAmountWithDecimals",
                 FileWithData("<IncomeStatement><NetSales Label=\"売上高\"><Item "
                              "Label=\"売上\">10.5</Item></NetSales></IncomeStatement>"),
                 "Item \"売上\" is not a whole number"}),
    [](const ::testing::TestParamInfo<NotAFile>& info) { return std::string(info.param.name); });

// The declaration the filing application needs: version 1.0 and the Shift_JIS encoding.
TEST(FormatChecks, NameADeclarationTheFilingApplicationDoesNotTake) {
    // The report has no declaration; the cases below put each variant before it.
    const std::string report = "<REPORT><SYSTEM/><BASIC/><DATA><BalanceSheet/><IncomeStatement/>"
                               "<ScheduleCostGoodsManufactured/></DATA></REPORT>";
    // Each pair holds the bytes and a phrase the declaration check's Detail must contain.
    const std::pair<std::string, const char*> cases[] = {
        {report, "XML宣言"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + report, "\"UTF-8\""},
        {"<?xml version=\"1.0\"?>" + report, "encoding が \"\""},
    };
    for (const auto& [bytes, says] : cases) {
        // ParseIntermediateFile accepts all three, so the wrong declaration is reported by
        // CheckFormat rather than refused by the parser.
        const std::vector<review::CheckResult> checks =
            review::CheckFormat(ParseIntermediateFile(bytes));
        const auto declaration =
            std::find_if(checks.begin(), checks.end(), [](const review::CheckResult& check) {
                // Only the check with this id is looked at; the other checks' results are not
                // asserted.
                return check.Id == "format/declaration";
            });
        ASSERT_NE(declaration, checks.end());
        EXPECT_EQ(declaration->State, review::CheckState::Failed) << bytes;
        // A declaration without encoding is reported as an empty encoding name.
        EXPECT_NE(declaration->Detail.find(says), std::string::npos) << declaration->Detail;
    }
}

} // namespace
} // namespace zr::test
