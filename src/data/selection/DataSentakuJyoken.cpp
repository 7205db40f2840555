/*
 * Turns the selection dialog's start parameters into a filter and decides, row by row, whether the
 * dialog lists it. ParseDataSentakuParams fills TDataSentakuParams from key=value lines, and
 * ExportSelectionJyoken builds a ready-made filter. MatchesJyoken applies a filter's kind and
 * version parts only when JyokenSet is on, and its search parts always. ToFullWidth folds the text
 * on both sides of the name search, so half-width and full-width spellings find each other.
 */
#include "data/selection/DataSentakuJyoken.h"

#include "data/install/DataKind.h"
#include "platform/AsciiCase.h"
#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace zr {
namespace {

constexpr const char* kSyoriTypeOutOfRange = "処理タイプに範囲外の値が設定されました。";
constexpr int kHighestSyoriType = 5;
// DataType asking for corporations and medical corporations.
constexpr int kCorporationsAndMedical = -13;

// The full-width forms of U+FF61 to U+FF9F, in order.
constexpr std::u32string_view kHalfWidthKana = U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケ"
                                               U"コサシスセソタチツテトナニヌネノハヒフヘホマミム"
                                               U"メモヤユヨラリルレロワン゛゜";

// The whole text must be a decimal int: "", "12a", " 5", "+5" or a number beyond int all give 0,
// while "-3" gives -3.
int Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// With both DataType and CodeType set, the row passes when the two numbers written one after the
// other read the same, e.g. DataType 3 with CodeType 1 gives "31". Any other negative DataType, or
// 0, passes every kind.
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
    // A line without '=' is all key with an empty value, so a bare "JyokenSet" line turns the
    // filter on, and its value is never read. A repeated key keeps its last value, and unknown
    // keys are ignored.
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = equals == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(line).substr(equals + 1);
        if (SameProfileName(key, "SyoriType")) {
            params.SyoriType = Number(value);
        } else if (SameProfileName(key, "FormStyle")) {
            params.FormStyle = Number(value);
        } else if (SameProfileName(key, "JyokenSet")) {
            params.Jyoken.JyokenSet = true;
        } else if (SameProfileName(key, "DataType")) {
            params.Jyoken.DataType = Number(value);
        } else if (SameProfileName(key, "CodeType")) {
            params.Jyoken.CodeType = Number(value);
        } else if (SameProfileName(key, "DataVerMajor")) {
            params.Jyoken.DataVerMajor = std::string(value);
        }
    }
    // This is checked only after every line is read, so a thrown ESyoriTypeRange leaves no partly
    // filled result.
    if (params.SyoriType > kHighestSyoriType) {
        throw ESyoriTypeRange();
    }
    return params;
}

TDataSentakuJyoken ExportSelectionJyoken(const std::string& requiredVersion) {
    TDataSentakuJyoken jyoken;
    jyoken.JyokenSet = true;
    jyoken.DataType = kCorporationsAndMedical;
    // Keeps everything before the first dot: "9.0.0" gives "9". With no dot, find returns npos and
    // the whole text is kept.
    jyoken.DataVerMajor = requiredVersion.substr(0, requiredVersion.find('.'));
    return jyoken;
}

bool MatchesJyoken(const TDataSentakuRec& e, const TDataSentakuJyoken& j) {
    if (j.JyokenSet) {
        if (!MatchesKind(e, j)) {
            return false;
        }
        if (!j.DataVerMajor.empty() && j.DataVerMajor != std::to_string(e.VER_MAJOR)) {
            return false;
        }
    }
    // Both sides are folded, so a search for half-width "ABC" finds a name written "ＡＢＣ"; a hit in
    // either ENTTEXT or SHOUGOU is enough.
    if (!j.Name.empty() && ToFullWidth(e.ENTTEXT).find(ToFullWidth(j.Name)) == std::string::npos &&
        ToFullWidth(e.SHOUGOU).find(ToFullWidth(j.Name)) == std::string::npos) {
        return false;
    }
    if (j.Tantou != 0 && e.TANTOU != j.Tantou) {
        return false;
    }
    // An empty prefix passes every row, and only ASCII letters are case-folded.
    return j.CodePrefix.empty() || AsciiLower(e.DATACODE).starts_with(AsciiLower(j.CodePrefix));
}

std::string ToFullWidth(const std::string& text) {
    std::u32string wide;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Takes the length from the lead byte, then six bits from each continuation byte:
        // half-width ｶ is EF BD B6, which gives 0x0F, then 0x3FD, then 0xFF76.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if (code == U' ') {
            wide += U'\u3000';
        } else if (code > 0x20 && code < 0x7F) {
            wide += static_cast<char32_t>(0xFF01 + (code - 0x21));
        } else if (code >= 0xFF61 && code <= 0xFF9F) {
            // A voicing mark rewrites the kana already emitted before it, because voiced forms
            // follow their plain forms in code order. カ to チ sit at even offsets from カ, while ツ,
            // テ and ト fall at odd ones and are listed apart. Each of ハ to ホ is followed by its
            // voiced and semi-voiced forms, so ﾊﾟ becomes ハ + 2, which is パ.
            const bool voicing = code == 0xFF9E || code == 0xFF9F;
            if (voicing && !wide.empty()) {
                const char32_t base = wide.back();
                const bool ka = base >= U'カ' && base <= U'ト' && (base - U'カ') % 2 == 0;
                const bool tsu = base == U'ツ' || base == U'テ' || base == U'ト';
                const bool ha = base >= U'ハ' && base <= U'ホ' && (base - U'ハ') % 3 == 0;
                if (code == 0xFF9E && (ka || tsu || ha)) {
                    wide.back() = base + 1;
                    continue;
                }
                if (code == 0xFF9E && base == U'ウ') {
                    wide.back() = U'ヴ';
                    continue;
                }
                if (code == 0xFF9F && ha) {
                    wide.back() = base + 2;
                    continue;
                }
            }
            // Any other half-width kana, or a mark that joined nothing, comes from the table: ｱ
            // (0xFF71) is index 16, which is ア.
            wide += kHalfWidthKana[code - 0xFF61];
        } else {
            wide += code;
        }
    }
    std::string utf8;
    for (const char32_t c : wide) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

} // namespace zr
