/*
 * Checks that the statements in an intermediate file add up, reading the raw XML tree.
 * StatementFaults parses the bytes, finds DATA under the root and hands it to a Reader. Faults
 * runs the balance-sheet, income-statement, manufacturing-cost and equity checks in that order,
 * each appending one message per failed comparison. A missing block is skipped entirely, while a
 * missing group or value inside a present block counts as zero, because AmountOf and TextYen map a
 * null node or empty text to 0. Each message has the form "what: shown, but the figures give
 * expected".
 */
#include "FigureCheck.h"

#include "XmlTree.h"
#include "support/FileBytes.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>

namespace zr::test {
namespace {

constexpr const char* kItem = "Item";

// Empty text counts as zero; any other text must be a number or stoll throws.
std::int64_t Yen(const std::string& text) {
    return text.empty() ? 0 : std::stoll(text);
}

// An item's amount is its text, a group's its attribute.
std::int64_t AmountOf(xmlNode* node) {
    if (node == nullptr) {
        return 0;
    }
    return Name(node) == kItem ? Yen(Content(node)) : Yen(Attr(node, "Amount"));
}

// The equity statement writes its amounts as element texts.
std::int64_t TextYen(xmlNode* node) {
    return node == nullptr ? 0 : Yen(Content(node));
}

// Closing inventories are deducted, whichever sign they are written with.
bool IsClosingInventory(xmlNode* item) {
    return Attr(item, "Label").starts_with("期末");
}

// Holds the DATA element and collects fault messages. Faults is meant to be called once, because
// every call appends all messages to faults_ again.
class Reader {
public:
    explicit Reader(xmlNode* data) : data_(data) {}

    std::vector<std::string> Faults() {
        CheckBalanceSheet();
        CheckIncomeStatement();
        CheckManufacturingCost();
        CheckEquityStatement();
        return faults_;
    }

private:
    // Records a fault only when holds is false. Both figures go into the message, so a caller
    // whose condition is more than equality still reports what was shown and expected.
    void Expect(bool holds, const std::string& what, std::int64_t shown, std::int64_t expected) {
        if (!holds) {
            std::ostringstream text;
            text << what << ": " << shown << ", but the figures give " << expected;
            faults_.push_back(text.str());
        }
    }
    void ExpectEqual(const std::string& what, std::int64_t shown, std::int64_t expected) {
        Expect(shown == expected, what, shown, expected);
    }

    xmlNode* Block(const char* name) const { return Child(data_, name); }

    // Returns 0 when the income statement or its NetIncome group is missing.
    std::int64_t NetIncome() const {
        return AmountOf(Child(Block("IncomeStatement"), "NetIncome"));
    }

    // Each group below a part of the balance sheet equals its items and sub-groups as written.
    std::int64_t CheckGroupsBelow(xmlNode* parent, const std::string& path) {
        std::int64_t sum = 0;
        for (xmlNode* child : Children(parent)) {
            // Each non-item child is checked against the sum of its own children. The child's
            // written amount, not the computed sum, is what goes into the parent's total, so one
            // wrong group is named once rather than again in every ancestor. For example,
            // NoncurrentAssets 100 over a group of 60 and an item of 30 gives 90 and a single
            // fault.
            if (Name(child) != kItem) {
                const std::string where = path + "/" + Name(child);
                ExpectEqual("BalanceSheet " + where + " " + Attr(child, "Label"), AmountOf(child),
                            CheckGroupsBelow(child, where));
            }
            sum += AmountOf(child);
        }
        return sum;
    }

    // The net-assets part lists its accounts with the subtotals of the layout among them. The
    // medical layout's unappropriated profit is the profit carried forward and the year's net
    // income written just above it, the latter the income statement's.
    std::int64_t NetAssets(xmlNode* netAssets) {
        // Subtotal labels are left out of the sum so accounts are not counted twice. An item 資本金
        // of 40 and the subtotal 株主資本 of 40 therefore sum to 40, not 80.
        static const std::set<std::string> subtotals = {
            "資本剰余金",       "利益剰余金",     "株主資本",
            "評価・換算差額等", "資本剰余金合計", "積立金合計",
            "当期未処分利益",   "当期未処理損失", "評価・換算差額等合計"};
        static const std::set<std::string> yearsResult = {"当期純利益", "当期純損失"};
        std::int64_t sum = 0;
        std::int64_t carried = 0;
        std::int64_t year = 0;
        for (xmlNode* item : Children(netAssets, kItem)) {
            const std::string label = Attr(item, "Label");
            // Uses the carried-forward and year's-result items seen earlier in document order; if
            // they come after this line, they still hold 0 here.
            if (label == "当期未処分利益" || label == "当期未処理損失") {
                ExpectEqual("BalanceSheet NetAssets " + label, AmountOf(item), carried + year);
                ExpectEqual("BalanceSheet NetAssets " + label + "'s net income", year, NetIncome());
            }
            if (label == "前期繰越利益" || label == "前期繰越損失") {
                carried = AmountOf(item);
            }
            if (yearsResult.contains(label)) {
                year = AmountOf(item);
            }
            if (!subtotals.contains(label)) {
                sum += AmountOf(item);
            }
        }
        return sum;
    }

    void CheckBalanceSheet() {
        xmlNode* sheet = Block("BalanceSheet");
        if (sheet == nullptr) {
            return;
        }
        const std::int64_t assets = CheckGroupsBelow(Child(sheet, "Assets"), "Assets");
        const std::int64_t liabilities =
            CheckGroupsBelow(Child(sheet, "Liabilities"), "Liabilities");
        CheckGroupsBelow(Child(sheet, "NetAssets"), "NetAssets");
        const std::int64_t netAssets = NetAssets(Child(sheet, "NetAssets"));
        ExpectEqual("BalanceSheet assets against liabilities and net assets", assets,
                    liabilities + netAssets);
    }

    void CheckIncomeStatement() {
        xmlNode* statement = Block("IncomeStatement");
        if (statement == nullptr) {
            return;
        }
        const auto group = [&](const char* name) { return Child(statement, name); };
        // Carries the running figure into the next step; a profit line the statement shows
        // must equal it.
        std::int64_t running = AmountOf(group("NetSales"));
        // When the profit group is shown, its written amount is carried on instead of the computed
        // figure, so one wrong profit line is named once. A missing profit group passes the
        // computed figure through. For example, NetSales 1000 less CostOfSales 600 gives 400
        // against a shown GrossProfit of 500.
        const auto step = [&](const char* profit, std::int64_t figure) {
            if (xmlNode* shown = group(profit)) {
                ExpectEqual(std::string("IncomeStatement ") + profit, AmountOf(shown), figure);
                return AmountOf(shown);
            }
            return figure;
        };
        running = step("GrossProfit", running - AmountOf(group("CostOfSales")));
        running = step("OperatingIncome",
                       running - AmountOf(group("SellingGeneralAndAdministrativeExpenses")));
        running = step("OrdinaryIncome", running + AmountOf(group("NonOperatingIncome")) -
                                             AmountOf(group("NonOperatingExpenses")));
        running = step("IncomeBeforeIncomeTaxes", running + AmountOf(group("ExtraordinaryIncome")) -
                                                      AmountOf(group("ExtraordinaryLoss")));
        // Without an IncomeTaxes group the chain stops at income before taxes, and NetIncome is
        // never compared.
        if (xmlNode* taxes = group("IncomeTaxes")) {
            step("NetIncome", running - AmountOf(taxes));
        }
        // Only these four groups are compared with their items. An absent group gives 0 against 0,
        // while a group with an Amount but no items gives, for example, 11130 against 0.
        for (const char* name : {"NonOperatingIncome", "NonOperatingExpenses",
                                 "ExtraordinaryIncome", "ExtraordinaryLoss"}) {
            ExpectEqual(std::string("IncomeStatement ") + name + " against its items",
                        AmountOf(group(name)), ItemSum(group(name)));
        }
    }

    // Adds the items directly under the group. A closing inventory is always subtracted by its
    // absolute value, so -50 and 50 both reduce the sum by 50. A null group gives 0.
    static std::int64_t ItemSum(xmlNode* group) {
        std::int64_t sum = 0;
        for (xmlNode* item : Children(group, kItem)) {
            sum += IsClosingInventory(item) ? -std::abs(AmountOf(item)) : AmountOf(item);
        }
        return sum;
    }

    void CheckManufacturingCost() {
        xmlNode* schedule = Block("ScheduleCostGoodsManufactured");
        if (schedule == nullptr) {
            return;
        }
        // The cost of goods manufactured is the four cost groups, plus the opening work in
        // process, less the absolute closing work in process.
        std::int64_t sum = 0;
        for (const char* name :
             {"MaterialCost", "LaborCost", "SubcontractCost", "OverheadExpenses"}) {
            xmlNode* group = Child(schedule, name);
            ExpectEqual(std::string("ScheduleCostGoodsManufactured ") + name + " against its items",
                        AmountOf(group), ItemSum(group));
            sum += AmountOf(group);
        }
        sum += AmountOf(Child(schedule, "WorkProcessBeginningInventories"));
        sum -= std::abs(AmountOf(Child(schedule, "WorkProcessClosingInventories")));
        // The first Item directly under the schedule is taken as the cost of goods manufactured. A
        // missing one counts as 0 and is named whenever the sum is not 0, and the cost-of-sales
        // comparison is then skipped.
        xmlNode* cost = Child(schedule, kItem);
        ExpectEqual("ScheduleCostGoodsManufactured cost of goods manufactured", AmountOf(cost),
                    sum);
        if (cost == nullptr) {
            return;
        }
        const std::string label = Attr(cost, "Label");
        xmlNode* inCostOfSales = nullptr;
        // The last cost-of-sales item with the same label is the one compared; when no item has
        // it, the fault reports 0 as the shown figure.
        for (xmlNode* item : Children(Child(Block("IncomeStatement"), "CostOfSales"), kItem)) {
            if (Attr(item, "Label") == label) {
                inCostOfSales = item;
            }
        }
        Expect(inCostOfSales != nullptr && AmountOf(inCostOfSales) == AmountOf(cost),
               "IncomeStatement CostOfSales " + label, AmountOf(inCostOfSales), AmountOf(cost));
    }

    void CheckEquityStatement() {
        xmlNode* statement = Block("StatementChangesNetAssets");
        if (statement == nullptr) {
            return;
        }
        const std::vector<xmlNode*> netAssets =
            Children(Child(Block("BalanceSheet"), "NetAssets"), kItem);
        std::int64_t netIncome = 0;
        bool netIncomeShown = false;
        for (xmlNode* item : Children(statement, "ChangesNetAssetsItem")) {
            const std::string account = Content(Child(item, "AccountList"));
            const std::string where = "StatementChangesNetAssets " + account;
            // A missing element counts as 0, so a column without an opening balance is checked as
            // if it started from zero. For example, 4282000 + 340000 against a closing of 4282000
            // is named.
            const std::int64_t opening = TextYen(Child(item, "BalanceEndPreviousPeriod"));
            const std::int64_t closing = TextYen(Child(item, "BalanceEndCurrentPeriod"));
            xmlNode* during = Child(item, "ChangesItemsDuringPeriod");
            const std::int64_t total = TextYen(Child(during, "TotalChangesItemsDuringPeriod"));
            ExpectEqual(where + " closing against opening and changes", closing, opening + total);
            const auto changes = Children(during, "ChangesItem");
            // The total is compared with the reasons only when the column lists any changes.
            if (!changes.empty()) {
                std::int64_t reasons = 0;
                for (xmlNode* change : changes) {
                    const std::int64_t amount = TextYen(Child(change, "Amount"));
                    reasons += amount;
                    // Net-income reasons are summed across all columns before being compared once,
                    // after the loop.
                    if (Content(Child(change, "Reason")) == "当期純利益") {
                        netIncome += amount;
                        netIncomeShown = true;
                    }
                }
                ExpectEqual(where + " changes against their reasons", total, reasons);
            }
            xmlNode* line = nullptr;
            // The last net-assets item whose label matches the account is the one compared.
            for (xmlNode* candidate : netAssets) {
                if (Attr(candidate, "Label") == account) {
                    line = candidate;
                }
            }
            // The balance sheet writes a deduction with its minus sign, the statement in the
            // account's own direction.
            Expect(line != nullptr && std::abs(AmountOf(line)) == std::abs(closing),
                   where + " closing against the balance sheet", closing, AmountOf(line));
        }
        // When no column shows a net-income reason, the income statement's net income must be 0.
        // Otherwise the summed reasons must equal it, so a sum of 500 against 700 is named.
        Expect(netIncomeShown || NetIncome() == 0, "StatementChangesNetAssets net income",
               netIncome, NetIncome());
        if (netIncomeShown) {
            ExpectEqual("StatementChangesNetAssets net income", netIncome, NetIncome());
        }
    }

    // Not owned: it points into the parsed document, which must outlive the Reader.
    xmlNode* data_;
    std::vector<std::string> faults_;
};

} // namespace

// A file that cannot be parsed, or that has no DATA under its root, gives exactly one fault
// instead of running any check.
std::vector<std::string> StatementFaults(const std::string& fileBytes) {
    const XmlDoc doc = ParseIntermediateFile(fileBytes);
    if (doc == nullptr) {
        return {"the file is not well-formed"};
    }
    xmlNode* data = Child(xmlDocGetRootElement(doc.get()), "DATA");
    if (data == nullptr) {
        return {"the file has no DATA"};
    }
    return Reader(data).Faults();
}

std::vector<std::string> StatementFaults(const std::filesystem::path& file) {
    // Reads the whole file as bytes and checks them like the string overload.
    return StatementFaults(ReadBytes(file));
}

} // namespace zr::test
