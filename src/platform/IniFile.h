#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Compares section or key names as the Windows profile functions do: ASCII letters without
// regard to case, every other byte (Japanese names) exactly.
bool SameProfileName(std::string_view a, std::string_view b);

// An ini file with the semantics of the Windows profile functions: sections and keys compared
// without regard to ASCII case, the first of duplicate keys wins, a missing key reads as the
// default. The file is CP932 on disk and UTF-8 here. Changes stay in memory until UpdateFile.
class IniFile {
public:
    // Reads the file when it exists; a missing file is an empty ini. Throws on unreadable bytes.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // Decimal integer; the default when the key is missing or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // "key=value" lines of a section, in file order.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;

    // A section, key or value with a carriage return or a line feed is refused with
    // std::invalid_argument naming the key and the file: it would add lines of its own.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    // Writes the file (CP932) through a temporary file renamed over it; throws on failure.
    void UpdateFile() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::filesystem::path path_;
    std::vector<Section> sections_;
};

} // namespace zr
