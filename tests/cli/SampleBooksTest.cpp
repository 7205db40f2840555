// The demo books read as an accountant reads a company's statements: every balance has the
// sign its nature gives, the balance sheet balances, and the income statement's proportions are
// those of a going business. Checked on the files the export writes.
#include "CliFixture.h"
#include "XmlTree.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <map>

namespace zr::test {
namespace {

// The amounts of one exported file.
class ExportedStatements {
public:
    explicit ExportedStatements(const std::string& bytes) {
        doc_ = ParseIntermediateFile(bytes);
        if (doc_ != nullptr) {
            data_ = Child(xmlDocGetRootElement(doc_.get()), "DATA");
        }
    }
    bool Read() const { return data_ != nullptr; }

    xmlNode* Block(const char* name) const { return Child(data_, name); }
    xmlNode* BalanceSheetPart(const char* name) const { return Child(Block("BalanceSheet"), name); }
    // The Amount of a group element below a block (0 when the group has none).
    static std::int64_t Amount(xmlNode* block, const char* group) {
        xmlNode* node = Child(block, group);
        const std::string text = node != nullptr ? Attr(node, "Amount") : "";
        return text.empty() ? 0 : std::stoll(text);
    }
    // Every item below node, at any depth, by label.
    static std::vector<std::pair<std::string, std::int64_t>> Items(xmlNode* node) {
        std::vector<std::pair<std::string, std::int64_t>> items;
        for (xmlNode* child : Children(node)) {
            if (Name(child) == "Item") {
                items.emplace_back(Attr(child, "Label"), std::stoll(Content(child)));
            } else {
                const auto below = Items(child);
                items.insert(items.end(), below.begin(), below.end());
            }
        }
        return items;
    }
    static std::int64_t Item(xmlNode* node, const std::string& label) {
        for (const auto& [name, yen] : Items(node)) {
            if (name == label) {
                return yen;
            }
        }
        return 0;
    }
    std::int64_t Total(const char* part) const {
        std::int64_t total = 0;
        for (xmlNode* group : Children(BalanceSheetPart(part))) {
            const std::string amount = Attr(group, "Amount");
            total += amount.empty() ? 0 : std::stoll(amount);
        }
        return total;
    }

private:
    XmlDoc doc_;
    xmlNode* data_ = nullptr;
};

bool IsContraAsset(const std::string& label) {
    for (const char* contra : {"貸倒引当金", "減価償却累計額", "割引手形", "裏書手形"}) {
        if (label.find(contra) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct BooksCase {
    const char* name;
    const char* dataSet;
    std::vector<std::string> options;
};

void PrintTo(const BooksCase& entry, std::ostream* os) {
    *os << entry.name;
}

class CorporationBooks : public CliTest, public ::testing::WithParamInterface<BooksCase> {};

TEST_P(CorporationBooks, ReadAsAGoingCompanysStatements) {
    const BooksCase& entry = GetParam();
    if (std::string(entry.dataSet) == "0005") {
        // The old-version data set as the accounting application leaves it after its upgrade.
        RunSqlAsOwner(DataSet("0005") / "qdacc.fdb",
                      "UPDATE ACCVERSION SET MAJOR=9, MINOR1=3, MINOR2=0 WHERE REC=1");
    }
    const CliRun run = ExportAs(entry.dataSet, "books.xml", entry.options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ExportedStatements file(ReadBytes(Out("books.xml")));
    ASSERT_TRUE(file.Read());

    for (const auto& [label, yen] : ExportedStatements::Items(file.BalanceSheetPart("Assets"))) {
        if (IsContraAsset(label)) {
            EXPECT_LE(yen, 0) << label;
        } else {
            EXPECT_GE(yen, 0) << label;
        }
    }
    for (const auto& [label, yen] :
         ExportedStatements::Items(file.BalanceSheetPart("Liabilities"))) {
        EXPECT_GE(yen, 0) << label;
    }
    xmlNode* netAssets = file.BalanceSheetPart("NetAssets");
    const std::int64_t equity = ExportedStatements::Item(netAssets, "株主資本") +
                                ExportedStatements::Item(netAssets, "評価・換算差額等") +
                                ExportedStatements::Item(netAssets, "新株予約権");
    EXPECT_GT(ExportedStatements::Item(netAssets, "資本金"), 0);
    EXPECT_GT(ExportedStatements::Item(netAssets, "繰越利益剰余金"), 0);
    EXPECT_EQ(file.Total("Assets"), file.Total("Liabilities") + equity);

    xmlNode* income = file.Block("IncomeStatement");
    const std::int64_t sales = ExportedStatements::Amount(income, "NetSales");
    const std::int64_t cost = ExportedStatements::Amount(income, "CostOfSales");
    const std::int64_t preTax = ExportedStatements::Amount(income, "IncomeBeforeIncomeTaxes");
    const std::int64_t taxes = ExportedStatements::Amount(income, "IncomeTaxes");
    const std::int64_t net = ExportedStatements::Amount(income, "NetIncome");
    ASSERT_GT(sales, 0);
    ASSERT_GT(preTax, 0);
    EXPECT_EQ(preTax - taxes, net);
    EXPECT_TRUE(net * 100 >= sales * 1 && net * 100 <= sales * 15) << net << " of " << sales;
    EXPECT_TRUE(taxes * 100 >= preTax * 20 && taxes * 100 <= preTax * 45)
        << taxes << " of " << preTax;
    EXPECT_TRUE(cost * 100 >= sales * 40 && cost * 100 <= sales * 90) << cost << " of " << sales;
}

INSTANTIATE_TEST_SUITE_P(
    , CorporationBooks,
    ::testing::Values(BooksCase{"ManufacturerYear", "0001", {}},
                      BooksCase{"ManufacturerFirstHalf", "0001", {"--to", "7"}},
                      // Entry from the seventh month: the export computes the whole year only.
                      BooksCase{"LateEntryYear", "0003", {}},
                      BooksCase{"OldVersionYear", "0005", {}},
                      BooksCase{"OldVersionFirstHalf", "0005", {"--to", "7"}}),
    [](const ::testing::TestParamInfo<BooksCase>& info) { return std::string(info.param.name); });

// The medical corporation's appropriation starts from the profit carried forward and the
// year's result, and leaves something to carry forward after the appropriations.
TEST_F(CliTest, MedicalAppropriationFollowsTheYearsResult) {
    const CliRun run = ExportAs("0002", "medical.xml");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ExportedStatements file(ReadBytes(Out("medical.xml")));
    ASSERT_TRUE(file.Read());
    const std::int64_t carried =
        ExportedStatements::Item(file.BalanceSheetPart("NetAssets"), "前期繰越利益");
    const std::int64_t net = ExportedStatements::Amount(file.Block("IncomeStatement"), "NetIncome");
    xmlNode* appropriation = Child(file.Block("StatementAppropriationRetainedEarnings"),
                                   "AppropriationUnappropriatedRetainedEarningsEndYearAbstract");
    const std::int64_t unappropriated =
        ExportedStatements::Amount(appropriation, "UnappropriatedRetainedEarningsEndYear");
    EXPECT_GT(carried, 0);
    EXPECT_GT(net, 0);
    EXPECT_EQ(unappropriated, carried + net);
    EXPECT_GT(unappropriated +
                  ExportedStatements::Amount(appropriation, "ReversalVoluntaryReserve"),
              ExportedStatements::Amount(appropriation, "Appropriations"));
}

} // namespace
} // namespace zr::test
