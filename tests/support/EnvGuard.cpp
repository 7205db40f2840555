/*
 * Sets or clears environment variables and puts them back when the guard goes. Set records a
 * variable's value, or its absence, only on the first change, so later Sets of the same name still
 * restore the value from before the first. The destructor applies every saved value, setting it
 * with overwrite or unsetting it.
 */
#include "support/EnvGuard.h"

#include <cstdlib>

namespace zr::test {
namespace {

void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace

EnvGuard::~EnvGuard() {
    for (const auto& [name, value] : saved_) {
        Apply(name, value);
    }
}

void EnvGuard::Set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    Apply(name, value);
}

} // namespace zr::test
