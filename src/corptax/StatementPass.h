#pragma once

#include "acclib/Balance.h"
#include "export/HojinZeiItemValue.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace zr {

// What a statement line of a given code becomes in a block.
enum class LineRole {
    Item,         // an item line (absent when its amount is zero)
    Group,        // a group line, also when its amount is zero
    GroupAndItem, // a group line at Level, then the same line as an item below it
    IncomeTax,    // an item at Level; the first one also opens the group of all income taxes
};

// Which account lines have their amount negated, by balance attribute (never total lines).
enum class LineSign {
    AsIs,
    NegateContra, // attributes 2 and 4, which count against their total
    NegateAdded,  // attributes 1 and 3
};

inline constexpr unsigned kCorporationKind = 1u << 1;
inline constexpr unsigned kMedicalKind = 1u << 3;
inline constexpr unsigned kBothKinds = kCorporationKind | kMedicalKind;

// One row of a block's table: the statement codes From..To (numeric value) of the data kinds
// named become a line of Role at Level.
struct LineRule {
    int From;
    int To;
    LineRole Role;
    int Level;
    LineSign Sign = LineSign::AsIs;
    const char* Tag = nullptr;     // element of the group line
    const char* Key = nullptr;     // sort key of the group line
    const char* Caption = nullptr; // fixed caption of the group; nullptr: the line's print name
    bool NoAmount = false;         // the group carries no amount of its own
    bool StripBrackets = false;    // "【" and "】" leave the item's caption
    unsigned DataKinds = kBothKinds;
};

// Rows of the tables, by what the codes become.
constexpr LineRule ItemRule(int from, int to, int level, LineSign sign = LineSign::AsIs,
                            unsigned dataKinds = kBothKinds) {
    return {.From = from,
            .To = to,
            .Role = LineRole::Item,
            .Level = level,
            .Sign = sign,
            .DataKinds = dataKinds};
}
constexpr LineRule UnbracketedItemRule(int code, int level, LineSign sign) {
    return {.From = code,
            .To = code,
            .Role = LineRole::Item,
            .Level = level,
            .Sign = sign,
            .StripBrackets = true};
}
// A group with the line's amount, captioned by the line unless a caption is given.
constexpr LineRule GroupRule(int code, int level, const char* tag, const char* key,
                             const char* caption = nullptr) {
    return {.From = code,
            .To = code,
            .Role = LineRole::Group,
            .Level = level,
            .Tag = tag,
            .Key = key,
            .Caption = caption};
}
// A group with a fixed caption and no amount.
constexpr LineRule HeadingRule(int code, int level, const char* tag, const char* key,
                               const char* caption) {
    return {.From = code,
            .To = code,
            .Role = LineRole::Group,
            .Level = level,
            .Tag = tag,
            .Key = key,
            .Caption = caption,
            .NoAmount = true};
}
constexpr LineRule GroupAndItemRule(int code, int level, const char* tag, const char* key,
                                    const char* caption, LineSign sign = LineSign::AsIs) {
    return {.From = code,
            .To = code,
            .Role = LineRole::GroupAndItem,
            .Level = level,
            .Sign = sign,
            .Tag = tag,
            .Key = key,
            .Caption = caption};
}
constexpr LineRule IncomeTaxRule(int code, int level) {
    return {.From = code, .To = code, .Role = LineRole::IncomeTax, .Level = level};
}

// One pass over the computed statement lines that turns them into the lines of a block, by a
// table of rules, and puts them in the order of their sort keys.
class StatementPass {
public:
    // dataKind decides the item keys: line numbers of medical corporations take three digits
    // and a "0", all others four. No rules: only the print names are checked.
    StatementPass(int dataKind, std::span<const LineRule> rules);

    // Lines without a statement code are skipped. Throws EDataExportError (code 2) for a line
    // with an amount but no print name, else adds the line as the first rule for its code says;
    // codes without a rule are ignored.
    void Visit(const TBALANCE& line);

    // The lines in ascending key order (byte order; lines of equal keys in the order they came).
    // An item belongs to the block's group of the level above it with the greatest code not
    // above its own, whatever its line number: an item whose key sorts ahead of that group's
    // (a line number too small for its key to follow the group's key) comes first in the group.
    // An item without such a group goes under the nearest open group it lies in, or to the top
    // of the block. So every line has a parent when written, and never one of other codes.
    THojinZeiItemValues Sorted() const;

private:
    std::string ItemKey(const TBALANCE& line) const;
    void AddItem(const TBALANCE& line, int level, LineSign sign, bool stripBrackets);
    void AddGroup(const LineRule& rule, const std::string& caption, Amount amount);

    int dataKind_;
    std::span<const LineRule> rules_;
    THojinZeiItemValues work_;
    std::optional<std::size_t> incomeTaxGroup_;
    Amount incomeTaxes_;
};

// The numeric value of a statement code; nullopt when it is not a number.
std::optional<int> StatementCodeValue(const std::string& code);

} // namespace zr
