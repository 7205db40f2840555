#include "platform/Version.h"

#include <array>
#include <charconv>

namespace zr {

std::optional<int> VersionNumber(std::string_view text) {
    std::array<int, 3> parts{0, 0, 0};
    std::size_t count = 0;
    while (true) {
        const auto stop = text.find('.');
        if (count == parts.size()) {
            return 0; // more than three parts: all three are 0
        }
        const std::string_view part = text.substr(0, stop);
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        const bool allDigits = !part.empty() && end == part.data() + part.size();
        // Each part takes two decimal places of the number: a part outside 0..99 would run into
        // its neighbour and compare wrongly, so such a version is not read at all; nor is one
        // too large even for an int, which is no less out of range for being larger.
        if (allDigits && (ec == std::errc::result_out_of_range ||
                          (ec == std::errc() && (value < 0 || value > 99)))) {
            return std::nullopt;
        }
        const bool isNumber = allDigits && ec == std::errc();
        parts[count++] = isNumber ? value : 0;
        if (stop == std::string_view::npos) {
            break;
        }
        text.remove_prefix(stop + 1);
    }
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

bool VersionAtLeast(std::string_view installed, std::string_view required) {
    const auto have = VersionNumber(installed);
    const auto need = VersionNumber(required);
    return have && need && *have > 0 && *have >= *need;
}

} // namespace zr
