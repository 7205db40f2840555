/*
 * Looks up consumption-tax codes in a table of code groups, checks the tax codes entered on an
 * account against the company settings, picks a rate from a rate kind and a transaction date, and
 * splits a journal line's amount into net and tax. GetTaxClass turns a code into a class word, a
 * padded label, a side, a tax kind and a business class. ComputeSide uses that tax kind to decide
 * whether tax is computed and which rounding setting applies. ComputeLineTax handles a whole line:
 * it forces reverse-charge codes to entry mode 2, rounds the inputs, computes both sides, evens
 * out the gross amounts in mode 1 and keeps the larger side's tax. The rate depends on the date
 * and on whether the settings' version knows the eight-percent rate.
 */
#include "acclib/ConsumptionTax.h"

#include "acclib/TaxRounding.h"
#include "platform/Cp932.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace zr {

namespace {

// Widths, counted in CP932 bytes, that FillTo pads labels and the error word to.
constexpr std::size_t kLabelBytes = 24;
constexpr std::size_t kErrorWordBytes = 20;

constexpr const char* kKaribaraiCodes =
    "仮払消費税の税コードは[700番台,810,910]を使用してください。";
constexpr const char* kKariukeCodes = "仮受消費税の税コードは[600番台,810,910]を使用してください。";
constexpr const char* kGeneralSelected = "注意：原則課税が選択されています。";
constexpr const char* kSimplifiedSelected = "注意：簡易課税が選択されています。";
constexpr const char* kCounterCodes =
    "仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。";
constexpr const char* kSundryCodes = "諸口の消費税コードは、[810,910]を使用してください。";
constexpr const char* kReverseChargeHead =
    "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では";
constexpr const char* kReverseChargeDate = "より前の取引を登録できません。";
constexpr const char* kReverseChargeRate = "%]は使用できません。";
constexpr const char* kLineTaxFailed = "仕訳の消費税額が計算できません。";

// Every check here accepts these two codes, and the counter and sundry checks rewrite a rejected
// code to kNotTaxable.
constexpr int kNotTaxable = 810;
constexpr int kUndecided = 910;

// Codes that follow each other by step from first, sharing everything but the label.
struct ClassGroup {
    int first;
    int step;
    const char* classWord;
    int side;
    int taxKind;
    int businessClass;
    std::initializer_list<const char*> labels;
};

// Expands to six adjacent string literals numbered one to six, which become the labels for codes
// first to first+5.
#define ZR_SIX(prefix, suffix)                                                                     \
    prefix "１種" suffix, prefix "２種" suffix, prefix "３種" suffix, prefix "４種" suffix,        \
        prefix "５種" suffix, prefix "６種" suffix

// GetTaxClass searches this table in order, and the first match wins. A group with step 1 and a
// single label covers only its own first code.
const ClassGroup kClassGroups[] = {
    {110, 1, "売上", 3, 1, 1, {"課税売上"}},
    {111, 1, "売上", 3, 1, 2, {ZR_SIX("第", "課税売上")}},
    {120,
     10,
     "売上",
     3,
     0,
     0,
     {"免税売上", "非課税売上", "非課税売上（有価証券）", "非課税売上（輸出等）"}},
    {210, 1, "貸倒回収", 3, 1, 0, {"課税売上"}},
    {220,
     10,
     "貸倒回収",
     3,
     0,
     0,
     {"免税売上", "非課税売上", "非課税売上（有価証券）", "非課税売上（輸出等）"}},
    {310, 1, "返還", 1, 1, 1, {"課税売上"}},
    {311, 1, "返還", 1, 1, 2, {ZR_SIX("第", "課税返還")}},
    {320,
     10,
     "返還",
     1,
     0,
     0,
     {"免税売上", "非課税売上", "非課税売上（有価証券）", "非課税売上（輸出等）"}},
    {410, 1, "貸倒", 1, 1, 0, {"課税売上"}},
    {420,
     10,
     "貸倒",
     1,
     0,
     0,
     {"免税売上", "非課税売上", "非課税売上（有価証券）", "非課税売上（輸出等）"}},
    {511,
     1,
     "仕入",
     1,
     2,
     0,
     {"課税売上対応課税仕入", "共通売上対応課税仕入", "非課売上対応課税仕入"}},
    {521,
     1,
     "仕入",
     1,
     2,
     0,
     {"課税売上対応課税輸入", "共通売上対応課税輸入", "非課売上対応課税輸入"}},
    {531,
     1,
     "仕入",
     1,
     2,
     0,
     {"課税売上対応調整（棚卸）", "共通売上対応調整（棚卸）", "非課税売上対調整（棚卸）"}},
    {540, 1, "仕入", 1, 0, 0, {"非課税仕入"}},
    {551,
     1,
     "仕入",
     1,
     2,
     0,
     {"課税売上対応特定課税仕入", "共通売上対応特定課税仕入", "非課売上対応特定課税仕入"}},
    {561,
     1,
     "仕入",
     3,
     2,
     0,
     {"課税売上対応課税仕入返還", "共通売上対応課税仕入返還", "非課売上対応課税仕入返還"}},
    {571,
     1,
     "仕入",
     3,
     2,
     0,
     {"課税売上対応課税輸入返還", "共通売上対応課税輸入返還", "非課売上対応課税輸入返還"}},
    {581,
     1,
     "仕入",
     3,
     2,
     0,
     {"課税売上対応特定仕入返還", "共通売上対応特定仕入返還", "非課売上対応特定仕入返還"}},
    {610, 1, "仮受", 3, 0, 1, {"売上"}},
    {611, 1, "仮受", 3, 0, 2, {ZR_SIX("第", "課税売上")}},
    {620, 1, "仮受", 3, 0, 0, {"貸倒回収"}},
    {630, 1, "仮受", 1, 0, 1, {"返還"}},
    {631, 1, "仮受", 1, 0, 2, {ZR_SIX("第", "課税返還")}},
    {640, 1, "仮受", 1, 0, 0, {"貸倒"}},
    {711,
     1,
     "仮払",
     1,
     0,
     0,
     {"課税売上対応課税仕入", "共通売上対応課税仕入", "非課売上対応課税仕入"}},
    {721,
     1,
     "仮払",
     1,
     0,
     0,
     {"課税売上対応課税輸入", "共通売上対応課税輸入", "非課売上対応課税輸入"}},
    {724,
     1,
     "仮払",
     1,
     0,
     0,
     {"課税売上対応課税輸入(国)", "共通売上対応課税輸入(国)", "非課売上対応課税輸入(国)"}},
    {731,
     1,
     "仮払",
     1,
     0,
     0,
     {"課税売上対応調整（棚卸）", "共通売上対応調整（棚卸）", "非課売上対応調整（棚卸）"}},
    {761,
     1,
     "仮払",
     3,
     0,
     0,
     {"課税売上対応課税仕入返還", "共通売上対応課税仕入返還", "非課売上対応課税仕入返還"}},
    {771,
     1,
     "仮払",
     3,
     0,
     0,
     {"課税売上対応課税輸入返還", "共通売上対応課税輸入返還", "非課売上対応課税輸入返還"}},
    {774,
     1,
     "仮払",
     3,
     0,
     0,
     {"課税売対課税輸入返還(国)", "共通売対課税輸入返還(国)", "非課売対課税輸入返還(国)"}},
    {810, 1, "課税対象外", 0, 0, 0, {"課税対象外・不課税"}},
    {910, 1, "区分未定", 0, 0, 0, {"区分未定　　　　　　"}},
};

#undef ZR_SIX

// Counts bytes in CP932 rather than UTF-8, because each Japanese character takes two bytes there
// instead of three. Text already at or over the width is returned unchanged.
std::string FillTo(std::string text, std::size_t bytes) {
    const std::size_t used = Utf8ToCp932(text).size();
    if (used < bytes) {
        text.append(bytes - used, ' ');
    }
    return text;
}

bool InRange(int code, int low, int high) {
    return code >= low && code <= high;
}

bool IsOneOf(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const Amount kRate3 = Amount::FromYen(3);
const Amount kRate5 = Amount::FromYen(5);
const Amount kRate8 = Amount::FromYen(8);

// Built on first call and shared by DefaultTaxRate and ValidRateKind.
const Date& EightPercentStart() {
    static const Date start = Date::FromYmd(2014, 4, 1);
    return start;
}

// Both tables list the newest start date first. ValidRateKind depends on that order when it takes
// the first entry already started as the standard kind.
const std::vector<TZeiRituRec> kRatesBeforeEight = {
    {"5%", kRate5, 0, 1, "1997/04/01", 1, 0},
    {"3%", kRate3, 1, 0, "1989/04/01", 1, 0},
};
const std::vector<TZeiRituRec> kRatesWithEight = {
    {"8%", kRate8, 0, 2, "2014/04/01", 6, 1},
    {"5%", kRate5, 2, 1, "1997/04/01", 1, 0},
    {"3%", kRate3, 1, 0, "1989/04/01", 1, 0},
};

// A start date that cannot be parsed counts as not yet started.
bool StartsBy(const TZeiRituRec& rate, Date date) {
    const std::optional<Date> start = Date::ParseSlashed(rate.StartDate);
    return start && *start <= date;
}

// Tax products are formed in 128 bits. A result outside the 64-bit range throws here, and
// ComputeLineTax catches it and reports it.
std::int64_t Narrow(__int128 value) {
    if (value > INT64_MAX || value < INT64_MIN) {
        throw std::overflow_error("tax amount out of range");
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

// For example, 113 is skipped by group 110 because index 3 is beyond its single label, and it
// matches group 111 at index 2, the third label. A code below first is rejected before the index
// is used.
TaxClass GetTaxClass(int code) {
    for (const ClassGroup& group : kClassGroups) {
        const int index = (code - group.first) / group.step;
        if (code < group.first || (code - group.first) % group.step != 0 ||
            index >= static_cast<int>(group.labels.size())) {
            continue;
        }
        return TaxClass{group.classWord,     FillTo(group.labels.begin()[index], kLabelBytes),
                        group.side,          group.taxKind,
                        group.businessClass, true};
    }
    // An unknown code gets the word "Error", a blank label, business class 9 and false as the last
    // field.
    return TaxClass{FillTo("Error", kErrorWordBytes), FillTo(" ", kLabelBytes), 0, 0, 9, false};
}

// These are the codes named in kReverseChargeHead.
bool IsReverseChargeCode(int code) {
    return InRange(code, 551, 553) || InRange(code, 581, 583);
}

// Chosen by KnowsEightPercent, so a settings version without the eight-percent rate never offers
// it.
const std::vector<TZeiRituRec>& ConsumptionTax::RateTable() const {
    return KnowsEightPercent() ? kRatesWithEight : kRatesBeforeEight;
}

// When TAXKANNI is 1, a general code gains TAXJIGYOU: 610 with TAXJIGYOU 3 becomes 613. Any other
// TAXKANNI folds base+1 to base+6 back to the base, so 613 becomes 610.
void ConsumptionTax::NormalizeTaxCode(int& code) const {
    const bool general = IsOneOf(code, {110, 310, 610, 630});
    if (settings_.TAXKANNI == 1) {
        if (general) {
            code += settings_.TAXJIGYOU;
        }
        return;
    }
    for (int base : {110, 310, 610, 630}) {
        if (InRange(code, base + 1, base + 6)) {
            code = base;
        }
    }
}

// An empty account code, or an account that is neither tax account, passes unchecked. A TAXKANNI
// value other than 0 or 1 also accepts every code for the kariuke account.
TaxCheck ConsumptionTax::CheckTaxCode(const std::string& accountCode, int taxCode) const {
    if (accountCode.empty()) {
        return {};
    }
    if (accountCode == settings_.KaribaraiAccount) {
        const bool accepted = InRange(taxCode, 711, 713) || InRange(taxCode, 721, 726) ||
                              InRange(taxCode, 731, 733) || InRange(taxCode, 761, 763) ||
                              InRange(taxCode, 771, 776) ||
                              IsOneOf(taxCode, {kNotTaxable, kUndecided});
        return accepted ? TaxCheck{} : TaxCheck{kKaribaraiCodes, false};
    }
    if (accountCode != settings_.KariukeAccount) {
        return {};
    }
    // With TAXKANNI 0 these codes get a kGeneralSelected warning with true. Rejections carry false
    // instead.
    const bool simplifiedClass = InRange(taxCode, 611, 616) || InRange(taxCode, 631, 636);
    if (settings_.TAXKANNI == 0) {
        if (IsOneOf(taxCode, {610, 620, 630, 640, kNotTaxable, kUndecided})) {
            return {};
        }
        return simplifiedClass ? TaxCheck{kGeneralSelected, true} : TaxCheck{kKariukeCodes, false};
    }
    // With TAXKANNI 1, the general codes 610 and 630 draw the warning, while the classed codes
    // pass.
    if (settings_.TAXKANNI == 1) {
        if (IsOneOf(taxCode, {610, 630})) {
            return TaxCheck{kSimplifiedSelected, true};
        }
        if (simplifiedClass || IsOneOf(taxCode, {620, 640, kNotTaxable, kUndecided})) {
            return {};
        }
        return TaxCheck{kKariukeCodes, false};
    }
    return {};
}

// When the account is either tax account and the counter code is neither 810 nor 910, the counter
// code is rewritten to kNotTaxable and the message is returned with false.
TaxCheck ConsumptionTax::CheckCounterTaxCode(const std::string& accountCode,
                                             int& counterTaxCode) const {
    const bool taxAccount = !accountCode.empty() && (accountCode == settings_.KaribaraiAccount ||
                                                     accountCode == settings_.KariukeAccount);
    if (!taxAccount || IsOneOf(counterTaxCode, {kNotTaxable, kUndecided})) {
        return {};
    }
    counterTaxCode = kNotTaxable;
    return TaxCheck{kCounterCodes, false};
}

// Like the counter check, but only for the ShokuchiAccount, and it rewrites the entry's own code.
TaxCheck ConsumptionTax::CheckSundryTaxCode(const std::string& accountCode, int& taxCode) const {
    if (accountCode.empty() || accountCode != settings_.ShokuchiAccount ||
        IsOneOf(taxCode, {kNotTaxable, kUndecided})) {
        return {};
    }
    taxCode = kNotTaxable;
    return TaxCheck{kSundryCodes, false};
}

// A reverse-charge code needs the rate DefaultTaxRate gives to be kRate8 and the date to be no
// earlier than start. Otherwise the message names the rate or start.
TaxCheck ConsumptionTax::CheckReverseCharge(int code, int rateKind, Date date) const {
    if (!IsReverseChargeCode(code)) {
        return {};
    }
    const Amount rate = DefaultTaxRate(rateKind, date);
    if (rate != kRate8) {
        return TaxCheck{std::string(kReverseChargeHead) + "税率[" + rate.FormatHash() +
                            kReverseChargeRate,
                        false};
    }
    static const Date start = Date::FromYmd(2015, 10, 1);
    if (date < start) {
        return TaxCheck{std::string(kReverseChargeHead) + "[" + start.FormatSlashed() + "]" +
                            kReverseChargeDate,
                        false};
    }
    return {};
}

// MAJOR 6 with MINOR1 0 gives false, 6.1 gives true, and any MAJOR from 7 up gives true whatever
// MINOR1 is.
bool ConsumptionTax::KnowsEightPercent() const {
    const AccVersionNumber& v = settings_.AccVersion;
    return v.MAJOR > 6 || (v.MAJOR >= 6 && v.MINOR1 >= 1);
}

// Before fivePercentStart every kind gets 3. Up to EightPercentStart, or without eight-percent
// support, kind 1 gets 3 and the others get 5. After that, kind 1 gets 3, kind 2 gets 5 and all
// others get 8.
Amount ConsumptionTax::DefaultTaxRate(int rateKind, Date date) const {
    static const Date fivePercentStart = Date::FromYmd(1997, 4, 1);
    if (date < fivePercentStart) {
        return kRate3;
    }
    if (!KnowsEightPercent() || date < EightPercentStart()) {
        return rateKind == 1 ? kRate3 : kRate5;
    }
    if (rateKind == 1) {
        return kRate3;
    }
    return rateKind == 2 ? kRate5 : kRate8;
}

// Before EightPercentStart only kinds 0 and 1 are kept, and anything else becomes 0. From then on,
// the first table entry already started fixes the standard kind. A kind matching any started entry
// is kept, and every other kind falls back to the standard.
int ConsumptionTax::ValidRateKind(int rateKind, Date date) const {
    if (date < EightPercentStart()) {
        return rateKind == 0 || rateKind == 1 ? rateKind : 0;
    }
    int standard = 0;
    bool standardFound = false;
    bool known = false;
    for (const TZeiRituRec& rate : kRatesWithEight) {
        if (!StartsBy(rate, date)) {
            continue;
        }
        if (!standardFound) {
            standard = rate.RateKind;
            standardFound = true;
        }
        known = known || rate.RateKind == rateKind;
    }
    return rateKind == standard || known ? rateKind : standard;
}

// Net, Tax and Rate are reset first, so no figure from an earlier call survives on the side.
void ConsumptionTax::ComputeSide(const JournalTaxLine& line, TaxSide& side) const {
    const TaxClass taxClass = GetTaxClass(side.TaxCode);
    side.TaxKind = taxClass.TaxKind;
    side.Side = taxClass.Side;
    side.Net = side.Tax = side.Rate = Amount();
    const Amount rate = DefaultTaxRate(line.RateKind, line.TransactionDate);
    if (side.TaxKind != 0) {
        side.Rate = rate;
    }
    // On a tax account the entered amount stays net with no tax. The rate is kept only for codes
    // other than 810 and 910.
    const bool taxAccount =
        !side.AccountCode.empty() && (side.AccountCode == settings_.KariukeAccount ||
                                      side.AccountCode == settings_.KaribaraiAccount);
    if (side.TaxKind == 0 || taxAccount) {
        side.Net = line.EnteredAmount;
        side.Tax = Amount();
        if (taxAccount) {
            side.Rate = IsOneOf(side.TaxCode, {kNotTaxable, kUndecided}) ? Amount() : rate;
        } else {
            side.Rate = Amount();
        }
        return;
    }
    // An unknown entry mode throws, and ComputeLineTax reports it as a failed line.
    if (line.EntryMode < 0 || line.EntryMode > 2) {
        throw std::invalid_argument("tax entry mode " + std::to_string(line.EntryMode));
    }
    const Amount amount = line.EnteredAmount;
    // With manual tax, mode 0 takes the tax out of the amount, mode 1 adds it on top, and mode 2
    // drops it.
    if (!line.AutoTax) {
        side.Net = line.EntryMode == 0 ? amount - line.Tax : amount;
        side.Tax = line.EntryMode == 2 ? Amount() : line.Tax;
        return;
    }
    // Tax kind 1 rounds by TAXU_HASUU, and every other nonzero kind rounds by TAXH_HASUU.
    const int mode = side.TaxKind == 1 ? settings_.TAXU_HASUU : settings_.TAXH_HASUU;
    // The product of the raw amounts can exceed 64 bits, so it is widened before any division.
    const __int128 product = static_cast<__int128>(amount.Raw()) * rate.Raw();
    switch (line.EntryMode) {
    case 1:
        side.Tax = RoundTaxAmount(mode, Amount::FromRaw(Narrow(product * 100 / 100000000)));
        side.Net = amount;
        break;
    // Tax is extracted from a tax-inclusive amount as amount × rate / (100 + rate). For example,
    // 10800 yen at 8 gives 800 before rounding, leaving a net of 10000.
    case 0:
        side.Tax = RoundTaxAmount(
            mode, Amount::FromRaw(Narrow(product / (Amount::FromYen(100).Raw() + rate.Raw()))));
        side.Net = amount - side.Tax;
        break;
    default:
        side.Net = amount;
        side.Tax = Amount();
        break;
    }
}

bool ConsumptionTax::ComputeLineTax(JournalTaxLine& line) const {
    // Reverse-charge lines are always computed without tax, whatever mode was entered.
    if (IsReverseChargeCode(line.Debit.TaxCode) || IsReverseChargeCode(line.Credit.TaxCode)) {
        line.EntryMode = 2;
    }
    // Rounds with mode 0 first, so both sides start from the same rounded figures.
    line.EnteredAmount = RoundTaxAmount(0, line.EnteredAmount);
    line.Tax = RoundTaxAmount(0, line.Tax);
    try {
        ComputeSide(line, line.Debit);
        ComputeSide(line, line.Credit);
    } catch (const std::exception&) {
        Ui().ShowMessage(kLineTaxFailed, "", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // In mode 1 the sides can differ by the added tax. For example, a debit of 10000 + 800 against
    // a credit of 10000 + 0 sets the credit Net to 10800 with no tax, so the gross amounts match.
    if (line.EntryMode == 1) {
        const Amount debitGross = line.Debit.Net + line.Debit.Tax;
        const Amount creditGross = line.Credit.Net + line.Credit.Tax;
        if (debitGross != creditGross) {
            TaxSide& smaller = debitGross < creditGross ? line.Debit : line.Credit;
            smaller.Net = std::max(debitGross, creditGross);
            smaller.Tax = Amount();
        }
    }
    // The line's tax is the larger of the two sides' taxes, with credit winning a tie.
    line.Tax = line.Credit.Tax >= line.Debit.Tax ? line.Credit.Tax : line.Debit.Tax;
    return true;
}

} // namespace zr
