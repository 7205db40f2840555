#pragma once

#include <map>
#include <set>
#include <string>

namespace zr::test {

// The checks each reviewed file of tests/golden fails, by check id: none. A file remade with a
// fault that cannot be mended at once lists the checks it fails here, so the tests keep
// expecting exactly those until it is.
inline const std::map<std::string, std::set<std::string>>& GoldenFaults() {
    static const std::map<std::string, std::set<std::string>> faults = {
        {"0001-full-year", {}},
        {"0001-first-half-tax-excluded", {}},
        {"0002", {}},
        {"0003", {}},
    };
    return faults;
}

} // namespace zr::test
