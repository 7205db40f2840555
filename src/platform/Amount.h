#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

// A money value with four decimal places, stored as value x 10000 (the NUMERIC(18,4) of the
// accounting databases). Addition and subtraction are exact; rounding happens only where a
// caller asks for it.
class Amount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Amount() = default;
    static constexpr Amount FromRaw(std::int64_t raw) { return Amount(raw); }
    static constexpr Amount FromYen(std::int64_t yen) { return Amount(yen * kScale); }

    constexpr std::int64_t Raw() const { return raw_; }
    constexpr bool IsZero() const { return raw_ == 0; }

    // Whole yen, halves away from zero.
    std::int64_t RoundedYen() const;

    // Currency text as the accounting product writes it ("1250000", "-3.5", "1,250,000",
    // "\\1,000"); anything unreadable gives 0.
    static Amount ParseOrZero(std::string_view text);

    // Number pattern "#": whole yen, halves away from zero, "-" for negatives, "" for zero.
    std::string FormatHash() const;
    // Number pattern "###0": as "#" but zero is "0".
    std::string Format0() const;
    // Plain decimal text without trailing zeros ("1250000", "-0.5"), as stored in settings.
    std::string ToText() const;
    double ToDouble() const { return static_cast<double>(raw_) / kScale; }

    constexpr Amount operator-() const { return Amount(-raw_); }
    constexpr Amount& operator+=(Amount other) { raw_ += other.raw_; return *this; }
    constexpr Amount& operator-=(Amount other) { raw_ -= other.raw_; return *this; }
    friend constexpr Amount operator+(Amount a, Amount b) { return Amount(a.raw_ + b.raw_); }
    friend constexpr Amount operator-(Amount a, Amount b) { return Amount(a.raw_ - b.raw_); }
    friend constexpr auto operator<=>(Amount, Amount) = default;

private:
    constexpr explicit Amount(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

} // namespace zr
