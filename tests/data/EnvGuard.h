/*
 * Changes environment variables for the length of one test. The value each variable had before its
 * first change is remembered, and all of them are restored when the guard is destroyed. Copying is
 * deleted so the restore happens exactly once.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace zr::test {

// Sets or clears environment variables for one test and puts the old values back.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set for a name records the old value. Later Sets keep that first value,
        // so the restore goes back to what was there before the guard, not to an in-between value.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // A variable that was absent is saved as nullopt, so the restore unsets it instead of
            // setting it to an empty string.
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            Apply(name, value);
        }
    }

private:
    // nullopt removes the variable. Any other value is set, overwriting what is there.
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace zr::test
