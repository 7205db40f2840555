#pragma once

#include "platform/Amount.h"

#include <ostream>

namespace zr {
// Amounts in failure messages as yen.
inline void PrintTo(const Amount& amount, std::ostream* out) {
    *out << amount.ToText();
}
} // namespace zr
