#include "platform/RegistryStore.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <optional>

namespace zr {
namespace {

constexpr char kSeparator = '\\';

// The part of a section name below keyPath ("B\C" for "A\B\C" below "A"); nullopt when the
// section is not below it.
std::optional<std::string_view> BelowKey(std::string_view section, std::string_view keyPath) {
    if (section.size() <= keyPath.size() + 1 || section[keyPath.size()] != kSeparator ||
        !SameProfileName(section.substr(0, keyPath.size()), keyPath)) {
        return std::nullopt;
    }
    return section.substr(keyPath.size() + 1);
}

} // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

bool RegistryStore::KeyExists(std::string_view keyPath) const {
    return IniFile(file_).SectionExists(keyPath) || !SubKeys(keyPath).empty();
}

std::vector<std::string> RegistryStore::SubKeys(std::string_view keyPath) const {
    // As in the registry, a key exists as soon as anything below it does: "A\B\C" alone makes
    // "B" a subkey of "A".
    std::vector<std::string> names;
    for (const std::string& section : IniFile(file_).ReadSections()) {
        const auto below = BelowKey(section, keyPath);
        if (!below) {
            continue;
        }
        const std::string_view name = below->substr(0, below->find(kSeparator));
        const bool known = std::any_of(names.begin(), names.end(), [name](const std::string& n) {
            return SameProfileName(n, name);
        });
        if (!known) {
            names.emplace_back(name);
        }
    }
    return names;
}

std::string RegistryStore::ReadString(std::string_view keyPath, std::string_view valueName) const {
    return IniFile(file_).ReadString(keyPath, valueName);
}

void RegistryStore::WriteString(std::string_view keyPath, std::string_view valueName,
                                std::string_view value) {
    IniFile ini(file_);
    ini.WriteString(keyPath, valueName, value);
    ini.UpdateFile();
}

} // namespace zr
