#pragma once

#include "review/IntermediateFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace zr::review {

// What a statement line is, read from its caption as an accountant reads it: the file writes
// captions and amounts, not the accounts behind them.

// A subtotal written among the items it stands for: "診療収益計", "積立金合計".
bool IsSubtotalCaption(std::string_view label);

// An item that reduces its group whatever sign the file writes it with: returns and
// allowances on sales or purchases, discounted and endorsed bills, allowances for doubtful
// accounts, accumulated depreciation, treasury stock, tax refunds, and in a cost group
// (costGroup) the closing inventories.
bool ReducesItsGroup(std::string_view label, bool costGroup);

// A balance-sheet item that the writer writes negative because it is deducted from its group:
// discounted and endorsed bills, allowances for doubtful accounts, accumulated depreciation,
// treasury stock. Its balance, as the books and the reader know it, is the figure's opposite.
bool IsDeduction(std::string_view label);

bool IsOpeningInventory(std::string_view label);
bool IsClosingInventory(std::string_view label);
// The goods a closing inventory counts: "期末製品棚卸高" → "製品".
std::string InventoryGoods(std::string_view closingLabel);

bool IsAccumulatedDepreciation(std::string_view label);
// "法人税等調整額": a tax-effect adjustment, an expense or a benefit.
bool IsTaxEffectAdjustment(std::string_view label);
// "仮払消費税", "仮受消費税": kept only by a tax-excluded presentation.
bool IsConsumptionTaxSuspense(std::string_view label);
// A note's text that names the tax-included method of the consumption tax.
bool SaysTaxIncluded(std::string_view text);

// The lines of the net-assets section.
enum class NetAssetsLine {
    Capital, // 資本金, 基金, 出資金, 新株式申込証拠金, 自己株式: no reserve subtotal's part
    Reserve, // a surplus, reserve or other real item
    SurplusSubtotal, // 資本剰余金, 利益剰余金, 評価・換算差額等, or a caption ending in 計
    ShareholdersEquity, // 株主資本: every real item above it
    Repeated,           // the caption of the line above again: the total line of that account
    YearsProfit,        // the medical layout's year's profit, written above its unappropriated
    Unappropriated,     // the medical unappropriated profit: carried forward + the year's profit
};
NetAssetsLine NetAssetsLineKind(std::string_view label, std::string_view previousLabel);

// A note's figure: "1250000", "1,250,000" or "1,250,000円"; nullopt when the text is none.
std::optional<Yen> NoteAmount(std::string_view text);

} // namespace zr::review
