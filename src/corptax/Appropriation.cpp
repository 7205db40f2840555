/*
 * Builds the statement of appropriation of retained earnings from two settings stores. The
 * facility settings are read through ReadSisetReg, with each key pattern formatted for facility 0;
 * the statement settings are read through GetAccReg in a single group. MakeAppropriation works
 * inside a transaction scope on the data database. It picks profit or loss from the unappropriated
 * balance and fills the reversal and appropriation lists through FillEntries, which puts each
 * list's caption and total in entry 0. It then adds the officers and their meeting dates, which
 * HeiseiMeetingDate turns from three era numbers into a dashed date.
 */
#include "corptax/Appropriation.h"

#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"
#include "data/database/TDM.h"
#include "data/settings/AccReg.h"
#include "export/ReadSisetReg.h"
#include "fb/Transaction.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace zr {
namespace {

constexpr const char* kWholeCorporation = ""; // setting code of the facility settings
constexpr const char* kFacilityGroup = "施設別決算書";
constexpr int kFacilityNumber = 0;

constexpr const char* kProfitTitleKey = "タイトル＋(%d)";
constexpr const char* kProfitTitleDefault = "利益処分（案）";
constexpr const char* kProfitSectionKey = "利益金処分＋(%d)";
constexpr const char* kProfitSectionDefault = "【利益処分額】";
constexpr const char* kLossTitleKey = "タイトル－(%d)";
constexpr const char* kLossTitleDefault = "損失金処理（案）";
constexpr const char* kLossSectionKey = "利益金処分－(%d)";
constexpr const char* kLossSectionDefault = "【損失金処理額】";

constexpr std::string_view kProfitWord = "利益";
constexpr const char* kProfitTitle = "利益";
constexpr const char* kLossTitle = "損失";

struct NameAndAmountKeys {
    const char* Name;
    const char* Amount;
};
constexpr NameAndAmountKeys kReversalKeys[] = {
    {"積立金取崩１(%d)", "積立金取崩１￥(%d)"},
    {"積立金取崩２(%d)", "積立金取崩２￥(%d)"},
    {"積立金取崩３(%d)", "積立金取崩３￥(%d)"},
};
constexpr NameAndAmountKeys kAppropriationKeys[] = {
    {"利益金処分１(%d)", "利益金処分１￥(%d)"}, {"利益金処分２(%d)", "利益金処分２￥(%d)"},
    {"利益金処分３(%d)", "利益金処分３￥(%d)"}, {"利益金処分４(%d)", "利益金処分４￥(%d)"},
    {"利益金処分５(%d)", "利益金処分５￥(%d)"}, {"利益金処分６(%d)", "利益金処分６￥(%d)"},
    {"利益金処分７(%d)", "利益金処分７￥(%d)"},
};
constexpr const char* kNoAmount = "0";

constexpr const char* kDeficitCaption = "損失処理額";
constexpr const char* kReversalCaption = "任意積立金取崩額";
constexpr const char* kAppropriationsCaption = "利益処分額";

// Statement settings of the officers and the meetings.
constexpr const char* kStatementGroup = "決算書";
constexpr const char* kDirectorKeys[] = {"理事１", "理事２", "理事３",
                                         "理事４", "理事５", "理事６"};
constexpr const char* kAuditorKeys[] = {"監査１", "監査２"};
constexpr const char* kDirectorsDateKeys[] = {"総会年", "総会月", "総会日"};
constexpr const char* kAuditorsDateKeys[] = {"監査年", "監査月", "監査日"};
constexpr const char* kNoDatePart = "0";

// Heisei year 1 is 1989.
constexpr int kHeiseiYearOffset = 1988;

class FacilitySettings {
public:
    explicit FacilitySettings(TDM& dm) : dm_(dm) {}

    // The value is read as text and turned back into a string, so a stored setting of another type
    // still yields its text form.
    std::string Text(const char* keyPattern, const char* defaultText) {
        return SettingString(Read(keyPattern, kSettingText, defaultText));
    }
    // Reads the setting as an amount with "0" as its default; a value that comes back as anything
    // other than an Amount counts as zero.
    Amount Money(const char* keyPattern) {
        const SettingValue value = Read(keyPattern, kSettingAmount, kNoAmount);
        const Amount* amount = std::get_if<Amount>(&value);
        return amount != nullptr ? *amount : Amount();
    }

private:
    SettingValue Read(const char* keyPattern, const char* type, const char* defaultText) {
        char key[128];
        // Each key pattern carries one %d, filled with the facility number: "タイトル＋(%d)" becomes
        // "タイトル＋(0)". A key longer than 127 bytes would be cut short.
        std::snprintf(key, sizeof key, keyPattern, kFacilityNumber);
        return ReadSisetReg(dm_, kWholeCorporation, kFacilityGroup, key, type, defaultText);
    }

    TDM& dm_;
};

// Entries 1 to n from the settings; entry 0 gets the caption and the total. True when any
// amount is not zero.
bool FillEntries(FacilitySettings& settings, std::span<const NameAndAmountKeys> keys,
                 const char* caption, std::span<TRiekiSyobunItemValue> entries) {
    Amount total;
    bool any = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Amount amount = settings.Money(keys[i].Amount);
        // Entry i+1 takes key i, so the entries span must hold one more item than there are keys:
        // 3 reversal keys go into 4 entries and 7 appropriation keys into 8.
        entries[i + 1] = {settings.Text(keys[i].Name, ""), amount.FormatHash()};
        total += amount;
        // A single nonzero amount is enough to make the list count as present, even when the
        // amounts total zero.
        any = any || !amount.IsZero();
    }
    entries[0] = {caption, total.FormatHash()};
    return any;
}

// The officer names and the meeting date parts come from the statement group through the data
// transaction, not from the facility settings.
std::string StatementText(TDM& dm, const char* code, const char* defaultText) {
    return SettingString(
        GetAccReg(dm.IBTransactionDAT, kStatementGroup, code, kSettingText, defaultText));
}

// Any missing part defaults to "0", and a missing year alone makes the era year 0, so the date
// comes out empty.
std::string MeetingDate(TDM& dm, const char* const (&keys)[3]) {
    return HeiseiMeetingDate(StatementText(dm, keys[0], kNoDatePart),
                             StatementText(dm, keys[1], kNoDatePart),
                             StatementText(dm, keys[2], kNoDatePart));
}

} // namespace

std::string HeiseiMeetingDate(const std::string& year, const std::string& month,
                              const std::string& day) {
    const auto number = [](const std::string& text) {
        return SettingInt(SettingFromText(kSettingInt, text));
    };
    char parts[64];
    // "21", "6" and "28" give "210628". A part outside 0 to 99, or a negative one, widens the text
    // past six characters and the date is dropped.
    std::snprintf(parts, sizeof parts, "%.2d%.2d%.2d", number(year), number(month), number(day));
    const std::string_view text(parts);
    if (text.size() != 6) {
        return {};
    }
    // Heisei has no year 0.
    const int eraYear = (text[0] - '0') * 10 + (text[1] - '0');
    if (eraYear == 0) {
        return {};
    }
    char compact[16];
    // The era year becomes a Gregorian year and is joined with the month and day digits: 1988 + 21
    // gives "20090628", which ParseCompact checks as a real date before it is formatted.
    std::snprintf(compact, sizeof compact, "%.4d%.4s", kHeiseiYearOffset + eraYear, parts + 2);
    const std::optional<Date> date = Date::ParseCompact(compact);
    return date ? date->FormatDashed() : std::string();
}

void THojinZeiDataMake::MakeAppropriation(TDM& dm) {
    fb::TransactionScope scope(dm.IBTransactionDAT);
    FacilitySettings settings(dm);
    TRiekiSyobun& result = Appropriation;

    // In the multi-business layout the '3480' line adds the profit carried forward and the
    // year's profit (the line before it, which alone would understate what is left to
    // appropriate); the ordinary layout keeps no such line.
    const TBALANCE* surplus =
        layout_.MultiBusiness() ? TotalLine(TotalGroup::ShareholdersEquity) : nullptr;
    const Amount unappropriated = surplus != nullptr ? surplus->ZANDAKA : Amount();
    // When there is no surplus line, and when the balance is exactly zero, the statement is
    // treated as a profit.
    const bool profit = unappropriated >= Amount();
    const std::string title = profit ? settings.Text(kProfitTitleKey, kProfitTitleDefault)
                                     : settings.Text(kLossTitleKey, kLossTitleDefault);
    const std::string section = profit ? settings.Text(kProfitSectionKey, kProfitSectionDefault)
                                       : settings.Text(kLossSectionKey, kLossSectionDefault);

    // The output title is decided by whether the configured title contains "利益", not by the sign
    // of the balance: the default loss title "損失金処理（案）" gives "損失", while a custom loss title that
    // contains "利益" would give "利益".
    result.StatementTitle =
        title.find(kProfitWord) != std::string::npos ? kProfitTitle : kLossTitle;
    result.ApprovalDate.clear();
    result.Unappropriated = unappropriated.FormatHash();

    result.HasReversal =
        FillEntries(settings, kReversalKeys, kReversalCaption, result.ReversalReserve);

    // The section's wording decides whether the amounts dispose of a profit or cover a loss.
    const bool disposesProfit = section.find(kProfitWord) != std::string::npos;
    auto& used = disposesProfit ? result.Appropriations : result.DispositionDeficit;
    auto& unused = disposesProfit ? result.DispositionDeficit : result.Appropriations;
    const bool any = FillEntries(settings, kAppropriationKeys,
                                 disposesProfit ? kAppropriationsCaption : kDeficitCaption, used);
    // The list that gets no amounts is cleared but keeps its caption in entry 0; at most one of
    // HasAppropriations and HasDeficit ends up true.
    unused = {};
    unused[0].Name = disposesProfit ? kDeficitCaption : kAppropriationsCaption;
    result.HasAppropriations = disposesProfit && any;
    result.HasDeficit = !disposesProfit && any;

    const TACCINF& info = dm.Context().AccInf;
    result.DirectorsDate = MeetingDate(dm, kDirectorsDateKeys);
    for (std::size_t i = 0; i < std::size(kDirectorKeys); ++i) {
        // The first director takes the title YAKUMEI1 and the others YAKUMEI2; every auditor takes
        // YAKUMEI3.
        result.Directors[i] = {i == 0 ? info.YAKUMEI1 : info.YAKUMEI2,
                               StatementText(dm, kDirectorKeys[i], "")};
    }
    // The six keys fill entries 0 to 5 of seven, and the last entry is kept empty.
    result.Directors.back() = {};
    result.AuditorsDate = MeetingDate(dm, kAuditorsDateKeys);
    for (std::size_t i = 0; i < std::size(kAuditorKeys); ++i) {
        result.Auditors[i] = {info.YAKUMEI3, StatementText(dm, kAuditorKeys[i], "")};
    }

    // The commit and the done status are reached only when every read above has returned.
    scope.Commit();
    Status = kBuildDone;
}

} // namespace zr
