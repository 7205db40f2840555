#pragma once

#include <map>
#include <optional>
#include <string>

namespace zr::test {

// Sets or clears environment variables for one test and puts the old values back when it goes.
class EnvGuard {
public:
    EnvGuard() = default;
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // std::nullopt removes the variable; "" sets it empty.
    void Set(const std::string& name, const std::optional<std::string>& value);

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace zr::test
