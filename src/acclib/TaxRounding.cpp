/*
 * Rounds an amount to a whole unit by integer arithmetic on its raw value, so no floating-point
 * error enters tax figures.
 */
#include "acclib/TaxRounding.h"

namespace zr {

Amount RoundTaxAmount(int mode, Amount amount) {
    constexpr std::int64_t unit = Amount::kScale;
    const std::int64_t raw = amount.Raw();
    const std::int64_t whole = raw / unit; // toward zero
    switch (mode) {
    case 0:
        return Amount::FromRaw(whole * unit);
    case 2:
        if (raw % unit == 0) {
            return Amount::FromRaw(raw);
        }
        // Any remainder moves one unit away from zero: 1.2 becomes 2 and -1.2 becomes -2.
        return Amount::FromRaw((raw > 0 ? whole + 1 : whole - 1) * unit);
    default:
        // Half a unit is added or subtracted before the truncating division: 2.5 gives 3, -2.5
        // gives -3, and 2.4 gives 2.
        return Amount::FromRaw((raw >= 0 ? (raw + unit / 2) / unit : (raw - unit / 2) / unit) *
                               unit);
    }
}

} // namespace zr
