#pragma once

#include "platform/Amount.h"

namespace zr {

// Rounds an amount to a whole unit by a rounding mode of the data set (TAXU_HASUU, TAXH_HASUU):
// 0 truncates, 2 rounds up (away from zero for negative amounts too), any other mode rounds
// halves away from zero.
Amount RoundTaxAmount(int mode, Amount amount);

} // namespace zr
