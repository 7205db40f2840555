/*
 * Exports data set 0001 to an intermediate file under four period and tax settings, and checks the
 * file against the accounting library's own computation of the same lines. Each Range pairs the
 * command-line options with the one-based period span and tax mode given to the library, so that
 * the export and LibraryAmounts describe the same figures. The test checks several things: the
 * Shift_JIS declaration and CP932 bytes, the order of the five blocks under DATA, and that every
 * balance-sheet and income-statement amount is one the library computes. It also checks each
 * equity column against the net-assets line of its name.
 */
#include "CliFixture.h"
#include "XmlTree.h"
#include "acclib/StatementLines.h"
#include "acclib/TdmStatements.h"
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "data/database/TDM.h"
#include "platform/Cp932.h"

#include <cstdlib>
#include <map>
#include <set>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// Every group element with an amount below node, at any depth.
void CollectGroups(xmlNode* node, std::vector<xmlNode*>& groups) {
    for (xmlNode* child : Children(node)) {
        // Items are leaves and are skipped along with everything below them. Any other element is
        // searched, but only those carrying an Amount attribute are kept, so wrapping elements
        // without one are walked through without being counted.
        if (Name(child) != "Item") {
            if (!Attr(child, "Amount").empty()) {
                groups.push_back(child);
            }
            CollectGroups(child, groups);
        }
    }
}

std::string WithoutBlanks(std::string text) {
    for (const std::string blank : {" ", "　"}) {
        // The search restarts from the beginning after each erase, because erasing shifts later
        // positions; the loop ends only when no copy of that blank remains.
        for (auto at = text.find(blank); at != std::string::npos; at = text.find(blank)) {
            text.erase(at, blank.size());
        }
    }
    return text;
}

// One export setting: the test name, the options passed to the export, and the period span and tax
// mode handed to the library for the same figures.
struct Range {
    const char* name;
    std::vector<std::string> options;
    int first; // one-based periods of the computation
    int last;
    // Passed to LoadStatementLines; the instances pair 0 with "--tax included" and 1 with "--tax
    // excluded".
    int taxMode;
};

// Lets gtest print a parameter as its name rather than as raw bytes.
void PrintTo(const Range& range, std::ostream* os) {
    *os << range.name;
}

class ExportedFile : public CliTest, public ::testing::WithParamInterface<Range> {
protected:
    // Every statement line of data set 0001 computed by the library for the range: the
    // amounts by print name (without blanks), and all amounts. Signs
    // are the builder's to choose, so amounts are compared without them.
    struct Computed {
        // A set per name, so lines that share a print name keep all of their amounts.
        std::map<std::string, std::set<std::int64_t>> named;
        // Group amounts are looked up here, since a group has no single line name to look up.
        std::set<std::int64_t> all;
    };
    // Opens the data set's database with the test output directory as both the temporary and the
    // work directory. It then loads every slot of the statement layout and computes the lines for
    // the parameter's periods and tax mode.
    Computed LibraryAmounts() {
        AppContext context;
        context.SystemDef.TempDir = Out("").string();
        context.SystemDef.WorkDir = context.SystemDef.TempDir;
        TDM dm(context);
        dm.IBDatabaseDAT.Attach((DataSet("0001") / "qdacc.fdb").string(), "SYSDBA", "");
        // Uses EXPECT because ASSERT cannot return from a function that returns a value; a failure
        // is reported and the computation still goes on.
        EXPECT_TRUE(dm.fnGetAccInfo());
        TdmStatements statements(dm);
        statements.Open();
        // One line and one sort entry per slot of the layout, sized before loading.
        std::vector<TBALANCE> lines(static_cast<std::size_t>(statements.Layout().GetSlotCount()));
        std::vector<TQSORT> order(lines.size());
        const Range& range = GetParam();
        LoadStatementLines(statements.Context(), lines, order, 1, range.taxMode, 0, 0);
        // Computes over range.first to range.last, the span the export's options select.
        CalcStatementLines(statements.Context(), lines, 0, 7, range.first, range.last, 0);
        Computed computed;
        for (const TBALANCE& line : lines) {
            // Rounded to whole yen and stripped of its sign, because the file's amounts are also
            // compared by absolute value.
            const std::int64_t yen = std::abs(line.ZANDAKA.RoundedYen());
            computed.all.insert(yen);
            computed.named[WithoutBlanks(line.KNAME)].insert(yen);
        }
        return computed;
    }
};

TEST_P(ExportedFile, IsShiftJisWithTheBlocksInOrderAndTheAmountsOfTheLibrary) {
    const Range& range = GetParam();
    const CliRun run = ExportAs("0001", "file.xml", range.options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The command's output must name the path of the file it wrote.
    EXPECT_NE(run.out.find(Out("file.xml").string()), std::string::npos) << run.out;

    const std::string bytes = ReadBytes(Out("file.xml"));
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>")) << bytes;
    // Converting from CP932 must not throw, so every byte sequence in the file is valid in that
    // encoding.
    EXPECT_NO_THROW(Cp932ToUtf8(bytes));
    const XmlDoc doc = ParseIntermediateFile(bytes);
    ASSERT_NE(doc, nullptr) << "not well-formed";
    xmlNode* data = Child(xmlDocGetRootElement(doc.get()), "DATA");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> blocks;
    for (xmlNode* block : Children(data)) {
        blocks.push_back(Name(block));
    }
    // The blocks must appear in exactly this order, with nothing else under DATA.
    EXPECT_EQ(blocks, (std::vector<std::string>{
                          "BalanceSheet", "IncomeStatement", "ScheduleCostGoodsManufactured",
                          "StatementChangesNetAssets", "ListNotesNonConsolidated"}));

    const Computed library = LibraryAmounts();
    // Only these two blocks are compared amount by amount with the library.
    for (const char* block : {"BalanceSheet", "IncomeStatement"}) {
        std::vector<xmlNode*> groups;
        CollectGroups(Child(data, block), groups);
        // Requiring more than five groups keeps the test from passing on a block that is empty or
        // nearly so.
        EXPECT_GT(groups.size(), 5u) << block;
        for (xmlNode* group : groups) {
            // stoll throws on an empty or non-numeric Amount, which fails the test.
            const std::int64_t amount = std::abs(std::stoll(Attr(group, "Amount")));
            EXPECT_TRUE(library.all.contains(amount))
                << block << ": group " << Attr(group, "Label") << " " << amount
                << " is no amount the library computes";
            for (xmlNode* item : Children(group, "Item")) {
                const std::string label = Attr(item, "Label");
                const auto found = library.named.find(WithoutBlanks(label));
                // Stops at the first item label the library has no line for, since the comparison
                // that follows would dereference the end iterator.
                ASSERT_NE(found, library.named.end()) << block << ": no line named " << label;
                EXPECT_TRUE(found->second.contains(std::abs(std::stoll(Content(item)))))
                    << block << ": " << label << " " << Content(item);
            }
        }
    }

    std::map<std::string, std::string> netAssets;
    // Child yields null for a missing block and Children of null is empty, so a missing part
    // leaves the map empty and the lookups below fail by name.
    for (xmlNode* item : Children(Child(Child(data, "BalanceSheet"), "NetAssets"), "Item")) {
        netAssets[Attr(item, "Label")] = Content(item);
    }
    const auto equityItems =
        Children(Child(data, "StatementChangesNetAssets"), "ChangesNetAssetsItem");
    EXPECT_FALSE(equityItems.empty());
    for (xmlNode* item : equityItems) {
        const std::string account = Content(Child(item, "AccountList"));
        ASSERT_TRUE(netAssets.contains(account)) << account;
        // The balance sheet writes a deduction (treasury stock) with its minus sign, the equity
        // statement in the account's own direction.
        EXPECT_EQ(std::abs(std::stoll(Content(Child(item, "BalanceEndCurrentPeriod")))),
                  std::abs(std::stoll(netAssets[account])))
            << account;
        for (xmlNode* change : Children(Child(item, "ChangesItemsDuringPeriod"), "ChangesItem")) {
            const std::string reason = Content(Child(change, "Reason"));
            // Each change reason must pass IsAllowed for its account.
            EXPECT_TRUE(THojinZeiKabunusiSihonHendouKeisansyo::IsAllowed(account, reason))
                << account << " / " << reason;
        }
    }
}

// Four instances, named after Range::name: the full year spans periods 1 to 16, and "--to 7" spans
// periods 1 to 8, each with both tax modes.
INSTANTIATE_TEST_SUITE_P(
    , ExportedFile,
    ::testing::Values(Range{"FullYearTaxIncluded", {"--tax", "included"}, 1, 16, 0},
                      Range{"FullYearTaxExcluded", {"--tax", "excluded"}, 1, 16, 1},
                      Range{"FirstHalfTaxIncluded", {"--to", "7", "--tax", "included"}, 1, 8, 0},
                      Range{"FirstHalfTaxExcluded", {"--to", "7", "--tax", "excluded"}, 1, 8, 1}),
    [](const ::testing::TestParamInfo<Range>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zr::test
