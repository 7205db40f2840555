/*
 * Builds the balance sheet lines from the computed ledger lines. It first clears the group codes
 * of the subtotals the sheet leaves out and gives the sheet's group totals their captions. It then
 * walks Lines in the sorted Order through a StatementPass, stopping where the income statement's
 * groups begin, and stores the pass's sorted result in BalanceSheet. The rule table is used only
 * for the corporation and medical corporation data kinds; any other kind runs the pass with no
 * rules.
 */
#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"
#include "corptax/StatementPass.h"
#include "data/install/DataKind.h"

#include <utility>

namespace zr {
namespace {

constexpr LineSign kContra = LineSign::NegateContra;

// Item rules come before the group and heading rules that close them. The items in the 3000 range
// appear twice: once restricted to kCorporationKind and once to kMedicalKind.
constexpr LineRule kBalanceSheetRules[] = {
    ItemRule(1100, 1170, 2, kContra),
    ItemRule(1200, 1270, 2, kContra),
    ItemRule(1300, 1370, 2, kContra),
    GroupRule(1390, 1, "CurrentAssets", "1100001"),
    ItemRule(1400, 1570, 3, kContra),
    GroupRule(1580, 2, "PropertyPlantAndEquipment", "1400002"),
    ItemRule(1600, 1670, 3, kContra),
    GroupRule(1680, 2, "IntangibleAssets", "1600002"),
    ItemRule(1700, 1770, 3, kContra),
    GroupRule(1780, 2, "InvestmentsAndOtherAssets", "1700002"),
    GroupRule(1790, 1, "NoncurrentAssets", "1400001"),
    ItemRule(1800, 1870, 2, kContra),
    GroupRule(1880, 1, "DeferredAssets", "1800001"),
    HeadingRule(1900, 0, "Assets", "1100000", "資産の部"),
    ItemRule(2100, 2170, 2, kContra),
    GroupRule(2180, 1, "CurrentLiabilities", "2100001"),
    ItemRule(2200, 2270, 2, kContra),
    GroupRule(2280, 1, "NoncurrentLiabilities", "2200001"),
    ItemRule(2300, 2370, 2, kContra),
    GroupRule(2380, 1, "ReservesUnderTheSpecialLaws2", "2300001"),
    HeadingRule(2800, 0, "Liabilities", "2100000", "負債の部"),
    ItemRule(3100, 3100, 1, kContra, kCorporationKind),
    ItemRule(3150, 3150, 1, kContra, kCorporationKind),
    ItemRule(3200, 3200, 1, kContra, kCorporationKind),
    ItemRule(3220, 3220, 1, kContra, kCorporationKind),
    ItemRule(3300, 3300, 1, kContra, kCorporationKind),
    ItemRule(3320, 3320, 1, kContra, kCorporationKind),
    ItemRule(3340, 3340, 1, kContra, kCorporationKind),
    ItemRule(3360, 3360, 1, kContra, kCorporationKind),
    ItemRule(3370, 3370, 1, kContra, kCorporationKind),
    ItemRule(3400, 3400, 1, kContra, kCorporationKind),
    ItemRule(3500, 3500, 1, kContra, kCorporationKind),
    ItemRule(3600, 3600, 1, kContra, kCorporationKind),
    ItemRule(3100, 3170, 1, kContra, kMedicalKind),
    ItemRule(3200, 3270, 1, kContra, kMedicalKind),
    ItemRule(3300, 3370, 1, kContra, kMedicalKind),
    // The medical layout's year's profit (3470) sits between the profit carried forward (3460)
    // and the unappropriated profit (3480) they add up to; without it the net assets would not
    // show how their subtotal is made.
    ItemRule(3400, 3470, 1, kContra, kMedicalKind),
    ItemRule(3500, 3570, 1, kContra, kMedicalKind),
    UnbracketedItemRule(3280, 1, kContra),
    UnbracketedItemRule(3380, 1, kContra),
    UnbracketedItemRule(3480, 1, kContra),
    UnbracketedItemRule(3580, 1, kContra),
    HeadingRule(3800, 0, "NetAssets", "3100000", "純資産の部"),
};

// Subtotals the balance sheet does not show.
constexpr TotalGroup kHiddenTotals[] = {TotalGroup::CashAndDeposits, TotalGroup::QuickAssets,
                                        TotalGroup::Inventories};

// Captions of the balance sheet's groups, given to their total lines.
constexpr std::pair<TotalGroup, const char*> kGroupCaptions[] = {
    {TotalGroup::CurrentAssets, "流動資産"},       {TotalGroup::NoncurrentAssets, "固定資産"},
    {TotalGroup::TangibleAssets, "有形固定資産"},  {TotalGroup::IntangibleAssets, "無形固定資産"},
    {TotalGroup::Investments, "投資その他の資産"}, {TotalGroup::DeferredAssets, "繰延資産"},
    {TotalGroup::CurrentLiabilities, "流動負債"},  {TotalGroup::NoncurrentLiabilities, "固定負債"},
    {TotalGroup::Reserves, "特別法上の引当金"},
};

bool IsBalanceSheetKind(int dataKind) {
    return dataKind == kCorporation || dataKind == kMedicalCorporation;
}

} // namespace

void THojinZeiDataMake::MakeBalanceSheet() {
    // The hidden subtotal lines stay in Lines, but their two group codes are cleared.
    for (const TotalGroup group : kHiddenTotals) {
        // TotalLine yields null when the layout has no line for a group, and that group is then
        // skipped.
        if (TBALANCE* line = TotalLine(group)) {
            line->GROUPM1.clear();
            line->GROUPM2.clear();
        }
    }
    for (const auto& [group, caption] : kGroupCaptions) {
        if (TBALANCE* line = TotalLine(group)) {
            line->KNAME = caption;
        }
    }

    // Any data kind other than the two balance sheet kinds gets an empty rule span.
    StatementPass pass(DataKind, IsBalanceSheetKind(DataKind) ? std::span(kBalanceSheetRules)
                                                              : std::span<const LineRule>());
    const std::string& incomeStatementStart = layout_.GroupCode(GroupCodeName::G4100);
    for (const TQSORT& entry : Order) {
        // Slot indexes Lines; at throws when a slot is out of range instead of reading past the
        // end.
        const TBALANCE& line = Lines.at(static_cast<std::size_t>(entry.Slot));
        // The walk ends at the first line whose GROUPM1 reaches the G4100 group code. Order must
        // therefore put every balance sheet line before the income statement lines, because
        // nothing after the break is visited.
        if (line.GROUPM1 >= incomeStatementStart) {
            break;
        }
        pass.Visit(line);
    }
    BalanceSheet = pass.Sorted();
    Status = kBuildDone;
}

} // namespace zr
