#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zr {

// Groups of the total slot table, in table order. Each names the total line that carries a
// group's figure; the comment gives its statement code or the accounts it gathers.
enum class TotalGroup {
    CashAndDeposits,              // accounts 1001-1119
    QuickAssets,                  // 1180
    Inventories,                  // 1280
    OtherCurrentAssets,           // 1380
    CurrentAssets,                // 1390
    TangibleAssets,               // 1580
    IntangibleAssets,             // 1680
    Investments,                  // 1780
    NoncurrentAssets,             // 1790
    DeferredAssets,               // 1880
    TotalAssets,                  // 1900
    CurrentLiabilities,           // 2180
    NoncurrentLiabilities,        // 2280
    Reserves,                     // 2380
    TotalLiabilities,             // 2800
    CapitalStock,                 // accounts 2801-3179
    Group3181,                    // accounts 3181-3209
    CapitalReserve,               // accounts 3211-3269
    CapitalSurplus,               // 3280
    LegalReserve,                 // accounts 3281-3309
    OtherRetainedEarnings,        // accounts 3311-3329
    RetainedEarnings,             // 3380
    ShareholdersEquity,           // 3480
    ValuationDifferences,         // 3580
    SubscriptionRights,           // 3680
    TotalNetAssets,               // 3800
    TotalLiabilitiesAndNetAssets, // 3900
    NetSales,                     // 4800
    ManufacturingInCostOfSales,   // 5250
    CostOfSales,                  // 5400
    Materials,                    // 5580
    Labour,                       // 5680
    ManufacturingOverhead,        // 5780
    Group5781,                    // accounts 5781-5829
    CostOfManufacturing,          // 5880
    GrossProfit,                  // 5900
    SellingAndAdministrative,     // 6180
    OperatingIncome,              // 6200
    NonOperatingIncome,           // 7180
    NonOperatingExpenses,         // 7280
    OrdinaryIncome,               // 7300
    ExtraordinaryIncome,          // 8180
    ExtraordinaryLosses,          // 8280
    IncomeBeforeTaxes,            // 8290
    NetIncome,                    // 8400
    Count
};

// Named 4-character group codes shared by both layouts; the multi-business layout replaces
// 6200, 7100, 7200, 8100, 8200, 8290 and 8400 by its own codes.
enum class GroupCodeName {
    G1100,
    G1130,
    G1180,
    G1200,
    G1280,
    G1300,
    G1310,
    G1380,
    G1390,
    G1400,
    G1410,
    G1580,
    G1600,
    G1680,
    G1700,
    G1710,
    G1780,
    G1790,
    G1800,
    G1880,
    G1900,
    G2100,
    G2180,
    G2200,
    G2280,
    G2300,
    G2380,
    G2800,
    G3100,
    G3150,
    G3200,
    G3220,
    G3270,
    G3280,
    G3300,
    G3380,
    G3320,
    G3330,
    G3340,
    G3400,
    G3410,
    G3480,
    G3500,
    G3580,
    G3600,
    G3680,
    G3800,
    G3900,
    G4100,
    G4110,
    G4800,
    G5100,
    G5200,
    G5210,
    G5250,
    G5300,
    G5400,
    G5510,
    G5520,
    G5530,
    G5580,
    G5600,
    G5680,
    G5700,
    G5780,
    G5810,
    G5820,
    G5880,
    G5900,
    G6100,
    G6180,
    G6200,
    G7100,
    G7180,
    G7200,
    G7280,
    G7300,
    G8100,
    G8180,
    G8200,
    G8280,
    G8290,
    G8300,
    G8400,
    G9900,
    Count
};

// Summary codes: ordinary layout 1900 2800 3800 3900 8400 7300 5510 5820.
enum class SummaryCode {
    TotalAssets,
    TotalLiabilities,
    TotalNetAssets,
    TotalLiabilitiesAndNetAssets,
    NetIncome,
    OrdinaryIncome,
    Summary7,
    Summary8,
    Count
};

// The statement layout of the open data set: where the total lines sit and which group codes
// name them. The owner of the open data set calls SetLayout whenever it opens one; until then
// the ordinary layout of corporations and sole proprietors is in force.
class StatementLayout {
public:
    static constexpr int kMultiBusinessTotalCodes = 54;
    static constexpr int kOrdinaryFirstLine = 51;
    static constexpr int kMultiFirstLine = 61;

    StatementLayout() { SetLayout(false); }

    void SetLayout(bool multiBusiness);

    bool MultiBusiness() const { return multiBusiness_; }
    // First slot of the account lines; the slots below it belong to total lines.
    int FirstLine() const { return multiBusiness_ ? kMultiFirstLine : kOrdinaryFirstLine; }
    int GetSlotCount() const { return multiBusiness_ ? 700 : 500; }

    // Slot of the line that carries the group's figure (the table's second entry); 0 when the
    // group does not exist in this layout.
    int Slot(TotalGroup group) const { return slots_[Index(group)][1]; }
    // First slot of the group's lines (0 for the multi-business profit lines).
    int FirstSlot(TotalGroup group) const { return slots_[Index(group)][0]; }

    const std::string& GroupCode(GroupCodeName name) const {
        return common_[static_cast<std::size_t>(name)];
    }
    // Codes of the multi-business totals, 0 to 53; "****" in the ordinary layout.
    const std::string& MultiTotalCode(int index) const;
    const std::string& Summary(SummaryCode code) const {
        return summary_[static_cast<std::size_t>(code)];
    }

    // Slot 46 holds the accounts 5681-5687 and the slots 48 and 49 the relocated bills.
    static constexpr int kSlot5688 = 46;
    static constexpr int kDiscountedBillsSlot = 48;
    static constexpr int kEndorsedBillsSlot = 49;

private:
    static std::size_t Index(TotalGroup group) { return static_cast<std::size_t>(group); }

    bool multiBusiness_ = false;
    std::array<std::array<std::int16_t, 2>, static_cast<std::size_t>(TotalGroup::Count)> slots_{};
    std::array<std::string, static_cast<std::size_t>(GroupCodeName::Count)> common_;
    std::array<std::string, kMultiBusinessTotalCodes> multiTotals_;
    std::array<std::string, static_cast<std::size_t>(SummaryCode::Count)> summary_;
};

} // namespace zr
