/*
 * Reads a CP932 ini file into an ordered list of sections, each an ordered list of UTF-8 key/value
 * entries, and writes it back whole. Lookups go through FindSection and FindEntry, which compare
 * with SameProfileName and stop at the first match. The write methods change only the in-memory
 * lists. UpdateFile renders every section with CR LF line ends, converts the text to CP932 and
 * replaces the file through ReplaceFileContents. Comments and blank lines are not kept, so a
 * rewritten file holds only sections and entries.
 */
#include "platform/IniFile.h"

#include "platform/Cp932.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace zr {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; a full-width space stays part of a key or value.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// First entry of a section with the given key; duplicates behind it are never seen.
template <typename SectionT> auto FindEntry(SectionT& section, std::string_view key) {
    // As a template, the same search serves const and non-const sections and returns the matching
    // iterator type.
    return std::find_if(section.entries.begin(), section.entries.end(),
                        [key](const auto& entry) { return SameProfileName(entry.key, key); });
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Binary mode keeps every byte, carriage returns included, for the conversion and the line
// splitter.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw fs::filesystem_error("Cannot read ini file", path,
                                   std::error_code(errno, std::generic_category()));
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Only 'A' to 'Z' fold, so bytes of multibyte characters compare exactly; the two-range
    // std::equal also returns false for names of different length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [lower](char x, char y) { return lower(x) == lower(y); });
}

IniFile::IniFile(fs::path path) : path_(std::move(path)) {
    // Only a file that is surely not there reads as empty: one that cannot be looked at must
    // not be overwritten later with nothing but the new keys.
    std::error_code error;
    // The error_code overload separates a failure to look, such as a folder that cannot be
    // searched, from plain absence.
    const bool exists = fs::exists(path_, error);
    if (error) {
        throw fs::filesystem_error("Cannot read ini file", path_, error);
    }
    if (!exists) {
        return;
    }
    // The whole file is converted before parsing, so one unconvertible byte throws EncodingError
    // and no IniFile is built.
    const std::string text = Cp932ToUtf8(ReadAll(path_));
    Section* current = nullptr;
    std::string_view rest = text;
    while (!rest.empty()) {
        // CR LF, LF or a CR of its own ends a line: no value read can hold a line break, which
        // the writer refuses, so whatever is read can be written back.
        const auto end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        // Only one character is skipped, so CR LF leaves an empty line starting at the LF, which
        // the empty check below drops.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        line = Trim(line);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const auto close = line.find(']');
            // Without ']', close is npos and close - 1 wraps, so the name is the rest of the line:
            // "[Main" names section "Main".
            const std::string_view name = Trim(line.substr(1, close - 1));
            // A section written twice reads as one, at the place of the first.
            current = FindSection(name);
            if (current == nullptr) {
                current = &sections_.emplace_back(Section{std::string(name), {}});
            }
            continue;
        }
        const auto equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) {
            continue; // no key outside a section, and no key without "="
        }
        // Only the first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
        current->entries.push_back(Entry{std::string(Trim(line.substr(0, equals))),
                                         std::string(Trim(line.substr(equals + 1)))});
    }
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    const auto found = std::find_if(sections_.begin(), sections_.end(), [name](const Section& s) {
        return SameProfileName(s.name, name);
    });
    return found == sections_.end() ? nullptr : &*found;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    // Reuses the non-const search; the pointer is returned as const, so nothing is changed through
    // it.
    return const_cast<IniFile*>(this)->FindSection(name);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (const Section* s = FindSection(section)) {
        const auto entry = FindEntry(*s, key);
        if (entry != s->entries.end()) {
            return entry->value;
        }
    }
    return std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string text = ReadString(section, key);
    // WriteString stores values untrimmed, so blanks are trimmed here. A leading '+' is dropped
    // because from_chars rejects it. "+12" gives 12, while "12abc", an empty value or a number too
    // large for int gives the default.
    std::string_view digits = Trim(text);
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return defaultValue;
    }
    return value;
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    return s != nullptr && FindEntry(*s, key) != s->entries.end();
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    // Names in order of first appearance, spelled as the first header of that name.
    for (const Section& s : sections_) {
        names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section)) {
        for (const Entry& entry : s->entries) {
            keys.push_back(entry.key);
        }
    }
    return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> lines;
    if (const Section* s = FindSection(section)) {
        for (const Entry& entry : s->entries) {
            // Every stored copy is listed, so a duplicate key appears once per copy here, although
            // ReadString sees only the first.
            lines.push_back(entry.key + "=" + entry.value);
        }
    }
    return lines;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would end the line early: the rest of the text would be read back as keys
    // or sections of its own.
    for (const auto& [what, text] :
         {std::pair{"section", section}, std::pair{"key", key}, std::pair{"value", value}}) {
        if (HasLineBreak(text)) {
            throw std::invalid_argument(std::string("The ") + what + " of " + std::string(key) +
                                        " in [" + std::string(section) + "] of " + path_.string() +
                                        " contains a line break");
        }
    }
    Section* s = FindSection(section);
    if (s == nullptr) {
        // A new section keeps the caller's spelling and goes after all existing ones.
        s = &sections_.emplace_back(Section{std::string(section), {}});
    }
    const auto entry = FindEntry(*s, key);
    if (entry != s->entries.end()) {
        // An existing key keeps its stored spelling; only the value changes.
        entry->value = value;
    } else {
        s->entries.push_back(Entry{std::string(key), std::string(value)});
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    // Every copy goes, so a duplicate behind the first cannot take its place.
    if (Section* s = FindSection(section)) {
        std::erase_if(s->entries,
                      [key](const Entry& entry) { return SameProfileName(entry.key, key); });
    }
}

void IniFile::EraseSection(std::string_view section) {
    // Drops the section with all its entries; the file changes only when UpdateFile runs.
    std::erase_if(sections_,
                  [section](const Section& s) { return SameProfileName(s.name, section); });
}

void IniFile::UpdateFile() const {
    std::string text;
    for (const Section& s : sections_) {
        // A blank line separates sections, every line ends in CR LF, and an ini without sections
        // writes an empty file.
        if (!text.empty()) {
            text += "\r\n";
        }
        text += "[" + s.name + "]\r\n";
        for (const Entry& entry : s.entries) {
            text += entry.key + "=" + entry.value + "\r\n";
        }
    }
    // Conversion happens before the file is touched, so text with no CP932 form throws
    // EncodingError and leaves the file as it was.
    const std::string bytes = Utf8ToCp932(text);

    ReplaceFileContents(path_, bytes, "Cannot write ini file");
}

} // namespace zr
