#include "corptax/StatementPass.h"

#include "corptax/ExportMessages.h"
#include "data/install/DataKind.h"
#include "data/text/WideText.h"
#include "export/DataExportError.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <vector>

namespace zr {
namespace {

constexpr const char* kItemTag = "Item";
// Keys begin with the statement code.
constexpr std::size_t kCodeLength = 4;
// Follows a group's key directly and sorts ahead of every digit of an item key behind it.
constexpr char kAheadOfItsGroup = '\x01';

// The group of all income-tax lines.
constexpr const char* kIncomeTaxesTag = "IncomeTaxes";
constexpr const char* kIncomeTaxesCaption = "法人税等";
constexpr const char* kIncomeTaxesKey = "8300000";

constexpr std::string_view kOpeningBracket = "【";
constexpr std::string_view kClosingBracket = "】";

std::string WithoutBrackets(std::string text) {
    for (const std::string_view bracket : {kOpeningBracket, kClosingBracket}) {
        for (auto pos = text.find(bracket); pos != std::string::npos; pos = text.find(bracket)) {
            text.erase(pos, bracket.size());
        }
    }
    return text;
}

bool Negated(LineSign sign, std::int32_t taishaku) {
    switch (sign) {
    case LineSign::NegateContra:
        return taishaku == 2 || taishaku == 4;
    case LineSign::NegateAdded:
        return taishaku == 1 || taishaku == 3;
    case LineSign::AsIs:
        break;
    }
    return false;
}

// A total line takes the attribute of the last account added into it, which says nothing of
// its own figure: a treasury-stock account last under shareholders' equity would turn the whole
// equity negative. Only accounts have their sign turned.
Amount Signed(const TBALANCE& line, LineSign sign) {
    const bool account = !line.KCODE.empty();
    return account && Negated(sign, line.TAISHAKU) ? -line.ZANDAKA : line.ZANDAKA;
}

// Income taxes add up by the attribute: 1 and 3 add, 2 and 4 subtract, others do not count.
Amount IncomeTaxShare(const TBALANCE& line) {
    switch (line.TAISHAKU) {
    case 1:
    case 3:
        return line.ZANDAKA;
    case 2:
    case 4:
        return -line.ZANDAKA;
    default:
        return Amount();
    }
}

} // namespace

std::optional<int> StatementCodeValue(const std::string& code) {
    int value = 0;
    const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (ec != std::errc() || end != code.data() + code.size() || code.empty()) {
        return std::nullopt;
    }
    return value;
}

StatementPass::StatementPass(int dataKind, std::span<const LineRule> rules)
    : dataKind_(dataKind), rules_(rules) {}

std::string StatementPass::ItemKey(const TBALANCE& line) const {
    char key[64];
    if (dataKind_ == kMedicalCorporation) {
        std::snprintf(key, sizeof key, "%4s%.3d0", line.GROUPM1.c_str(), line.MSTREC);
    } else {
        std::snprintf(key, sizeof key, "%4s%.4d", line.GROUPM1.c_str(), line.MSTREC);
    }
    return key;
}

void StatementPass::AddItem(const TBALANCE& line, int level, LineSign sign, bool stripBrackets) {
    if (line.ZANDAKA.IsZero()) {
        return;
    }
    const std::string caption = stripBrackets ? WithoutBrackets(line.KNAME) : line.KNAME;
    work_.push_back({ItemKey(line), level, true, kItemTag, RemoveSpaces(caption),
                     Signed(line, sign).FormatHash()});
}

void StatementPass::AddGroup(const LineRule& rule, const std::string& caption, Amount amount) {
    work_.push_back(
        {rule.Key, rule.Level, false, rule.Tag, RemoveSpaces(caption), amount.FormatHash()});
}

void StatementPass::Visit(const TBALANCE& line) {
    if (line.GROUPM1.empty()) {
        return;
    }
    if (line.KNAME.empty() && !line.ZANDAKA.IsZero()) {
        throw EDataExportError(kEmptyPrintNameMessage, "", kExportErrorEmptyLabel);
    }
    const std::optional<int> code = StatementCodeValue(line.GROUPM1);
    if (!code) {
        return;
    }
    const unsigned kind = dataKind_ >= 0 && dataKind_ < 32 ? 1u << dataKind_ : 0u;
    const auto rule = std::find_if(rules_.begin(), rules_.end(), [&](const LineRule& r) {
        return r.From <= *code && *code <= r.To && (r.DataKinds & kind) != 0;
    });
    if (rule == rules_.end()) {
        return;
    }
    switch (rule->Role) {
    case LineRole::Item:
        AddItem(line, rule->Level, rule->Sign, rule->StripBrackets);
        break;
    case LineRole::Group:
        AddGroup(*rule, rule->Caption != nullptr ? rule->Caption : line.KNAME,
                 rule->NoAmount ? Amount() : line.ZANDAKA);
        break;
    case LineRole::GroupAndItem:
        AddGroup(*rule, rule->Caption, Signed(line, rule->Sign));
        AddItem(line, rule->Level + 1, rule->Sign, false);
        break;
    case LineRole::IncomeTax:
        if (!incomeTaxGroup_) {
            incomeTaxGroup_ = work_.size();
            work_.push_back({kIncomeTaxesKey, rule->Level - 1, false, kIncomeTaxesTag,
                             kIncomeTaxesCaption, ""});
        }
        AddItem(line, rule->Level, LineSign::AsIs, false);
        incomeTaxes_ += IncomeTaxShare(line);
        work_[*incomeTaxGroup_].Amount = incomeTaxes_.FormatHash();
        break;
    }
}

THojinZeiItemValues StatementPass::Sorted() const {
    std::vector<std::size_t> groups;
    for (std::size_t i = 0; i < work_.size(); ++i) {
        if (!work_[i].IsItem) {
            groups.push_back(i);
        }
    }
    // The group an item belongs under at a level: of the block's groups of that level, the one
    // whose code (the head of its key) is the greatest not above the item's code.
    const auto homeGroup = [&](int level, std::string_view code) {
        std::optional<std::size_t> home;
        for (const std::size_t g : groups) {
            const std::string_view key = work_[g].SortKey;
            if (work_[g].Level == level && key.substr(0, kCodeLength) <= code &&
                (!home || key >= work_[*home].SortKey)) {
                home = g;
            }
        }
        return home;
    };
    const auto codeOf = [](const THojinZeiItemValue& line) {
        return std::string_view(line.SortKey).substr(0, kCodeLength);
    };

    // Line numbers are the user's: a small one gives an item a key ahead of its own group's
    // key. Such an item is placed right behind its group, ahead of the group's other lines, so
    // it is written inside the group its code belongs to.
    std::vector<std::string> placement(work_.size());
    for (std::size_t i = 0; i < work_.size(); ++i) {
        const THojinZeiItemValue& line = work_[i];
        placement[i] = line.SortKey;
        if (!line.IsItem) {
            continue;
        }
        const std::optional<std::size_t> home = homeGroup(line.Level - 1, codeOf(line));
        if (home && line.SortKey < work_[*home].SortKey) {
            placement[i] = work_[*home].SortKey + kAheadOfItsGroup + line.SortKey;
        }
    }
    std::vector<std::size_t> order(work_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&placement](std::size_t a, std::size_t b) {
        return placement[a] < placement[b];
    });

    THojinZeiItemValues sorted;
    sorted.reserve(work_.size());
    // The groups written last at levels 0 to deepestOpen are open.
    std::vector<std::size_t> openGroup;
    int deepestOpen = -1;
    for (const std::size_t index : order) {
        THojinZeiItemValue line = work_[index];
        if (line.IsItem) {
            // An item without a group of its own in the block goes under the nearest open
            // group it lies in, never under a group of other codes.
            const std::string_view code = codeOf(line);
            int level = 0;
            for (int k = std::min(line.Level - 1, deepestOpen); k >= 0; --k) {
                const std::size_t open = openGroup[static_cast<std::size_t>(k)];
                if (homeGroup(work_[open].Level, code) == open) {
                    level = k + 1;
                    break;
                }
            }
            line.Level = level;
            deepestOpen = level - 1;
        } else {
            line.Level = std::min(line.Level, deepestOpen + 1);
            deepestOpen = line.Level;
            openGroup.resize(static_cast<std::size_t>(deepestOpen) + 1);
            openGroup.back() = index;
        }
        sorted.push_back(std::move(line));
    }
    return sorted;
}

} // namespace zr
