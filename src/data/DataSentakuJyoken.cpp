/*
 * Turns key=value lines into selection parameters and tests data-list records against them.
 * ParseDataSentakuParams fills a TDataSentakuParams and refuses a SyoriType above 5 with
 * ESyoriTypeRange. MatchesJyoken applies its tests in turn, and the first one that fails rejects
 * the record. Name tests compare both sides through ToFullWidth, so half-width and full-width
 * ASCII spell the same name.
 */
#include "data/DataSentakuJyoken.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace zr {
namespace {

constexpr const char* kSyoriTypeOutOfRange = "処理タイプに範囲外の値が設定されました。";
constexpr int kHighestSyoriType = 5;
// DataType asking for corporations and medical corporations.
constexpr int kCorporationsAndMedical = -13;
constexpr int kCorporation = 1;
constexpr int kMedicalCorporation = 3;

// The whole text must be a decimal int, or the result is 0: "5 ", "+5", an empty text and a value
// beyond int range all read as 0.
int Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// With DataType positive and CodeType nonzero, each side's two numbers are joined as decimal text
// and compared, so DataType 2 with CodeType 3 needs the record's "23". With only DataType
// positive, the kind alone must match. -13 accepts kinds 1 and 3, and any other DataType, zero
// included, accepts every record.
bool MatchesKind(const TDataSentakuRec& e, const TDataSentakuJyoken& j) {
    if (j.DataType > 0 && j.CodeType != 0) {
        char wanted[32];
        char have[32];
        std::snprintf(wanted, sizeof wanted, "%d%d", j.DataType, j.CodeType);
        std::snprintf(have, sizeof have, "%d%d", e.DATATYPE, e.CODETYPE);
        return std::string_view(wanted) == have;
    }
    if (j.DataType > 0) {
        return e.DATATYPE == j.DataType;
    }
    if (j.DataType == kCorporationsAndMedical) {
        return e.DATATYPE == kCorporation || e.DATATYPE == kMedicalCorporation;
    }
    return true;
}

} // namespace

ESyoriTypeRange::ESyoriTypeRange() : std::out_of_range(kSyoriTypeOutOfRange) {}

TDataSentakuParams ParseDataSentakuParams(const std::vector<std::string>& lines) {
    TDataSentakuParams params;
    for (const std::string& line : lines) {
        // A line without '=' is taken whole as the key, with an empty value that Number reads as
        // 0. A later line for a key overrides an earlier one, and unknown keys are skipped.
        const std::size_t equals = line.find('=');
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = equals == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(line).substr(equals + 1);
        if (SameKey(key, "SyoriType")) {
            params.SyoriType = Number(value);
        } else if (SameKey(key, "FormStyle")) {
            params.FormStyle = Number(value);
        } else if (SameKey(key, "JyokenSet")) {
            // The key's presence alone sets the flag and its value is never read, so "JyokenSet=0"
            // also sets it.
            params.Jyoken.JyokenSet = true;
        } else if (SameKey(key, "DataType")) {
            params.Jyoken.DataType = Number(value);
        } else if (SameKey(key, "CodeType")) {
            params.Jyoken.CodeType = Number(value);
        } else if (SameKey(key, "DataVerMajor")) {
            params.Jyoken.DataVerMajor = std::string(value);
        }
    }
    if (params.SyoriType > kHighestSyoriType) {
        throw ESyoriTypeRange();
    }
    return params;
}

bool MatchesJyoken(const TDataSentakuRec& e, const TDataSentakuJyoken& j) {
    // Kind and version are tested only with JyokenSet. The name, Tantou and prefix tests apply
    // either way, each skipped when its field is empty or zero.
    if (j.JyokenSet) {
        if (!MatchesKind(e, j)) {
            return false;
        }
        if (!j.DataVerMajor.empty() && j.DataVerMajor != std::to_string(e.VER_MAJOR)) {
            return false;
        }
    }
    // The name may appear anywhere in ENTTEXT or SHOUGOU. Because both sides are widened, "ABC"
    // finds "ＡＢＣ".
    if (!j.Name.empty() && ToFullWidth(e.ENTTEXT).find(ToFullWidth(j.Name)) == std::string::npos &&
        ToFullWidth(e.SHOUGOU).find(ToFullWidth(j.Name)) == std::string::npos) {
        return false;
    }
    if (j.Tantou != 0 && e.TANTOU != j.Tantou) {
        return false;
    }
    // An ASCII case-insensitive prefix test on DATACODE. An empty prefix accepts every code.
    return j.CodePrefix.empty() || Lower(e.DATACODE).starts_with(Lower(j.CodePrefix));
}

std::string ToFullWidth(const std::string& text) {
    std::string wide;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // A space becomes U+3000. Printable ASCII shifts into the full-width block: 'A' (0x41)
        // gives 0xFF21, written as EF BC A1. Control bytes and the bytes of multibyte characters
        // are copied unchanged.
        if (code == ' ') {
            wide += "\u3000";
        } else if (code > 0x20 && code < 0x7F) {
            // U+FF01..U+FF5E in UTF-8: EF BC 81..EF BC BF, EF BD 80..EF BD 9E.
            const unsigned value = 0xFF01 + (code - 0x21);
            wide += static_cast<char>(0xE0 | (value >> 12));
            wide += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            wide += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            wide += c;
        }
    }
    return wide;
}

} // namespace zr
