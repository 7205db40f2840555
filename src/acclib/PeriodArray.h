#pragma once

#include "platform/Amount.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zr {

// One value per period index of a statement line: 0 is the opening of the fiscal year, 1 to 16
// its periods, -15 to 0 the periods of the previous year (index k - 16 for its period k); 17 to
// 19 are kept empty. Every access checks the index, so a wrong period range fails loudly instead
// of reading a neighbouring field.
template <typename T> class PeriodArray {
public:
    static constexpr int kLowest = -15;
    static constexpr int kHighest = 19;

    T& operator[](int index) { return values_[Offset(index)]; }
    const T& operator[](int index) const { return values_[Offset(index)]; }

    void Fill(const T& value) { values_.fill(value); }

private:
    static std::size_t Offset(int index) {
        if (index < kLowest || index > kHighest) {
            throw std::out_of_range("period index " + std::to_string(index) + " outside -15..19");
        }
        return static_cast<std::size_t>(index - kLowest);
    }

    std::array<T, kHighest - kLowest + 1> values_{};
};

using AmountPeriods = PeriodArray<Amount>;

} // namespace zr
