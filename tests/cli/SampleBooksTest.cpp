// The demo books read as an accountant reads a company's statements: every balance has the
// sign its nature gives, the balance sheet balances, and the income statement's proportions are
// those of a going business. Checked on the files the export writes.
#include "CliFixture.h"
#include "XmlTree.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <map>
#include <set>

namespace zr::test {
namespace {

// The amounts of one exported file.
class ExportedStatements {
public:
    // data_ stays null when parsing gives no document, and Read() reports that; callers assert
    // Read() before using any accessor.
    explicit ExportedStatements(const std::string& bytes) {
        doc_ = ParseIntermediateFile(bytes);
        if (doc_ != nullptr) {
            data_ = Child(xmlDocGetRootElement(doc_.get()), "DATA");
        }
    }
    bool Read() const { return data_ != nullptr; }

    xmlNode* Block(const char* name) const { return Child(data_, name); }
    std::string Basic(const char* name) const {
        return Content(Child(Child(xmlDocGetRootElement(doc_.get()), "BASIC"), name));
    }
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
    // Returns the first item with exactly this label in document order, or 0, so an absent label
    // and a zero amount look alike.
    static std::int64_t Item(xmlNode* node, const std::string& label) {
        for (const auto& [name, yen] : Items(node)) {
            if (name == label) {
                return yen;
            }
        }
        return 0;
    }
    // Adds only the Amount attributes of the part's direct children; items nested below them are
    // not counted again, and a child without Amount adds 0.
    std::int64_t Total(const char* part) const {
        std::int64_t total = 0;
        for (xmlNode* group : Children(BalanceSheetPart(part))) {
            const std::string amount = Attr(group, "Amount");
            total += amount.empty() ? 0 : std::stoll(amount);
        }
        return total;
    }

private:
    // doc_ owns the parsed tree and data_ points into it, so data_ is valid only while this object
    // lives.
    XmlDoc doc_;
    xmlNode* data_ = nullptr;
};

// Matches by substring, so a label that merely contains one of these words counts too: allowance
// for doubtful accounts, accumulated depreciation, discounted notes and endorsed notes. Such a
// label is expected with a sign of zero or below among the assets.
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
    // Extra command-line words passed to the export after the data set and output name.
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

    // Every other asset item must be zero or above; any contra item must be zero or below.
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
    // Equity is the sum of the three net-assets subtotals, looked up by label; the check below
    // needs assets to equal liabilities plus that sum exactly.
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
    // These are assertions so that the proportion checks never run against zero sales or zero
    // pre-tax income.
    ASSERT_GT(sales, 0);
    ASSERT_GT(preTax, 0);
    EXPECT_EQ(preTax - taxes, net);
    // The ratios are compared by cross-multiplying in integers, with no division. With sales of
    // 10,000,000, net income must lie between 100,000 and 1,500,000, and cost of sales between
    // 4,000,000 and 9,000,000.
    EXPECT_TRUE(net * 100 >= sales * 1 && net * 100 <= sales * 15) << net << " of " << sales;
    // Taxes must be 20 to 45 percent of pre-tax income; with pre-tax income of 1,000,000 that is
    // 200,000 to 450,000.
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
    // The profit brought forward is read from the net-assets part; if its label were absent, Item
    // would give 0 and the positive check would fail.
    const std::int64_t carried =
        ExportedStatements::Item(file.BalanceSheetPart("NetAssets"), "前期繰越利益");
    const std::int64_t net = ExportedStatements::Amount(file.Block("IncomeStatement"), "NetIncome");
    xmlNode* appropriation = Child(file.Block("StatementAppropriationRetainedEarnings"),
                                   "AppropriationUnappropriatedRetainedEarningsEndYearAbstract");
    const std::int64_t unappropriated =
        ExportedStatements::Amount(appropriation, "UnappropriatedRetainedEarningsEndYear");
    EXPECT_GT(carried, 0);
    EXPECT_GT(net, 0);
    // The unappropriated earnings at year end must equal the profit brought forward plus the
    // year's net income.
    EXPECT_EQ(unappropriated, carried + net);
    // Adding the reserves reversed must leave more than the appropriations take, so something
    // remains to carry forward.
    EXPECT_GT(unappropriated +
                  ExportedStatements::Amount(appropriation, "ReversalVoluntaryReserve"),
              ExportedStatements::Amount(appropriation, "Appropriations"));

    // A reserve reversed is one the balance sheet holds.
    for (const auto& [label, yen] :
         ExportedStatements::Items(Child(appropriation, "ReversalVoluntaryReserve"))) {
        // Cutting the label before the reversal suffix gives the reserve's own label; with no
        // suffix, rfind gives npos and the whole label is kept.
        const std::string reserve = label.substr(0, label.rfind("取崩額"));
        EXPECT_GE(ExportedStatements::Item(file.BalanceSheetPart("NetAssets"), reserve), yen)
            << label;
    }
    // The audit and the meeting approve a year that has ended.
    const std::string yearEnd = file.Basic("JIGYOUNENDOTO");
    xmlNode* signing = Child(file.Block("StatementAppropriationRetainedEarnings"),
                             "StatementAppropriationRetainedEarningsNotesAbstract");
    for (const auto& [report, date] :
         {std::pair{"DirectorsReportAbstract", "DirectorsReportingDate"},
          std::pair{"AuditorsReportAbstract", "AuditorsReportingDate"}}) {
        std::string day = Content(Child(Child(signing, report), date));
        // With the hyphens removed, the dates compare as strings; this orders them correctly only
        // when both have the same digit layout as the year end.
        std::erase(day, '-');
        EXPECT_GT(day, yearEnd) << date;
    }
}

// The medical layout's subtotals show what they add up: treatment revenue both kinds of
// treatment, the net assets each line once with the year's profit above the unappropriated.
TEST_F(CliTest, MedicalStatementsShowEachLineOnce) {
    const CliRun run = ExportAs("0002", "medical.xml");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ExportedStatements file(ReadBytes(Out("medical.xml")));
    ASSERT_TRUE(file.Read());
    xmlNode* sales = Child(file.Block("IncomeStatement"), "NetSales");
    // Treatment revenue must equal inpatient plus outpatient treatment revenue.
    EXPECT_EQ(ExportedStatements::Item(sales, "診療収益計"),
              ExportedStatements::Item(sales, "入院診療収益") +
                  ExportedStatements::Item(sales, "外来診療収益"));
    // Counts each label across the net assets at any depth, so a line repeated in a subtotal shows
    // up as a count of 2.
    std::map<std::string, int> labels;
    for (const auto& [label, yen] : ExportedStatements::Items(file.BalanceSheetPart("NetAssets"))) {
        ++labels[label];
    }
    EXPECT_EQ(labels["前期繰越利益"], 1);
    EXPECT_EQ(labels["当期純利益"], 1);
    // The year's profit shown in net assets must be the income statement's net income.
    EXPECT_EQ(ExportedStatements::Item(file.BalanceSheetPart("NetAssets"), "当期純利益"),
              ExportedStatements::Amount(file.Block("IncomeStatement"), "NetIncome"));
}

// The tax presentation is the same year seen two ways: the net income is the same under both,
// and no consumption-tax account turns negative, at the year end or in its first half.
struct PresentationCase {
    const char* dataSet;
    const char* ownTax; // how the books are kept
    bool firstHalfToo;  // a data set whose entry starts late has only the whole year
};

void PrintTo(const PresentationCase& entry, std::ostream* os) {
    *os << entry.dataSet;
}

class TaxPresentation : public CliTest, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(TaxPresentation, KeepsTheYearsProfitAndTheTaxAccountsSigns) {
    const PresentationCase& entry = GetParam();
    std::map<std::string, std::int64_t> netIncome;
    // Exports the data set tax-included and tax-excluded, for the whole year and, where the case
    // allows, the first half. The names are, for example, excluded-year and excluded-half.
    for (const char* tax : {"included", "excluded"}) {
        for (const bool firstHalf : {false, true}) {
            if (firstHalf && !entry.firstHalfToo) {
                continue;
            }
            const std::string name = std::string(tax) + (firstHalf ? "-half" : "-year");
            std::vector<std::string> options = {"--tax", tax};
            if (firstHalf) {
                options.insert(options.end(), {"--to", "7"});
            }
            const CliRun run = ExportAs(entry.dataSet, name + ".xml", options);
            ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.err;
            // The summary tells the periods computed, and when the presentation is not the
            // books' own.
            EXPECT_NE(run.out.find(firstHalf ? "periods:  0 - 7 " : "periods:  0 - 15 "),
                      std::string::npos)
                << run.out;
            // The note about how the books are kept must appear exactly when the requested
            // presentation differs from ownTax.
            EXPECT_EQ(run.out.find("the books are kept tax-") != std::string::npos,
                      std::string(tax) != entry.ownTax)
                << run.out;
            // The exported file must also load back through the show command.
            const CliRun show = Run({"show", Out(name + ".xml").string()});
            EXPECT_EQ(show.exitCode, 0) << name << "\n" << show.out;
            const ExportedStatements file(ReadBytes(Out(name + ".xml")));
            ASSERT_TRUE(file.Read()) << name;
            for (const auto& [label, yen] : ExportedStatements::Items(file.Block("BalanceSheet"))) {
                if (label.find("消費税") != std::string::npos) {
                    EXPECT_GE(yen, 0) << name << " " << label;
                }
            }
            // Only whole-year results are compared, since the first half's income is a different
            // figure.
            if (!firstHalf) {
                netIncome[tax] =
                    ExportedStatements::Amount(file.Block("IncomeStatement"), "NetIncome");
            }
        }
    }
    EXPECT_NE(netIncome["included"], 0);
    // Switching the tax presentation must not change the year's net income; the nonzero check
    // keeps two missing values from passing as equal.
    EXPECT_EQ(netIncome["included"], netIncome["excluded"]);
}

INSTANTIATE_TEST_SUITE_P(, TaxPresentation,
                         ::testing::Values(PresentationCase{"0001", "excluded", true},
                                           PresentationCase{"0002", "included", true},
                                           PresentationCase{"0003", "included", false}),
                         [](const ::testing::TestParamInfo<PresentationCase>& info) {
                             return "DataSet" + std::string(info.param.dataSet);
                         });

// The notes the companies keep state what their books show.
struct NotesCase {
    const char* dataSet;
    const char* taxMethod;
};

void PrintTo(const NotesCase& entry, std::ostream* os) {
    *os << entry.dataSet;
}

class CorporationNotes : public CliTest, public ::testing::WithParamInterface<NotesCase> {};

// The first line of a note, without the line break that ends it; "" when there is none.
std::string Note(xmlNode* notes, const char* key) {
    xmlNode* note = Child(notes, key);
    // Only the first Line child is read; the loop strips a trailing "\n" or "\r\n" alike.
    std::string text = note != nullptr ? Content(Child(note, "Line")) : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::int64_t NoteYen(xmlNode* notes, const char* key) {
    const std::string text = Note(notes, key);
    // An absent note gives 0; otherwise std::stoll reads the leading integer and throws when the
    // text does not start with one.
    return text.empty() ? 0 : std::stoll(text);
}

// The change of a reason in the equity statement's column of an account.
std::int64_t EquityChange(xmlNode* statement, const std::string& account,
                          const std::string& reason) {
    // Searches every column of the account in turn and returns the first change whose reason
    // matches; it returns 0 when no column or reason matches.
    for (xmlNode* column : Children(statement, "ChangesNetAssetsItem")) {
        if (Content(Child(column, "AccountList")) != account) {
            continue;
        }
        for (xmlNode* change : Children(Child(column, "ChangesItemsDuringPeriod"), "ChangesItem")) {
            if (Content(Child(change, "Reason")) == reason) {
                return std::stoll(Content(Child(change, "Amount")));
            }
        }
    }
    return 0;
}

TEST_P(CorporationNotes, StateWhatTheBooksShow) {
    const CliRun run = ExportAs(GetParam().dataSet, "notes.xml");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ExportedStatements file(ReadBytes(Out("notes.xml")));
    ASSERT_TRUE(file.Read());
    xmlNode* notes = file.Block("ListNotesNonConsolidated");
    xmlNode* assets = file.BalanceSheetPart("Assets");

    // Accumulated depreciation is carried as negative items among the assets, so subtracting each
    // one gives the positive total that the note states.
    std::int64_t accumulated = 0;
    for (const auto& [label, yen] : ExportedStatements::Items(assets)) {
        if (label.find("減価償却累計額") != std::string::npos) {
            accumulated -= yen;
        }
    }
    EXPECT_GT(accumulated, 0);
    EXPECT_EQ(NoteYen(notes, "DepreciationTangibleAssets"), accumulated);
    // Discounted and endorsed notes are negative among the assets, while the notes state them as
    // positive amounts.
    EXPECT_EQ(NoteYen(notes, "AmountNotesReceivableDiscounted"),
              -ExportedStatements::Item(assets, "割引手形"));
    EXPECT_EQ(NoteYen(notes, "AmountNotesReceivableEndorsed"),
              -ExportedStatements::Item(assets, "裏書手形"));

    xmlNode* equity = file.Block("StatementChangesNetAssets");
    // The dividend appears as a decrease of retained earnings in the equity statement, so it is
    // negated here.
    const std::int64_t dividend = -EquityChange(equity, "繰越利益剰余金", "剰余金の配当");
    const std::int64_t issued = NoteYen(notes, "NumberSharesIssuanceNewOrdinaryShares");
    const std::int64_t treasuryBefore = NoteYen(notes, "NumberSharesTreasuryOrdinaryShares-P");
    const std::int64_t bought =
        NoteYen(notes, "NumberSharesIncreasedDuringPeriodTreasuryOrdinaryShares");
    EXPECT_GT(dividend, 0);
    EXPECT_EQ(NoteYen(notes, "TotalDividendCashDividend"), dividend);
    // The dividend per share times the shares outstanding must give the total. For example, 50 per
    // share times 10,000 shares gives 500,000, where shares outstanding means those issued less
    // the count this test takes as treasury shares before.
    EXPECT_EQ(NoteYen(notes, "DividendsPerShareCashDividend") * (issued - treasuryBefore),
              dividend);
    EXPECT_GT(bought, 0);
    EXPECT_GT(EquityChange(equity, "自己株式", "自己株式の取得"), 0);
    // The closing treasury share count must be the opening count plus those bought in the year.
    EXPECT_EQ(NoteYen(notes, "NumberSharesTreasuryOrdinaryShares"), treasuryBefore + bought);

    // The stated tax method must match the case's expected sentence, which follows whether the
    // books are kept tax-included or tax-excluded.
    EXPECT_EQ(Note(Child(notes, "SignificantAccountingPoliciesOther"),
                   "SignificantAccountingPoliciesDescription"),
              GetParam().taxMethod);
}

INSTANTIATE_TEST_SUITE_P(, CorporationNotes,
                         ::testing::Values(NotesCase{"0001", "税抜方式によっています。"},
                                           NotesCase{"0003", "税込方式によっています。"},
                                           NotesCase{"0006", "税抜方式によっています。"},
                                           NotesCase{"0007", "税抜方式によっています。"}),
                         [](const ::testing::TestParamInfo<NotesCase>& info) {
                             return "DataSet" + std::string(info.param.dataSet);
                         });

// The merged parent on the share is what its children add up to.
TEST_F(CliTest, MergedDataSetIsTheSumOfItsChildren) {
    const CliRun parent = ExportAs("0007", "merged.xml");
    ASSERT_EQ(parent.exitCode, 0) << parent.err;
    const ExportedStatements merged(ReadBytes(Out("merged.xml")));
    ASSERT_TRUE(merged.Read());
    std::int64_t assets = 0;
    std::int64_t netIncome = 0;
    std::set<std::string> companies;
    // Each child folder of the shared 0007 data is copied out and exported on its own with
    // operator 11. Its total assets and net income are summed, and its KOMONSAKINAME is collected.
    for (const char* child : {"1", "3"}) {
        // A copy outside the installation opens as a data set of its own.
        const std::filesystem::path copy = Out(std::string("child") + child);
        std::filesystem::copy(Share("0007") / child, copy);
        const std::string file = std::string("child") + child + ".xml";
        const CliRun run =
            Export({"--data", copy.string(), "--out", Out(file).string(), "--operator", "11"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ExportedStatements statements(ReadBytes(Out(file)));
        ASSERT_TRUE(statements.Read());
        assets += statements.Total("Assets");
        netIncome += ExportedStatements::Amount(statements.Block("IncomeStatement"), "NetIncome");
        companies.insert(statements.Basic("KOMONSAKINAME"));
    }
    // Two distinct values show that the children are different companies, not the same one counted
    // twice.
    EXPECT_EQ(companies.size(), 2u);
    EXPECT_GT(netIncome, 0);
    // The merged export must equal the children's sums exactly, for both total assets and net
    // income.
    EXPECT_EQ(merged.Total("Assets"), assets);
    EXPECT_EQ(ExportedStatements::Amount(merged.Block("IncomeStatement"), "NetIncome"), netIncome);
}

} // namespace
} // namespace zr::test
