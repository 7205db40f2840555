#include "GoldenCopy.h"
#include "review/IntermediateFile.h"

#include <gtest/gtest.h>

namespace zr::test {
namespace {

using review::EIntermediateFileError;
using review::ParseIntermediateFile;

TEST(IntermediateFileReader, ReadsEveryBlockOfACorporationsFile) {
    const review::IntermediateFile file = ParseIntermediateFile(GoldenBytes("0001-full-year"));
    EXPECT_EQ(file.Company, "株式会社ゼノム製作所");
    EXPECT_EQ(file.YearFrom, "20180401");
    EXPECT_EQ(file.YearTo, "20190331");
    EXPECT_FALSE(file.Medical());

    // Groups nest as written, with their amounts; items carry theirs as text.
    const review::StatementLine* tangible = file.BalanceSheet.Find("PropertyPlantAndEquipment");
    ASSERT_NE(tangible, nullptr);
    EXPECT_EQ(tangible->Label, "有形固定資産");
    EXPECT_EQ(tangible->Amount, 122034380);
    ASSERT_FALSE(tangible->Lines.empty());
    EXPECT_EQ(tangible->Lines[0].Label, "建物");
    EXPECT_EQ(tangible->Lines[0].Amount, 27730000);
    EXPECT_EQ(tangible->Lines[1].Amount, -3432000);
    // A section is written without an amount.
    EXPECT_EQ(file.BalanceSheet.Find("Assets")->Amount, std::nullopt);

    // CP932 characters that glibc's Shift_JIS lacks come through.
    const review::StatementLine* expenses =
        file.IncomeStatement.Find("SellingGeneralAndAdministrativeExpenses");
    ASSERT_NE(expenses, nullptr);
    bool found = false;
    for (const review::StatementLine& item : expenses->Lines) {
        found = found || item.Label == "研究開発費～試作①";
    }
    EXPECT_TRUE(found);

    // The cost of goods manufactured is an item directly under its block.
    EXPECT_TRUE(file.Manufacturing.Lines.back().IsItem());
    EXPECT_EQ(file.Manufacturing.Lines.back().Amount, 51738133);

    ASSERT_TRUE(file.Equity.has_value());
    const review::EquityColumn& retained = file.Equity->at(5);
    EXPECT_EQ(retained.Item, "繰越利益剰余金");
    EXPECT_EQ(retained.Opening, 488562000);
    EXPECT_EQ(retained.TotalChanges, -10247511);
    ASSERT_EQ(retained.Changes.size(), 4u);
    EXPECT_EQ(retained.Changes[3].Reason, "当期純利益");
    EXPECT_EQ(retained.Changes[3].Amount, -7834511);
    EXPECT_EQ(retained.Closing, 478314489);
    EXPECT_EQ(file.Equity->at(0).TotalChanges, std::nullopt);

    // Notes: amounts end in CR LF in the file, texts keep one Line per line.
    ASSERT_TRUE(file.Notes.has_value());
    bool sawAmount = false;
    bool sawTwoLines = false;
    for (const review::NoteEntry& note : *file.Notes) {
        if (note.Element == "DepreciationTangibleAssets") {
            sawAmount = note.Lines == std::vector<std::string>{"45800000"};
        }
        if (note.Element == "ValuationBasisValuationMethodInventories") {
            sawTwoLines = note.Lines.size() == 2;
        }
        if (note.Element == "SignificantAccountingPoliciesItemName") {
            EXPECT_EQ(note.Depth, 1);
        }
    }
    EXPECT_TRUE(sawAmount);
    EXPECT_TRUE(sawTwoLines);
    EXPECT_FALSE(file.Appropriation.has_value());
}

TEST(IntermediateFileReader, ReadsTheAppropriationOfAMedicalCorporation) {
    const review::IntermediateFile file = ParseIntermediateFile(GoldenBytes("0002"));
    EXPECT_TRUE(file.Medical());
    const review::Appropriation& appropriation = *file.Appropriation;
    EXPECT_EQ(appropriation.Title, "利益");
    ASSERT_EQ(appropriation.Amounts.size(), 3u);
    EXPECT_EQ(appropriation.Amounts[0].Element, "UnappropriatedRetainedEarningsEndYear");
    EXPECT_EQ(appropriation.Amounts[0].Amount, 155571010);
    EXPECT_EQ(appropriation.Amounts[2].Lines.size(), 2u);
    EXPECT_EQ(appropriation.DirectorsDate, "2018-06-28");
    EXPECT_FALSE(appropriation.Directors.empty());
    EXPECT_EQ(appropriation.Auditors.size(), 2u);
    EXPECT_TRUE(file.Manufacturing.Empty());
    EXPECT_FALSE(file.Equity.has_value());
}

TEST(IntermediateFileReader, UndoesTheWritersOwnEscapingOnce) {
    // The writer escapes a caption before the serializer does: "R&D <1>" is stored as
    // "R&amp;amp;D &amp;lt;1&amp;gt;".
    const review::IntermediateFile file = ParseIntermediateFile(FileWithData(
        "<BalanceSheet><Assets Label=\"資産の部\"><CurrentAssets Label=\"R&amp;amp;D "
        "&amp;lt;1&amp;gt;\" Amount=\"5\"><Item Label=\"&amp;quot;a&amp;apos;\">5</Item>"
        "</CurrentAssets></Assets></BalanceSheet>"));
    const review::StatementLine* group = file.BalanceSheet.Find("CurrentAssets");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Label, "R&D <1>");
    EXPECT_EQ(group->Lines.at(0).Label, "\"a'");
}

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
    try {
        ParseIntermediateFile(GetParam().bytes);
        FAIL() << "read as an intermediate file";
    } catch (const EIntermediateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos)
            << error.what();
    }
}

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

} // namespace
} // namespace zr::test
