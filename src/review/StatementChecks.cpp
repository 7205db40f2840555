#include "review/StatementChecks.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace zr::review {
namespace {

constexpr std::string_view kCostOfGoodsManufactured = "当期製造原価";
constexpr std::string_view kClosingPrefix = "期末";
constexpr std::string_view kNetIncomeReason = "当期純利益";

Yen SumOfLines(const StatementLine& group) {
    Yen sum = 0;
    for (const StatementLine& line : group.Lines) {
        sum += line.Value();
    }
    return sum;
}

Yen ValueOf(const StatementLine* group) {
    return group != nullptr ? group->Value() : 0;
}

class Checks {
public:
    explicit Checks(const IntermediateFile& file) : file_(file) {}

    std::vector<CheckResult> Run() {
        BalanceSheet();
        IncomeStatement();
        Manufacturing();
        Equity();
        Inventories();
        return std::move(results_);
    }

private:
    void Add(std::string id, std::string title, Yen written, Yen expected) {
        results_.push_back({std::move(id), std::move(title),
                            written == expected ? CheckState::Passed : CheckState::Failed, written,
                            expected});
    }
    void Show(std::string id, std::string title, Yen written, Yen expected) {
        results_.push_back({std::move(id), std::move(title), CheckState::Shown, written, expected});
    }

    // Every group below the three sections carries its amount, which its signed items and
    // sub-groups make; the sections themselves are written without one.
    void BalanceSheetGroups(const StatementLine& group) {
        for (const StatementLine& line : group.Lines) {
            if (line.IsItem()) {
                continue;
            }
            if (line.Amount || !line.Lines.empty()) {
                Add("BalanceSheet/" + line.Element, line.Label + ": 明細と内訳の合計", line.Value(),
                    SumOfLines(line));
            }
            BalanceSheetGroups(line);
        }
    }

    // The net-assets section lists its items with their subtotals among them (capital surplus,
    // retained earnings, shareholders' equity): a line that equals the lines just above it
    // stands for them. The medical layout writes the unappropriated profit without the year's
    // profit above it (that line is not an item of the format), so there the profit of the
    // income statement completes it.
    Yen NetAssetsTotal(const StatementLine& netAssets) const {
        std::vector<Yen> open;
        const Yen medicalProfit =
            file_.Medical() ? ValueOf(file_.IncomeStatement.Find("NetIncome")) : 0;
        for (const StatementLine& line : netAssets.Lines) {
            const Yen value = line.Value();
            Yen suffix = 0;
            std::size_t taken = 0;
            for (std::size_t k = 1; k <= open.size(); ++k) {
                suffix += open[open.size() - k];
                if (suffix == value || (medicalProfit != 0 && suffix + medicalProfit == value)) {
                    taken = k;
                    break;
                }
            }
            open.resize(open.size() - taken);
            open.push_back(value);
        }
        Yen total = 0;
        for (Yen value : open) {
            total += value;
        }
        return total;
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
        const Yen assetTotal = assets != nullptr ? SumOfLines(*assets) : 0;
        const Yen liabilityTotal = liabilities != nullptr ? SumOfLines(*liabilities) : 0;
        const Yen netAssetTotal = netAssets != nullptr ? NetAssetsTotal(*netAssets) : 0;
        Show("BalanceSheet/Assets", "資産の部合計", assetTotal, assetTotal);
        Show("BalanceSheet/Liabilities", "負債の部合計", liabilityTotal, liabilityTotal);
        Show("BalanceSheet/NetAssets", "純資産の部合計（小計を除く）", netAssetTotal,
             netAssetTotal);
        Add("BalanceSheet/balance", "資産の部合計 = 負債の部合計 + 純資産の部合計", assetTotal,
            liabilityTotal + netAssetTotal);
    }

    void IncomeGroupItems(std::string_view element, bool checked) {
        const StatementLine* group = file_.IncomeStatement.Find(element);
        if (group == nullptr || (!group->Amount && group->Lines.empty())) {
            return;
        }
        const std::string id = "IncomeStatement/" + group->Element + "/items";
        if (checked) {
            Add(id, group->Label + ": 明細の合計", group->Value(), SumOfLines(*group));
        } else {
            Show(id, group->Label + ": 明細の合計（控除項目・小計を含むため参考）", group->Value(),
                 SumOfLines(*group));
        }
    }

    void Chain(std::string_view element, std::string formula, Yen expected) {
        if (const StatementLine* result = file_.IncomeStatement.Find(element)) {
            Add("IncomeStatement/" + result->Element, result->Label + " = " + formula,
                result->Value(), expected);
        }
    }

    void IncomeStatement() {
        const Statement& is = file_.IncomeStatement;
        if (is.Empty()) {
            return;
        }
        const bool medical = file_.Medical();
        // Returns and closing inventories are written unsigned, and the medical layout writes
        // subtotals among its revenue and expense items.
        IncomeGroupItems("NetSales", false);
        IncomeGroupItems("CostOfSales", false);
        IncomeGroupItems("SellingGeneralAndAdministrativeExpenses", !medical);
        IncomeGroupItems("NonOperatingIncome", true);
        IncomeGroupItems("NonOperatingExpenses", true);
        IncomeGroupItems("ExtraordinaryIncome", true);
        IncomeGroupItems("ExtraordinaryLoss", true);
        IncomeGroupItems("IncomeTaxes", false);

        const auto value = [&](std::string_view element) { return ValueOf(is.Find(element)); };
        const StatementLine* grossProfit = is.Find("GrossProfit");
        Chain("GrossProfit", "売上高 − 売上原価", value("NetSales") - value("CostOfSales"));
        const Yen beforeExpenses = grossProfit != nullptr
                                       ? grossProfit->Value()
                                       : value("NetSales") - value("CostOfSales");
        Chain("OperatingIncome",
              std::string(grossProfit != nullptr ? "売上総利益" : "売上高 − 売上原価") +
                  " − 販売費及び一般管理費",
              beforeExpenses - value("SellingGeneralAndAdministrativeExpenses"));
        Chain("OrdinaryIncome", "営業利益 + 営業外収益 − 営業外費用",
              value("OperatingIncome") + value("NonOperatingIncome") -
                  value("NonOperatingExpenses"));
        Chain("IncomeBeforeIncomeTaxes", "経常利益 + 特別利益 − 特別損失",
              value("OrdinaryIncome") + value("ExtraordinaryIncome") - value("ExtraordinaryLoss"));
        const StatementLine* taxes = is.Find("IncomeTaxes");
        if (taxes == nullptr && medical) {
            const Yen implied = value("IncomeBeforeIncomeTaxes") - value("NetIncome");
            Show("IncomeStatement/ImpliedIncomeTaxes",
                 "法人税等（税引前当期利益 − 当期純利益、この様式に法人税等の欄はない）", implied,
                 implied);
        } else {
            Chain("NetIncome", "税引前当期利益 − 法人税等",
                  value("IncomeBeforeIncomeTaxes") - ValueOf(taxes));
        }
    }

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
        const bool anyAmount = std::any_of(
            schedule.Lines.begin(), schedule.Lines.end(),
            [](const StatementLine& line) { return line.Amount || !line.Lines.empty(); });
        if (!anyAmount) {
            return;
        }
        for (const StatementLine& group : schedule.Lines) {
            if (group.IsItem() || (!group.Amount && group.Lines.empty())) {
                continue;
            }
            const std::string id = "ScheduleCostGoodsManufactured/" + group.Element + "/items";
            // Closing materials are written unsigned inside the materials.
            if (group.Element == "MaterialCost") {
                Show(id, group.Label + ": 明細の合計（期末棚卸高を含むため参考）", group.Value(),
                     SumOfLines(group));
            } else {
                Add(id, group.Label + ": 明細の合計", group.Value(), SumOfLines(group));
            }
        }
        const auto value = [&](std::string_view element) {
            return ValueOf(schedule.Find(element));
        };
        const StatementLine* cost = CostOfGoodsManufactured();
        const Yen made = value("MaterialCost") + value("LaborCost") + value("SubcontractCost") +
                         value("OverheadExpenses") + value("WorkProcessBeginningInventories") -
                         std::llabs(value("WorkProcessClosingInventories"));
        Add("ScheduleCostGoodsManufactured/chain",
            std::string(kCostOfGoodsManufactured) +
                " = 材料費 + 労務費 + 外注費 + 経費 + 期首仕掛品 − 期末仕掛品",
            ValueOf(cost), made);

        // The cost of sales takes the cost of goods manufactured in as one of its items.
        if (cost == nullptr) {
            return;
        }
        const StatementLine* costOfSales = file_.IncomeStatement.Find("CostOfSales");
        const StatementLine* inSales = nullptr;
        if (costOfSales != nullptr) {
            for (const StatementLine& item : costOfSales->Lines) {
                if (item.IsItem() && item.Label == cost->Label) {
                    inSales = &item;
                }
            }
            for (const StatementLine& item : costOfSales->Lines) {
                if (inSales == nullptr && item.IsItem() && item.Value() == cost->Value()) {
                    inSales = &item;
                }
            }
        }
        Add("ScheduleCostGoodsManufactured/cost-of-sales",
            "売上原価の" + (inSales != nullptr ? inSales->Label : cost->Label) +
                " = 製造原価報告書の" + cost->Label,
            ValueOf(inSales), cost->Value());
    }

    // The balance-sheet line of an equity item: the one of the same caption, else one of the
    // same amount.
    const StatementLine* EquityLine(const EquityColumn& column) const {
        const StatementLine* netAssets = file_.BalanceSheet.Find("NetAssets");
        if (netAssets == nullptr) {
            return nullptr;
        }
        for (const StatementLine& line : netAssets->Lines) {
            if (line.IsItem() && line.Label == column.Item) {
                return &line;
            }
        }
        for (const StatementLine& line : netAssets->Lines) {
            if (line.IsItem() && std::llabs(line.Value()) == std::llabs(column.Closing)) {
                return &line;
            }
        }
        return nullptr;
    }

    void Equity() {
        if (!file_.Equity) {
            return;
        }
        const std::string prefix = "StatementChangesNetAssets/";
        Yen netIncome = 0;
        for (const EquityColumn& column : *file_.Equity) {
            const Yen changes = column.TotalChanges.value_or(0);
            Add(prefix + column.Item + "/column",
                column.Item + ": 前期末残高 + 当期変動額 = 当期末残高", column.Closing,
                column.Opening + changes);
            if (!column.Changes.empty()) {
                Yen reasons = 0;
                for (const EquityColumn::Change& change : column.Changes) {
                    reasons += change.Amount;
                    if (change.Reason == kNetIncomeReason) {
                        netIncome += change.Amount;
                    }
                }
                Add(prefix + column.Item + "/reasons",
                    column.Item + ": 当期変動額 = 変動事由の合計", changes, reasons);
            }
            // Treasury stock is unsigned here and negative on the balance sheet.
            if (!file_.BalanceSheet.Empty()) {
                const StatementLine* line = EquityLine(column);
                Add(prefix + column.Item + "/balance-sheet",
                    column.Item + ": 当期末残高 = 貸借対照表の" +
                        (line != nullptr ? line->Label : column.Item) + "（金額）",
                    std::llabs(column.Closing), line != nullptr ? std::llabs(line->Value()) : 0);
            }
        }
        if (const StatementLine* income = file_.IncomeStatement.Find("NetIncome")) {
            Add(prefix + "net-income", "株主資本等変動計算書の当期純利益 = 損益計算書の当期純利益",
                netIncome, income->Value());
        }
    }

    static std::string CoreName(std::string_view label) {
        if (label.starts_with(kClosingPrefix)) {
            label.remove_prefix(kClosingPrefix.size());
        }
        for (std::string_view suffix : {"棚卸高", "たな卸高"}) {
            if (label.ends_with(suffix)) {
                label.remove_suffix(suffix.size());
                break;
            }
        }
        return std::string(label);
    }

    void Inventory(const std::string& label, Yen closing) {
        const StatementLine* currentAssets = file_.BalanceSheet.Find("CurrentAssets");
        if (currentAssets == nullptr) {
            return;
        }
        const std::string core = CoreName(label);
        const StatementLine* match = nullptr;
        for (const StatementLine& item : currentAssets->Lines) {
            if (item.IsItem() && item.Label == core) {
                match = &item;
            }
        }
        for (const StatementLine& item : currentAssets->Lines) {
            if (match == nullptr && item.IsItem() && item.Value() == closing) {
                match = &item;
            }
        }
        Add("inventory/" + label,
            label + " = 貸借対照表の" + (match != nullptr ? match->Label : core), closing,
            ValueOf(match));
    }

    // Closing inventories are written unsigned where they reduce a cost.
    void Inventories() {
        if (file_.BalanceSheet.Empty()) {
            return;
        }
        const auto closingItems = [&](const StatementLine* group) {
            if (group == nullptr) {
                return;
            }
            for (const StatementLine& item : group->Lines) {
                if (item.IsItem() && item.Label.starts_with(kClosingPrefix) && item.Value() != 0) {
                    Inventory(item.Label, std::llabs(item.Value()));
                }
            }
        };
        closingItems(file_.IncomeStatement.Find("CostOfSales"));
        closingItems(file_.Manufacturing.Find("MaterialCost"));
        if (const StatementLine* wip = file_.Manufacturing.Find("WorkProcessClosingInventories");
            wip != nullptr && wip->Value() != 0) {
            Inventory(wip->Label, std::llabs(wip->Value()));
        }
    }

    const IntermediateFile& file_;
    std::vector<CheckResult> results_;
};

} // namespace

std::vector<CheckResult> CheckStatements(const IntermediateFile& file) {
    return Checks(file).Run();
}

bool AnyFailed(const std::vector<CheckResult>& checks) {
    return std::any_of(checks.begin(), checks.end(),
                       [](const CheckResult& check) { return check.State == CheckState::Failed; });
}

} // namespace zr::review
