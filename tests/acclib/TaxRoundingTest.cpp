/*
 * Checks RoundTaxAmount, which rounds an amount held in 1/10000-yen units to whole yen by an
 * integer mode.
 */
#include "acclib/TaxRounding.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

Amount Yen(std::int64_t yen) {
    return Amount::FromYen(yen);
}

// Raw 125000 is 12.5 yen. Mode 0 truncates toward zero (12, -12), and mode 1 rounds half away from
// zero (13, -13, but 124999 gives 12). Mode 2 rounds away from zero, so 120001 becomes 13.
// Unlisted mode 7 gives 13 for 12.5.
TEST(TaxRounding, RoundTaxAmountByMode) {
    const struct {
        int mode;
        std::int64_t raw;
        std::int64_t expectedYen;
    } cases[] = {
        {0, 125000, 12},   {2, 125000, 13},   {1, 125000, 13}, {1, -125000, -13},
        {0, -125000, -12}, {2, 120000, 12},   {1, 124999, 12}, {7, 125000, 13},
        {2, 120001, 13},   {2, -120001, -13}, {0, 9999, 0},    {1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTaxAmount(c.mode, Amount::FromRaw(c.raw)), Yen(c.expectedYen))
            << c.mode << " " << c.raw;
    }
}

} // namespace
} // namespace zr
