/*
 * Fills the statement layout's lookup tables from constant tables, taking either the ordinary or
 * the multi-business column of each. SetLayout overwrites every table on each call, so switching
 * layouts keeps nothing of the previous one, and the class's getters only index these arrays. The
 * static_asserts tie each table's length to its enum's Count, so adding an enum value without a
 * matching row fails to compile.
 */
#include "acclib/StatementLayout.h"

#include <stdexcept>

namespace zr {

namespace {

// One row per TotalGroup: the first slot and the carrying slot in the ordinary layout, then the
// same pair in the multi-business layout; 0 means that layout has no such slot.
struct SlotRow {
    std::int16_t ordinaryFirst, ordinaryLast, multiFirst, multiLast;
};

// In TotalGroup order.
constexpr SlotRow kSlotTable[] = {
    {1, 1, 1, 1},     {2, 2, 2, 2},     {3, 3, 3, 3},     {4, 4, 4, 4},     {5, 5, 5, 5},
    {6, 6, 6, 6},     {7, 7, 7, 7},     {8, 8, 8, 8},     {9, 9, 9, 9},     {10, 10, 10, 10},
    {11, 11, 11, 11}, {12, 12, 12, 12}, {13, 13, 13, 13}, {14, 14, 0, 0},   {15, 15, 14, 14},
    {16, 16, 15, 15}, {17, 17, 0, 0},   {18, 18, 0, 0},   {19, 19, 16, 16}, {20, 20, 0, 0},
    {21, 21, 0, 0},   {22, 22, 17, 17}, {23, 23, 21, 21}, {24, 24, 22, 22}, {25, 25, 0, 0},
    {26, 26, 23, 23}, {27, 27, 24, 24}, {28, 28, 32, 32}, {29, 29, 0, 0},   {30, 30, 0, 0},
    {31, 31, 0, 0},   {32, 32, 0, 0},   {33, 33, 0, 0},   {34, 34, 0, 0},   {35, 35, 0, 0},
    {36, 36, 0, 32},  {37, 37, 33, 33}, {38, 38, 0, 42},  {39, 39, 43, 43}, {40, 40, 44, 44},
    {41, 41, 45, 45}, {42, 42, 46, 46}, {43, 43, 47, 47}, {44, 44, 0, 48},  {45, 45, 0, 0},
};
// Only the count is checked, so the rows must still be kept in TotalGroup order by hand.
static_assert(std::size(kSlotTable) == static_cast<std::size_t>(TotalGroup::Count));

// In GroupCodeName order.
constexpr const char* kCommonCodes[] = {
    "1100", "1130", "1180", "1200", "1280", "1300", "1310", "1380", "1390", "1400", "1410",
    "1580", "1600", "1680", "1700", "1710", "1780", "1790", "1800", "1880", "1900", "2100",
    "2180", "2200", "2280", "2300", "2380", "2800", "3100", "3150", "3200", "3220", "3270",
    "3280", "3300", "3380", "3320", "3330", "3340", "3400", "3410", "3480", "3500", "3580",
    "3600", "3680", "3800", "3900", "4100", "4110", "4800", "5100", "5200", "5210", "5250",
    "5300", "5400", "5510", "5520", "5530", "5580", "5600", "5680", "5700", "5780", "5810",
    "5820", "5880", "5900", "6100", "6180", "6200", "7100", "7180", "7200", "7280", "7300",
    "8100", "8180", "8200", "8280", "8290", "8300", "8400", "9900",
};
static_assert(std::size(kCommonCodes) == static_cast<std::size_t>(GroupCodeName::Count));

struct Replacement {
    GroupCodeName name;
    const char* code;
};
// These are applied after the common codes are copied, so in the multi-business layout G6200 reads
// 6950 and G8400 reads 9280.
constexpr Replacement kMultiReplacements[] = {
    {GroupCodeName::G6200, "6950"}, {GroupCodeName::G7100, "7110"}, {GroupCodeName::G7200, "7210"},
    {GroupCodeName::G8100, "8110"}, {GroupCodeName::G8200, "8210"}, {GroupCodeName::G8290, "8300"},
    {GroupCodeName::G8400, "9280"},
};

// MultiTotalCode reads these by index 0 to 53; in the ordinary layout every entry becomes
// kUnusedCode instead.
constexpr const char* kMultiTotalCodes[] = {
    "3450", "3460", "3470", "4115", "4180", "4215", "4280", "4315", "4380", "4480", "6110",
    "6110", "6120", "6180", "6130", "6210", "6180", "6220", "6210", "6230", "6280", "6280",
    "6310", "6310", "6380", "6380", "6410", "6410", "6480", "6480", "6510", "6510", "6580",
    "6580", "6610", "6610", "6680", "6680", "6710", "6710", "6780", "6780", "6810", "6810",
    "6880", "6880", "6900", "6950", "8300", "9280", "9380", "9480", "9580", "9600",
};
static_assert(std::size(kMultiTotalCodes) == StatementLayout::kMultiBusinessTotalCodes);

constexpr const char* kUnusedCode = "****";

// Both tables are in SummaryCode order; the multi-business layout has no codes for the last two
// summaries.
constexpr const char* kOrdinarySummary[] = {"1900", "2800", "3800", "3900",
                                            "8400", "7300", "5510", "5820"};
constexpr const char* kMultiSummary[] = {"1900", "2800", "3800",      "3900",
                                         "9600", "7300", kUnusedCode, kUnusedCode};

} // namespace

void StatementLayout::SetLayout(bool multiBusiness) {
    multiBusiness_ = multiBusiness;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SlotRow& row = kSlotTable[i];
        // Each pair is stored as the first slot, then the carrying slot, which is the order
        // FirstSlot and Slot read.
        slots_[i] = multiBusiness
                        ? std::array<std::int16_t, 2>{row.multiFirst, row.multiLast}
                        : std::array<std::int16_t, 2>{row.ordinaryFirst, row.ordinaryLast};
    }
    for (std::size_t i = 0; i < common_.size(); ++i) {
        common_[i] = kCommonCodes[i];
    }
    // The replacements must come after the copy above, or that copy would overwrite them.
    if (multiBusiness) {
        for (const Replacement& r : kMultiReplacements) {
            common_[static_cast<std::size_t>(r.name)] = r.code;
        }
    }
    for (std::size_t i = 0; i < multiTotals_.size(); ++i) {
        multiTotals_[i] = multiBusiness ? kMultiTotalCodes[i] : kUnusedCode;
    }
    for (std::size_t i = 0; i < summary_.size(); ++i) {
        summary_[i] = multiBusiness ? kMultiSummary[i] : kOrdinarySummary[i];
    }
}

const std::string& StatementLayout::MultiTotalCode(int index) const {
    // An index outside 0 to 53 throws rather than reading past the array.
    if (index < 0 || index >= kMultiBusinessTotalCodes) {
        throw std::out_of_range("multi-business total code index " + std::to_string(index));
    }
    return multiTotals_[static_cast<std::size_t>(index)];
}

} // namespace zr
