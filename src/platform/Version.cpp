#include "platform/Version.h"

#include <array>
#include <charconv>

namespace zr {

std::optional<int> VersionNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::array<int, 3> parts{0, 0, 0};
    std::size_t count = 0;
    while (true) {
        const auto stop = text.find('.');
        const std::string_view part = text.substr(0, stop);
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Each part takes two decimal places of the number, so it must stay below 100.
        if (count == parts.size() || part.empty() || part.front() == '-' || ec != std::errc() ||
            end != part.data() + part.size() || value > 99) {
            return std::nullopt;
        }
        parts[count++] = value;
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
