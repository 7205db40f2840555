#include "fb/Error.h"

#include <algorithm>
#include <array>

namespace zr::fb {
namespace {

// Codes that only say "something went wrong in SQL" and are followed by the one that says what.
constexpr std::array<std::int64_t, 3> kGenericCodes = {
    335544569, // isc_dsql_error "Dynamic SQL Error"
    335544436, // isc_sqlerr "SQL error code = %ld"
    335544382, // isc_random "%s"
};

bool IsGeneric(std::int64_t code) {
    return std::find(kGenericCodes.begin(), kGenericCodes.end(), code) != kGenericCodes.end();
}

std::int64_t ChooseCode(const std::vector<std::int64_t>& codes) {
    auto specific = std::find_if(codes.begin(), codes.end(),
                                 [](std::int64_t code) { return !IsGeneric(code); });
    if (specific != codes.end()) {
        return *specific;
    }
    return codes.empty() ? 0 : codes.front();
}

} // namespace

Error::Error(const std::string& message, std::vector<std::int64_t> codes, int sqlCode)
    : std::runtime_error(message), codes_(std::move(codes)), errorCode_(ChooseCode(codes_)),
      sqlCode_(sqlCode) {}

bool Error::HasCode(std::int64_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

} // namespace zr::fb
