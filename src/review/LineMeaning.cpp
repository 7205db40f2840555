/*
 * Classifies statement captions as an accountant would, using substring, prefix, suffix and
 * whole-caption tests against fixed word lists, with no knowledge of the accounts behind them. The
 * checks use these answers to sign items, skip subtotals and match inventories. All tests compare
 * bytes through std::string_view, so a caption must contain a listed word exactly as written.
 * NetAssetsLineKind relies on the caller passing the caption of the previous line, and NoteAmount
 * reads a note's figure as text.
 */
#include "review/LineMeaning.h"

#include <algorithm>
#include <array>

namespace zr::review {
namespace {

constexpr std::string_view kClosing = "期末";
constexpr std::string_view kOpening = "期首";

// Plain byte search; an empty part always matches.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return Contains(text, part); });
}

template <std::size_t N>
bool EndsWithAny(std::string_view text, const std::array<std::string_view, N>& endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view ending) { return text.ends_with(ending); });
}

// Returns and refunds match anywhere in a caption. Deductions match only as its ending, and
// inventory suffixes only as a suffix after the prefix has been removed.
constexpr std::array<std::string_view, 5> kReturns = {"値引", "戻り高", "戻し高", "割戻", "返品"};
constexpr std::array<std::string_view, 5> kDeductions = {"割引手形", "裏書手形", "貸倒引当金",
                                                         "累計額", "自己株式"};
constexpr std::array<std::string_view, 1> kRefunds = {"還付"};
constexpr std::array<std::string_view, 2> kInventorySuffixes = {"棚卸高", "たな卸高"};
constexpr std::array<std::string_view, 4> kCapital = {"資本金", "基金", "出資金",
                                                      "新株式申込証拠金"};
constexpr std::array<std::string_view, 3> kSurplusSubtotals = {"資本剰余金", "利益剰余金",
                                                               "評価・換算差額等"};
constexpr std::array<std::string_view, 2> kShareholdersEquity = {"株主資本", "株主資本合計"};
constexpr std::array<std::string_view, 2> kUnappropriated = {"当期未処分利益", "当期未処理損失"};
constexpr std::array<std::string_view, 2> kYearsProfit = {"当期純利益", "当期純損失"};

// Whole-caption equality, stricter than Contains: "利益剰余金合計" is not a kSurplusSubtotals entry,
// though it still counts as a subtotal by its ending 計.
bool IsOneOf(std::string_view label, const auto& names) {
    return std::find(names.begin(), names.end(), label) != names.end();
}

} // namespace

bool IsSubtotalCaption(std::string_view label) {
    return label.ends_with("計");
}

// Closing inventories count as reducing only when costGroup is set; elsewhere, such as in a
// balance-sheet group, they add.
bool ReducesItsGroup(std::string_view label, bool costGroup) {
    return ContainsAny(label, kReturns) || IsDeduction(label) || ContainsAny(label, kRefunds) ||
           (costGroup && IsClosingInventory(label));
}

bool IsDeduction(std::string_view label) {
    return EndsWithAny(label, kDeductions);
}

bool IsOpeningInventory(std::string_view label) {
    return label.starts_with(kOpening);
}

bool IsClosingInventory(std::string_view label) {
    return label.starts_with(kClosing);
}

// Removes the 期末 prefix, then at most the first matching inventory suffix. "期末商品棚卸高" gives "商品"; a
// caption with neither is returned unchanged.
std::string InventoryGoods(std::string_view closingLabel) {
    if (closingLabel.starts_with(kClosing)) {
        closingLabel.remove_prefix(kClosing.size());
    }
    for (std::string_view suffix : kInventorySuffixes) {
        if (closingLabel.ends_with(suffix)) {
            closingLabel.remove_suffix(suffix.size());
            break;
        }
    }
    return std::string(closingLabel);
}

bool IsAccumulatedDepreciation(std::string_view label) {
    return label.ends_with("累計額") && Contains(label, "償却");
}

bool IsTaxEffectAdjustment(std::string_view label) {
    return label.ends_with("調整額");
}

bool IsConsumptionTaxSuspense(std::string_view label) {
    return Contains(label, "仮払消費税") || Contains(label, "仮受消費税");
}

bool SaysTaxIncluded(std::string_view text) {
    return Contains(text, "税込");
}

// The order of tests decides overlaps. A caption equal to the previous one is Repeated even if it
// is 資本金, and one ending in 計 is a subtotal before the capital test sees it. An empty previous
// caption never counts as a repeat.
NetAssetsLine NetAssetsLineKind(std::string_view label, std::string_view previousLabel) {
    if (!previousLabel.empty() && label == previousLabel) {
        return NetAssetsLine::Repeated;
    }
    if (IsOneOf(label, kUnappropriated)) {
        return NetAssetsLine::Unappropriated;
    }
    if (IsOneOf(label, kYearsProfit)) {
        return NetAssetsLine::YearsProfit;
    }
    if (IsOneOf(label, kShareholdersEquity)) {
        return NetAssetsLine::ShareholdersEquity;
    }
    if (IsOneOf(label, kSurplusSubtotals) || IsSubtotalCaption(label)) {
        return NetAssetsLine::SurplusSubtotal;
    }
    if (IsOneOf(label, kCapital) || label.ends_with("自己株式")) {
        return NetAssetsLine::Capital;
    }
    return NetAssetsLine::Reserve;
}

// Trailing spaces, CR and LF are trimmed, then one trailing 円 and one leading '-' are removed.
// Commas are skipped anywhere, and any other character, including an inner space, gives nullopt.
// "1,250,000円" gives 1250000, while "-" or "," alone have no digits and give nullopt.
std::optional<Yen> NoteAmount(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (text.ends_with("円")) {
        text.remove_suffix(std::string_view("円").size());
    }
    bool negative = false;
    if (text.starts_with('-')) {
        negative = true;
        text.remove_prefix(1);
    }
    Yen value = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ',') {
            continue;
        }
        // Stops before value * 10 could grow far past kMaxAmount and overflow Yen.
        if (c < '0' || c > '9' || value > kMaxAmount / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        digits = true;
    }
    if (!digits) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace zr::review
