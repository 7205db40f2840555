#pragma once

#include <cstdint>

namespace zr::sample {

// splitmix64: tiny, and its sequence for a seed is fixed by the algorithm itself, unlike the
// standard distributions whose output differs between library versions. The demo data must be
// the same for a seed everywhere.
class DataSetRandom {
public:
    explicit DataSetRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [low, high]; the slight modulo bias does not matter for demo figures.
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

} // namespace zr::sample
