#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// The registry of the Windows program, below HKEY_LOCAL_MACHINE, kept in an ini file
// "registry.ini": a section is a key path ("SOFTWARE\Tavrel\QdZaimu0901", backslashes as on
// Windows), its keys are the key's string values.
class RegistryStore {
public:
    static constexpr std::string_view kFileName = "registry.ini";

    explicit RegistryStore(std::filesystem::path file);

    bool KeyExists(std::string_view keyPath) const;
    // Names of the direct subkeys of a key, in file order.
    std::vector<std::string> SubKeys(std::string_view keyPath) const;
    // "" when the key or the value is missing.
    std::string ReadString(std::string_view keyPath, std::string_view valueName) const;
    // Writes and flushes at once.
    void WriteString(std::string_view keyPath, std::string_view valueName, std::string_view value);

private:
    std::filesystem::path file_;
};

} // namespace zr
