/*
 * Runs the arithmetic checks of a parsed IntermediateFile and returns one CheckResult per figure
 * compared or shown. Checks::Run covers the balance sheet, the income statement, the manufacturing
 * schedule, the equity statement, the notes and the appropriation, in that order; the balance
 * sheet must come first because it stores the net-assets total that Equity later compares. Every
 * sum goes through Total, which records going beyond Yen or ±kMaxAmount, so Add reports such a sum
 * as a failure instead of a wrapped figure. Item signs and subtotals come from the caption tests
 * of LineMeaning. CheckFile joins these results with the format and date/sign checks, and
 * AnyFailed and FormatFailed summarise a list.
 */
#include "review/StatementChecks.h"

#include "review/LineMeaning.h"
#include "review/StatementView.h"

#include <algorithm>
#include <string_view>

namespace zr::review {
namespace {

// Captions and change reasons below are matched by exact equality with the file's text.
constexpr std::string_view kCostOfGoodsManufactured = "当期製造原価";
constexpr std::string_view kNetIncomeReason = "当期純利益";
constexpr std::string_view kDividendReason = "剰余金の配当";
constexpr std::string_view kTotalSuffix = "合計";
constexpr std::string_view kNetAssetsColumn = "純資産合計";
constexpr std::string_view kUnappropriatedProfit = "当期未処分利益";
constexpr std::string_view kUnappropriatedLoss = "当期未処理損失";
constexpr std::string_view kDiscountedBills = "割引手形";
constexpr std::string_view kEndorsedBills = "裏書手形";

// A sum of amounts that says when it went beyond what a balance sheet can hold, rather than
// wrapping round into a figure that might happen to agree.
class Total {
public:
    Total() = default;
    explicit Total(Yen value) { Add(value); }
    Total& Add(Yen value) {
        // Once beyond_ is set, the short-circuit skips the addition, so value_ freezes at its last
        // valid state and the flag never clears.
        beyond_ = beyond_ || __builtin_add_overflow(value_, value, &value_);
        return *this;
    }
    Total& Add(const Total& other) {
        beyond_ = beyond_ || other.beyond_;
        return Add(other.value_);
    }
    Total& Subtract(Yen value) {
        beyond_ = beyond_ || __builtin_sub_overflow(value_, value, &value_);
        return *this;
    }
    Total& Subtract(const Total& other) {
        beyond_ = beyond_ || other.beyond_;
        return Subtract(other.value_);
    }
    // False both after a Yen overflow and for a sum that fits Yen but exceeds the sheet's range.
    // Example: two items at kMaxAmount sum to 2 × kMaxAmount, which fits Yen and still does not
    // hold.
    bool Holds() const { return !beyond_ && value_ <= kMaxAmount && value_ >= -kMaxAmount; }
    Yen Value() const { return value_; }

private:
    Yen value_ = 0;
    bool beyond_ = false;
};

// The left operand is taken by value, so neither operand is changed.
Total operator+(Total left, const Total& right) {
    return left.Add(right);
}
Total operator-(Total left, const Total& right) {
    return left.Subtract(right);
}

Yen Magnitude(Yen value) {
    return value < 0 ? -value : value; // amounts are read within ±kMaxAmount
}

Yen ValueOf(const StatementLine* line) {
    return line != nullptr ? line->Value() : 0;
}

// Looks only at direct item children of the group, by exact label; group lines are ignored, and a
// null group gives nullptr.
const StatementLine* ItemLabelled(const StatementLine* group, std::string_view label) {
    if (group == nullptr) {
        return nullptr;
    }
    for (const StatementLine& line : group->Lines) {
        if (line.IsItem() && line.Label == label) {
            return &line;
        }
    }
    return nullptr;
}

// An item's part in its group.
Yen Signed(const StatementLine& item, bool costGroup = false) {
    return ReducesItsGroup(item.Label, costGroup) ? -Magnitude(item.Value()) : item.Value();
}

// A group counts when it has an amount or any line at all. An absent group, or one with neither,
// produces no check.
bool HasFigures(const StatementLine* group) {
    return group != nullptr && (group->Amount || !group->Lines.empty());
}

std::string BeyondText() {
    return "計算した金額が貸借対照表に計上できる範囲（±" + FormatYen(kMaxAmount) +
           "円）を超えています";
}

// Holds a reference to the file, which must outlive Run. Run moves the results out, so each object
// serves one call.
class Checks {
public:
    explicit Checks(const IntermediateFile& file) : file_(file) {}

    std::vector<CheckResult> Run() {
        BalanceSheet();
        IncomeStatement();
        Manufacturing();
        Equity();
        Notes();
        Appropriation();
        return std::move(results_);
    }

private:
    // The result passes when both figures hold and are equal. If either went beyond the range, it
    // fails with both figures zeroed and BeyondText as its detail, so a wrapped value is never
    // shown. subject is the line or column checked, or nullptr for a check of a whole statement.
    void Add(CheckPart part, std::string id, std::string title, const Total& written,
             const Total& expected, const void* subject) {
        CheckResult result{std::move(id),   std::move(title), part, CheckState::Passed,
                           written.Value(), expected.Value(), {},   subject};
        if (!written.Holds() || !expected.Holds()) {
            result.State = CheckState::Failed;
            result.Written = result.Expected = 0;
            result.Detail = BeyondText();
        } else if (written.Value() != expected.Value()) {
            result.State = CheckState::Failed;
        }
        results_.push_back(std::move(result));
    }
    void Add(CheckPart part, std::string id, std::string title, Yen written, const Total& expected,
             const void* subject) {
        Add(part, std::move(id), std::move(title), Total(written), expected, subject);
    }
    // Shows a figure with nothing to compare against; it fails only when the figure went beyond
    // the range.
    void Show(CheckPart part, std::string id, std::string title, const Total& figure) {
        CheckResult result{std::move(id),  std::move(title), part, CheckState::Shown,
                           figure.Value(), figure.Value(),   {},   nullptr};
        if (!figure.Holds()) {
            result.State = CheckState::Failed;
            result.Written = result.Expected = 0;
            result.Detail = BeyondText();
        }
        results_.push_back(std::move(result));
    }
    // Used for notes, whose mismatches are Warning rather than Failed, so AnyFailed ignores them.
    void Warn(std::string id, std::string title, Yen written, Yen expected) {
        results_.push_back({std::move(id),
                            std::move(title),
                            CheckPart::Notes,
                            written == expected ? CheckState::Passed : CheckState::Warning,
                            written,
                            expected,
                            {},
                            nullptr});
    }

    // A group's items with their meaning: what reduces the group (returns, closing
    // inventories, discounted bills, allowances, accumulated depreciation, treasury stock,
    // refunds) counts against it whatever its sign; a subtotal among the items stands for
    // items already counted.
    static Total ItemSum(const StatementLine& group, bool costGroup) {
        // Sub-groups add their written amount, not a recount of their own items, and items
        // captioned as subtotals are skipped. Example: item 100, "仕入値引" 20, "小計" 80 and a
        // sub-group of 50 sum to 100 − 20 + 50 = 130.
        Total sum;
        for (const StatementLine& line : group.Lines) {
            if (!line.IsItem()) {
                sum.Add(line.Value());
            } else if (!IsSubtotalCaption(line.Label)) {
                sum.Add(Signed(line, costGroup));
            }
        }
        return sum;
    }

    // The id is prefix + element + "/items", so two groups with the same element under one prefix
    // share an id.
    void GroupItems(CheckPart part, const std::string& prefix, const StatementLine* group,
                    bool costGroup) {
        if (!HasFigures(group)) {
            return;
        }
        Add(part, prefix + group->Element + "/items", group->Label + ": 明細の合計", group->Value(),
            ItemSum(*group, costGroup), group);
    }

    // Every group below the three sections carries its amount, which its items and sub-groups
    // make; the sections themselves are written without one.
    void BalanceSheetGroups(const StatementLine& group) {
        // Recurses through every group at every depth. The top-level sections themselves are not
        // checked here; BalanceSheet passes each one in as the parent.
        for (const StatementLine& line : group.Lines) {
            if (line.IsItem()) {
                continue;
            }
            if (HasFigures(&line)) {
                Add(CheckPart::BalanceSheet, "BalanceSheet/" + line.Element,
                    line.Label + ": 明細と内訳の合計", line.Value(), ItemSum(line, false), &line);
            }
            BalanceSheetGroups(line);
        }
    }

    // The net-assets section lists its items with their subtotals among them: the surplus
    // subtotals stand for the reserves just above them, the shareholders' equity for every
    // item above it, a line repeating the caption above it for that line, and the medical
    // unappropriated profit for the profit carried forward above it and the year's profit,
    // written above it or else taken from the income statement. Each subtotal is checked, and the
    // section adds up from its real items.
    Total NetAssetsTotal(const StatementLine& netAssets) {
        // The income statement's net income, or 0 when that line is absent.
        const Yen yearsProfit = ValueOf(file_.IncomeStatement.Find("NetIncome"));
        Total section;              // every real item
        Total sinceLast;            // the reserves since the last subtotal
        Total shareholders;         // the real items of the shareholders' equity
        bool profitWritten = false; // the year's profit line stands above the unappropriated
        const StatementLine* previous = nullptr;
        for (const StatementLine& line : netAssets.Lines) {
            if (!line.IsItem()) {
                continue;
            }
            // previous tracks the last item line only, so a group line between two equal captions
            // does not stop them being Repeated.
            const NetAssetsLine kind = NetAssetsLineKind(
                line.Label, previous != nullptr ? previous->Label : std::string_view());
            const std::string id = "BalanceSheet/NetAssets/" + line.Label;
            switch (kind) {
            // Capital counts toward the section and the shareholders' equity, but not toward
            // sinceLast, so a surplus subtotal never includes it.
            case NetAssetsLine::Capital:
                section.Add(Signed(line));
                shareholders.Add(Signed(line));
                break;
            case NetAssetsLine::Reserve:
                section.Add(Signed(line));
                shareholders.Add(Signed(line));
                sinceLast.Add(Signed(line));
                break;
            // Example: 利益準備金 100 and 別途積立金 200 followed by 利益剰余金 300 passes. The reset means the
            // next subtotal sums only the reserves after this one.
            case NetAssetsLine::SurplusSubtotal:
                Add(CheckPart::BalanceSheet, id, line.Label + ": 直前の剰余金・積立金の合計",
                    line.Value(), sinceLast, &line);
                sinceLast = Total();
                break;
            case NetAssetsLine::ShareholdersEquity:
                Add(CheckPart::BalanceSheet, id, line.Label + ": 株主資本の各項目の合計",
                    line.Value(), shareholders, &line);
                sinceLast = Total();
                shareholders = Total();
                break;
            // A repeated total is checked against the line above it and added to nothing, so it is
            // not counted twice.
            case NetAssetsLine::Repeated:
                Add(CheckPart::BalanceSheet, id + "/repeated", line.Label + ": 直前の同じ科目",
                    line.Value(), Total(ValueOf(previous)), &line);
                break;
            case NetAssetsLine::YearsProfit:
                Add(CheckPart::BalanceSheet, id, line.Label + ": 損益計算書の当期純利益",
                    line.Value(), Total(yearsProfit), &line);
                section.Add(Signed(line));
                sinceLast.Add(Signed(line));
                profitWritten = true;
                break;
            // Example: 繰越利益 1000 as a reserve and no year's-profit line, with a net income of 300,
            // expects 1300. The 300 is added to the section too, since no line has carried it
            // there yet.
            case NetAssetsLine::Unappropriated:
                // A layout without the year's profit line leaves it to the income statement.
                if (profitWritten) {
                    Add(CheckPart::BalanceSheet, id, line.Label + ": 繰越利益 + 当期純利益",
                        line.Value(), sinceLast, &line);
                } else {
                    Add(CheckPart::BalanceSheet, id,
                        line.Label + ": 繰越利益 + 損益計算書の当期純利益", line.Value(),
                        Total(sinceLast).Add(yearsProfit), &line);
                    section.Add(yearsProfit);
                }
                sinceLast = Total();
                profitWritten = false;
                break;
            }
            previous = &line;
        }
        return section;
    }

    void BalanceSheet() {
        const Statement& sheet = file_.BalanceSheet;
        if (sheet.Empty()) {
            return;
        }
        for (const StatementLine& section : sheet.Lines) {
            BalanceSheetGroups(section);
        }
        const StatementLine* assets = sheet.Find("Assets");
        const StatementLine* liabilities = sheet.Find("Liabilities");
        const StatementLine* netAssets = sheet.Find("NetAssets");
        // Assets and liabilities are summed from their direct lines, taking sub-groups at their
        // written amounts, which BalanceSheetGroups checks above.
        const Total assetTotal = assets != nullptr ? ItemSum(*assets, false) : Total();
        const Total liabilityTotal =
            liabilities != nullptr ? ItemSum(*liabilities, false) : Total();
        const Total netAssetTotal = netAssets != nullptr ? NetAssetsTotal(*netAssets) : Total();
        // Kept for Equity, which runs later and compares the net-assets column against it.
        netAssetsTotal_ = netAssetTotal;
        Show(CheckPart::BalanceSheet, "BalanceSheet/Assets", "資産の部合計", assetTotal);
        Show(CheckPart::BalanceSheet, "BalanceSheet/Liabilities", "負債の部合計", liabilityTotal);
        Show(CheckPart::BalanceSheet, "BalanceSheet/NetAssets", "純資産の部合計（小計を除く）",
             netAssetTotal);
        // Fails when the sides differ or when any of the three sums went beyond the range.
        Add(CheckPart::BalanceSheet, "BalanceSheet/balance",
            "資産の部合計 = 負債の部合計 + 純資産の部合計", assetTotal,
            liabilityTotal + netAssetTotal, nullptr);
    }

    // No result is produced when the statement lacks the element.
    void Chain(std::string_view element, std::string formula, const Total& expected) {
        if (const StatementLine* result = file_.IncomeStatement.Find(element)) {
            Add(CheckPart::IncomeStatement, "IncomeStatement/" + result->Element,
                result->Label + " = " + formula, result->Value(), expected, result);
        }
    }

    // Opening inventories + purchases (less their returns) + the cost of goods manufactured −
    // closing inventories.
    void CostOfSales() {
        const StatementLine* costOfSales = file_.IncomeStatement.Find("CostOfSales");
        if (!HasFigures(costOfSales)) {
            return;
        }
        Total opening;
        Total purchases;
        Total manufactured;
        Total closing;
        // The order of tests decides each item. Example: 期首 100, 仕入 500, 仕入値引 -20 and 期末 150 give
        // 100 + (500 − 20) − 150 = 430. Closing inventories are taken by magnitude, and returns
        // are subtracted by magnitude.
        for (const StatementLine& item : costOfSales->Lines) {
            if (!item.IsItem() || IsSubtotalCaption(item.Label)) {
                continue;
            }
            if (IsOpeningInventory(item.Label)) {
                opening.Add(item.Value());
            } else if (IsClosingInventory(item.Label)) {
                closing.Add(Magnitude(item.Value()));
            } else if (item.Label == kCostOfGoodsManufactured) {
                manufactured.Add(item.Value());
            } else if (ReducesItsGroup(item.Label, true)) {
                purchases.Subtract(Magnitude(item.Value()));
            } else {
                purchases.Add(item.Value());
            }
        }
        Add(CheckPart::IncomeStatement, "IncomeStatement/CostOfSales/items",
            costOfSales->Label + " = 期首棚卸高 + 仕入高 + 当期製造原価 − 期末棚卸高",
            costOfSales->Value(), opening + purchases + manufactured - closing, costOfSales);
        // Each nonzero closing inventory is also compared with the balance sheet.
        for (const StatementLine& item : costOfSales->Lines) {
            if (item.IsItem() && IsClosingInventory(item.Label) && item.Value() != 0) {
                Inventory(CheckPart::IncomeStatement, item);
            }
        }
    }

    // The group is the signed sum of its items, which the file writes unsigned: the taxes of
    // the year add, refunds reduce, and a tax-effect adjustment may go either way, so the
    // group is checked against every sign its adjustments may have.
    void IncomeTaxes() {
        const StatementLine* taxes = file_.IncomeStatement.Find("IncomeTaxes");
        if (!HasFigures(taxes)) {
            return;
        }
        // At most eight adjustments are tried both ways, which makes at most 256 sign
        // combinations. Any further adjustment falls to the else branch and is added with its
        // usual sign.
        constexpr std::size_t kMostAdjustments = 8;
        Total fixed;
        std::vector<Yen> adjustments;
        for (const StatementLine& item : taxes->Lines) {
            if (!item.IsItem()) {
                fixed.Add(item.Value());
            } else if (IsTaxEffectAdjustment(item.Label) && adjustments.size() < kMostAdjustments) {
                adjustments.push_back(Magnitude(item.Value()));
            } else {
                fixed.Add(Signed(item));
            }
        }
        // When no combination matches, the expected figure defaults to every adjustment added.
        // Example: fixed 1000, one adjustment 200, written 800: signs = 1 gives 800 and the check
        // passes.
        Total expected = fixed;
        for (Yen adjustment : adjustments) {
            expected.Add(adjustment);
        }
        for (unsigned signs = 0; signs < (1U << adjustments.size()); ++signs) {
            Total candidate = fixed;
            for (std::size_t i = 0; i < adjustments.size(); ++i) {
                (signs & (1U << i)) != 0 ? candidate.Subtract(adjustments[i])
                                         : candidate.Add(adjustments[i]);
            }
            if (candidate.Holds() && candidate.Value() == taxes->Value()) {
                expected = candidate;
            }
        }
        Add(CheckPart::IncomeStatement, "IncomeStatement/IncomeTaxes/items",
            taxes->Label + ": 明細の合計", taxes->Value(), expected, taxes);
    }

    void IncomeStatement() {
        const Statement& is = file_.IncomeStatement;
        if (is.Empty()) {
            return;
        }
        const CheckPart part = CheckPart::IncomeStatement;
        const std::string prefix = "IncomeStatement/";
        // The group sums are checked before the chain between the subtotals.
        GroupItems(part, prefix, is.Find("NetSales"), false);
        CostOfSales();
        for (std::string_view element :
             {"SellingGeneralAndAdministrativeExpenses", "NonOperatingIncome",
              "NonOperatingExpenses", "ExtraordinaryIncome", "ExtraordinaryLoss"}) {
            GroupItems(part, prefix, is.Find(element), false);
        }
        IncomeTaxes();

        const auto value = [&](std::string_view element) { return ValueOf(is.Find(element)); };
        const StatementLine* grossProfit = is.Find("GrossProfit");
        const Total sales(value("NetSales"));
        Chain("GrossProfit", "売上高 − 売上原価", Total(sales).Subtract(value("CostOfSales")));
        // A written gross profit is used as the base, so operating income is checked against the
        // line above it rather than against a recomputation from sales.
        const Total beforeExpenses = grossProfit != nullptr
                                         ? Total(grossProfit->Value())
                                         : Total(sales).Subtract(value("CostOfSales"));
        Chain("OperatingIncome",
              std::string(grossProfit != nullptr ? "売上総利益" : "売上高 − 売上原価") +
                  " − 販売費及び一般管理費",
              Total(beforeExpenses).Subtract(value("SellingGeneralAndAdministrativeExpenses")));
        Chain("OrdinaryIncome", "営業利益 + 営業外収益 − 営業外費用",
              Total(value("OperatingIncome"))
                  .Add(value("NonOperatingIncome"))
                  .Subtract(value("NonOperatingExpenses")));
        Chain("IncomeBeforeIncomeTaxes", "経常利益 + 特別利益 − 特別損失",
              Total(value("OrdinaryIncome"))
                  .Add(value("ExtraordinaryIncome"))
                  .Subtract(value("ExtraordinaryLoss")));
        const StatementLine* taxes = is.Find("IncomeTaxes");
        // A medical file without a taxes group shows the implied taxes instead. Otherwise net
        // income is checked, with absent taxes taken as 0.
        if (taxes == nullptr && file_.Medical()) {
            Show(part, "IncomeStatement/ImpliedIncomeTaxes",
                 "法人税等（税引前当期利益 − 当期純利益、この様式に法人税等の欄はない）",
                 Total(value("IncomeBeforeIncomeTaxes")).Subtract(value("NetIncome")));
        } else {
            Chain("NetIncome", "税引前当期利益 − 法人税等",
                  Total(value("IncomeBeforeIncomeTaxes")).Subtract(ValueOf(taxes)));
        }
    }

    // The first item line at the top level of the schedule is taken as the cost of goods
    // manufactured; group lines are skipped.
    const StatementLine* CostOfGoodsManufactured() const {
        for (const StatementLine& line : file_.Manufacturing.Lines) {
            if (line.IsItem()) {
                return &line;
            }
        }
        return nullptr;
    }

    void Manufacturing() {
        const Statement& schedule = file_.Manufacturing;
        // A schedule in which no line has figures produces no checks.
        const bool anyAmount =
            std::any_of(schedule.Lines.begin(), schedule.Lines.end(),
                        [](const StatementLine& line) { return HasFigures(&line); });
        if (!anyAmount) {
            return;
        }
        const CheckPart part = CheckPart::Manufacturing;
        for (const StatementLine& group : schedule.Lines) {
            // The closing work in process is itself a closing inventory: its items make it up.
            if (!group.IsItem()) {
                // costGroup is off for the closing work-in-process group, so the closing
                // inventories inside it add up to it rather than reduce it.
                GroupItems(part, "ScheduleCostGoodsManufactured/", &group,
                           group.Element != "WorkProcessClosingInventories");
            }
        }
        const auto value = [&](std::string_view element) {
            return ValueOf(schedule.Find(element));
        };
        const StatementLine* cost = CostOfGoodsManufactured();
        // A missing group counts as 0, and the closing work in process is subtracted by magnitude
        // whatever its written sign.
        const Total made = Total(value("MaterialCost"))
                               .Add(value("LaborCost"))
                               .Add(value("SubcontractCost"))
                               .Add(value("OverheadExpenses"))
                               .Add(value("WorkProcessBeginningInventories"))
                               .Subtract(Magnitude(value("WorkProcessClosingInventories")));
        Add(part, "ScheduleCostGoodsManufactured/chain",
            std::string(kCostOfGoodsManufactured) +
                " = 材料費 + 労務費 + 外注費 + 経費 + 期首仕掛品 − 期末仕掛品",
            ValueOf(cost), made, cost);

        // The cost of sales takes the cost of goods manufactured in as its item of that name.
        if (cost != nullptr) {
            // The cost-of-sales item is matched by the schedule's own caption. When it is absent
            // it counts as 0, which fails against a nonzero cost.
            const StatementLine* inSales =
                ItemLabelled(file_.IncomeStatement.Find("CostOfSales"), cost->Label);
            Add(part, "ScheduleCostGoodsManufactured/cost-of-sales",
                "売上原価の" + cost->Label + " = 製造原価報告書の" + cost->Label, ValueOf(inSales),
                Total(cost->Value()), cost);
        }
        if (const StatementLine* materials = schedule.Find("MaterialCost")) {
            for (const StatementLine& item : materials->Lines) {
                if (item.IsItem() && IsClosingInventory(item.Label) && item.Value() != 0) {
                    Inventory(part, item);
                }
            }
        }
        if (const StatementLine* wip = schedule.Find("WorkProcessClosingInventories");
            wip != nullptr && wip->Value() != 0) {
            Inventory(part, *wip);
        }
    }

    // The balance-sheet line of an equity column: the one of its account, which the balance
    // sheet names as the statement does, or, for a column of a subtotal, without "合計".
    const StatementLine* EquityLine(const EquityColumn& column) const {
        // Example: column "利益剰余金合計" first looks for that exact item, then for "利益剰余金".
        const StatementLine* netAssets = file_.BalanceSheet.Find("NetAssets");
        if (const StatementLine* line = ItemLabelled(netAssets, column.Item)) {
            return line;
        }
        std::string_view account = column.Item;
        if (account.ends_with(kTotalSuffix)) {
            account.remove_suffix(kTotalSuffix.size());
            return ItemLabelled(netAssets, account);
        }
        return nullptr;
    }

    void Equity() {
        if (!file_.Equity) {
            return;
        }
        const CheckPart part = CheckPart::Equity;
        const std::string prefix = "StatementChangesNetAssets/";
        Total netIncome;
        for (const EquityColumn& column : *file_.Equity) {
            // A column without a total change counts it as 0.
            const Yen changes = column.TotalChanges.value_or(0);
            Add(part, prefix + column.Item + "/column",
                column.Item + ": 前期末残高 + 当期変動額 = 当期末残高", column.Closing,
                Total(column.Opening).Add(changes), &column);
            if (!column.Changes.empty()) {
                Total reasons;
                for (const EquityColumn::Change& change : column.Changes) {
                    reasons.Add(change.Amount);
                    // Collects changes whose reason is exactly 当期純利益 from every column, to be
                    // compared with the income statement after the loop.
                    if (change.Reason == kNetIncomeReason) {
                        netIncome.Add(change.Amount);
                    }
                }
                Add(part, prefix + column.Item + "/reasons",
                    column.Item + ": 当期変動額 = 変動事由の合計", changes, reasons, &column);
            }
            // Treasury stock is unsigned here and negative on the balance sheet.
            if (!file_.BalanceSheet.Empty() && column.Item == kNetAssetsColumn) {
                Add(part, prefix + column.Item + "/balance-sheet",
                    column.Item + ": 当期末残高 = 貸借対照表の純資産の部合計", column.Closing,
                    netAssetsTotal_, &column);
            } else if (!file_.BalanceSheet.Empty()) {
                const StatementLine* line = EquityLine(column);
                Add(part, prefix + column.Item + "/balance-sheet",
                    column.Item + ": 当期末残高 = 貸借対照表の" +
                        (line != nullptr ? line->Label : column.Item + "（記載なし）") + "（金額）",
                    Magnitude(column.Closing), Total(Magnitude(ValueOf(line))), &column);
            }
        }
        if (const StatementLine* income = file_.IncomeStatement.Find("NetIncome")) {
            Add(part, prefix + "net-income",
                "株主資本等変動計算書の当期純利益 = 損益計算書の当期純利益", netIncome,
                Total(income->Value()), nullptr);
        }
    }

    // A closing inventory of the cost of sales or the cost of manufacturing against the
    // balance sheet's item of the same goods: "期末製品棚卸高" is "製品", "期末材料棚卸高"
    // "原材料" when the balance sheet says so.
    void Inventory(CheckPart part, const StatementLine& closing) {
        // Without current assets on the balance sheet there is nothing to match, so no result is
        // produced.
        const StatementLine* currentAssets = file_.BalanceSheet.Find("CurrentAssets");
        if (currentAssets == nullptr) {
            return;
        }
        const std::string goods = InventoryGoods(closing.Label);
        // An exact label match wins; otherwise the first item ending with the goods is used.
        // Example: "期末材料棚卸高" gives "材料", which matches "原材料" by its ending.
        const StatementLine* match = ItemLabelled(currentAssets, goods);
        for (const StatementLine& item : currentAssets->Lines) {
            if (match == nullptr && item.IsItem() &&
                std::string_view(item.Label).ends_with(goods)) {
                match = &item;
            }
        }
        Add(part, "inventory/" + closing.Label,
            closing.Label + " = 貸借対照表の" + (match != nullptr ? match->Label : goods),
            Magnitude(closing.Value()), Total(ValueOf(match)), &closing);
    }

    // The notes the user filled in with a figure or the tax method, against the statements.
    void Notes() {
        // Notes are compared only when both the notes and a balance sheet are present.
        if (!file_.Notes || file_.BalanceSheet.Empty()) {
            return;
        }
        const StatementLine* currentAssets = file_.BalanceSheet.Find("CurrentAssets");
        // Only the first line of the first note with that element is read. Text that NoteAmount
        // cannot parse gives nullopt, and that check is skipped.
        const auto noteFigure = [&](std::string_view element) -> std::optional<Yen> {
            for (const NoteEntry& note : *file_.Notes) {
                if (note.Element == element && !note.Lines.empty()) {
                    return NoteAmount(note.Lines.front());
                }
            }
            return std::nullopt;
        };
        // Bills are compared by magnitude, since the balance sheet writes them as deductions.
        if (const std::optional<Yen> discounted = noteFigure("AmountNotesReceivableDiscounted")) {
            Warn("notes/discounted-bills", "注記の受取手形割引高 = 貸借対照表の割引手形",
                 *discounted, Magnitude(ValueOf(ItemLabelled(currentAssets, kDiscountedBills))));
        }
        if (const std::optional<Yen> endorsed = noteFigure("AmountNotesReceivableEndorsed")) {
            Warn("notes/endorsed-bills", "注記の受取手形裏書譲渡高 = 貸借対照表の裏書手形",
                 *endorsed, Magnitude(ValueOf(ItemLabelled(currentAssets, kEndorsedBills))));
        }
        if (const std::optional<Yen> depreciation = noteFigure("DepreciationTangibleAssets")) {
            Total accumulated;
            if (const StatementLine* tangible =
                    file_.BalanceSheet.Find("PropertyPlantAndEquipment")) {
                for (const StatementLine& item : tangible->Lines) {
                    if (item.IsItem() && IsAccumulatedDepreciation(item.Label)) {
                        accumulated.Add(Magnitude(item.Value()));
                    }
                }
            }
            // A sum that went beyond the range compares as 0.
            Warn("notes/accumulated-depreciation",
                 "注記の有形固定資産の減価償却累計額 = 貸借対照表の減価償却累計額の合計",
                 *depreciation, accumulated.Holds() ? accumulated.Value() : 0);
        }
        // The dividend check needs the equity statement too. The sign of the paid total is ignored
        // when it is compared.
        if (const std::optional<Yen> dividends = noteFigure("TotalDividendCashDividend");
            dividends && file_.Equity) {
            Total paid;
            for (const EquityColumn& column : *file_.Equity) {
                if (std::string_view(column.Item).ends_with(kTotalSuffix)) {
                    continue; // a total column repeats its items' changes
                }
                for (const EquityColumn::Change& change : column.Changes) {
                    if (change.Reason == kDividendReason) {
                        paid.Add(change.Amount);
                    }
                }
            }
            Warn("notes/dividend-total", "注記の配当金の総額 = 株主資本等変動計算書の剰余金の配当",
                 *dividends, paid.Holds() ? Magnitude(paid.Value()) : 0);
        }
        ConsumptionTaxMethod();
    }

    // Only a tax-excluded presentation carries the suspense accounts of the consumption tax,
    // so a note saying the tax is included contradicts a balance sheet that shows them.
    void ConsumptionTaxMethod() {
        // Any line of any note that names the tax-included method is enough.
        bool saysIncluded = false;
        for (const NoteEntry& note : *file_.Notes) {
            for (const std::string& line : note.Lines) {
                saysIncluded = saysIncluded || SaysTaxIncluded(line);
            }
        }
        if (!saysIncluded) {
            return;
        }
        const StatementLine* currentAssets = file_.BalanceSheet.Find("CurrentAssets");
        const StatementLine* currentLiabilities = file_.BalanceSheet.Find("CurrentLiabilities");
        Yen suspense = 0;
        // Only direct items of current assets and current liabilities are searched, and either
        // group may be missing.
        for (const StatementLine* group : {currentAssets, currentLiabilities}) {
            if (group == nullptr) {
                continue;
            }
            for (const StatementLine& item : group->Lines) {
                if (item.IsItem() && IsConsumptionTaxSuspense(item.Label)) {
                    suspense = item.Value();
                }
            }
        }
        results_.push_back(
            {"notes/consumption-tax",
             "注記の消費税等の会計処理（税込方式）と貸借対照表の仮払・仮受消費税", CheckPart::Notes,
             suspense == 0 ? CheckState::Passed : CheckState::Warning, 0, 0,
             suspense == 0
                 ? std::string()
                 : "税込方式の注記に対し、貸借対照表に税抜方式の仮払・仮受消費税があります",
             nullptr});
    }

    void Appropriation() {
        if (!file_.Appropriation) {
            return;
        }
        const CheckPart part = CheckPart::Appropriation;
        const std::string prefix = "StatementAppropriationRetainedEarnings/";
        // Searches the top-level amount lines only.
        const auto group = [&](std::string_view element) -> const StatementLine* {
            for (const StatementLine& line : file_.Appropriation->Amounts) {
                if (line.Element == element) {
                    return &line;
                }
            }
            return nullptr;
        };
        // Every group line of the appropriation is checked against its items.
        for (const StatementLine& line : file_.Appropriation->Amounts) {
            if (!line.IsItem()) {
                Add(part, prefix + line.Element + "/items", line.Label + ": 明細の合計",
                    line.Value(), ItemSum(line, false), &line);
            }
        }
        const StatementLine* unappropriated = group("UnappropriatedRetainedEarningsEndYear");
        const StatementLine* netAssets = file_.BalanceSheet.Find("NetAssets");
        // The profit caption is tried first, then the loss caption. Without either, the sheet
        // counts as 0.
        const StatementLine* onSheet = ItemLabelled(netAssets, kUnappropriatedProfit);
        if (onSheet == nullptr) {
            onSheet = ItemLabelled(netAssets, kUnappropriatedLoss);
        }
        Add(part, prefix + "balance-sheet",
            std::string(kUnappropriatedProfit) + " = 貸借対照表の" +
                (onSheet != nullptr ? onSheet->Label : std::string(kUnappropriatedProfit)),
            ValueOf(unappropriated), Total(ValueOf(onSheet)), unappropriated);
        // The carried-forward figure is shown only when there is no DispositionDeficit group.
        if (group("DispositionDeficit") == nullptr) {
            Show(part, prefix + "carried-forward",
                 "次期繰越利益（当期未処分利益 + 任意積立金取崩額 − 利益処分額）",
                 Total(ValueOf(unappropriated))
                     .Add(ValueOf(group("ReversalVoluntaryReserve")))
                     .Subtract(ValueOf(group("Appropriations"))));
        }
    }

    const IntermediateFile& file_;
    std::vector<CheckResult> results_;
    Total netAssetsTotal_; // the net assets from their real items, once the balance sheet is read
};

} // namespace

// A fresh Checks object is used for each call, so results never carry over between files.
std::vector<CheckResult> CheckStatements(const IntermediateFile& file) {
    return Checks(file).Run();
}

std::vector<CheckResult> CheckFile(const IntermediateFile& file) {
    std::vector<CheckResult> checks = CheckFormat(file);
    // Results come in this order: format, statements, then dates and signs. Each vector is copied
    // out of the initializer list and then moved into checks.
    for (std::vector<CheckResult> more : {CheckStatements(file), CheckDatesAndSigns(file)}) {
        checks.insert(checks.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    return checks;
}

// Only Failed counts, from any part; Warning, Shown and Passed do not.
bool AnyFailed(const std::vector<CheckResult>& checks) {
    return std::any_of(checks.begin(), checks.end(),
                       [](const CheckResult& check) { return check.State == CheckState::Failed; });
}

// Considers only failures of the Format part.
bool FormatFailed(const std::vector<CheckResult>& checks) {
    return std::any_of(checks.begin(), checks.end(), [](const CheckResult& check) {
        return check.Part == CheckPart::Format && check.State == CheckState::Failed;
    });
}

} // namespace zr::review
