#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr {

using TMojiArray = std::vector<std::string>;

// Splits a line into parts at a delimiter, honouring double-quoted parts ("" inside quotes is
// one quote). With the default "," the comma-text rules of the classic desktop string lists
// apply: blanks (control characters and spaces) outside quotes also separate parts, and blanks
// around parts are dropped. Any other delimiter splits only there and keeps blanks.
class TMojiBunkatu {
public:
    explicit TMojiBunkatu(char delimiter = ',') : delimiter_(delimiter) {}

    // Replaces the parts; there is always at least one, empty for an empty text.
    void Split(std::string_view text);
    // The part at index, "" outside 0 to Count()-1.
    std::string Item(int index) const;
    int Count() const { return static_cast<int>(parts_.size()); }
    char Delimiter() const { return delimiter_; }

private:
    char delimiter_;
    TMojiArray parts_;
};

} // namespace zr
