/*
 * Tests the consumption-tax rules with table-driven cases. They cover how tax codes are
 * classified, how codes are normalized to the taxation method, and which codes each tax account
 * accepts. They also cover default rates by date, rate kind and data version, the rounding modes,
 * and computing the tax of one journal line. Settings builds the settings every test uses: KB, KU
 * and SK as the Karibarai, Kariuke and Shokuchi accounts, both rounding fields 1, and data version
 * 6.1.0 unless a test gives another.
 */
#include "acclib/ConsumptionTax.h"

#include "StatementFixture.h"
#include "acclib/TaxRounding.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

Amount Yen(std::int64_t yen) {
    return Amount::FromYen(yen);
}

// kanni and jigyou go into TAXKANNI and TAXJIGYOU, as the cases pass them; the account codes are
// only labels that the checks compare against.
TaxSettings Settings(int kanni = 0, int jigyou = 0, AccVersionNumber version = {6, 1, 0}) {
    TaxSettings settings;
    settings.TAXKANNI = kanni;
    settings.TAXJIGYOU = jigyou;
    settings.TAXU_HASUU = 1;
    settings.TAXH_HASUU = 1;
    settings.AccVersion = version;
    settings.KaribaraiAccount = "KB";
    settings.KariukeAccount = "KU";
    settings.ShokuchiAccount = "SK";
    return settings;
}

// Labels are padded with trailing spaces, and this strips them so the readable part can be
// compared. For an all-space text, find_last_not_of gives npos, and npos + 1 wraps to 0, so
// erase(0) empties it.
std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(ConsumptionTax, CodesAreClassifiedWithFixedWidthLabels) {
    const struct {
        int code;
        const char* word;
        const char* label;
        int side, kind, business;
    } cases[] = {
        {523, "仕入", "非課売上対応課税輸入", 1, 2, 0},
        {110, "売上", "課税売上", 3, 1, 1},
        {115, "売上", "第５種課税売上", 3, 1, 2},
        {140, "売上", "非課税売上（有価証券）", 3, 0, 0},
        {533, "仕入", "非課税売上対調整（棚卸）", 1, 2, 0},
        {733, "仮払", "非課売上対応調整（棚卸）", 1, 0, 0},
        {636, "仮受", "第６種課税返還", 1, 0, 2},
        {776, "仮払", "非課売対課税輸入返還(国)", 3, 0, 0},
        {810, "課税対象外", "課税対象外・不課税", 0, 0, 0},
    };
    // Each known label must encode to exactly 24 bytes in CP932, so labels of different lengths
    // are padded to one fixed width.
    for (const auto& c : cases) {
        const TaxClass taxClass = GetTaxClass(c.code);
        EXPECT_TRUE(taxClass.Known) << c.code;
        EXPECT_EQ(taxClass.ClassWord, c.word) << c.code;
        EXPECT_EQ(Trimmed(taxClass.Label), c.label) << c.code;
        EXPECT_EQ(Utf8ToCp932(taxClass.Label).size(), 24u) << c.code;
        EXPECT_EQ(taxClass.Side, c.side) << c.code;
        EXPECT_EQ(taxClass.TaxKind, c.kind) << c.code;
        EXPECT_EQ(taxClass.BusinessClass, c.business) << c.code;
    }
    // Code 910's label reaches the width with full-width spaces followed by ASCII spaces.
    EXPECT_EQ(GetTaxClass(910).Label, "区分未定　　　　　　    ");
    // Unknown codes, 0 among them, give Known false, the padded "Error" word and business class 9.
    for (int unknown : {999, 117, 160, 534, 0}) {
        const TaxClass taxClass = GetTaxClass(unknown);
        EXPECT_FALSE(taxClass.Known) << unknown;
        EXPECT_EQ(taxClass.ClassWord, "Error               ");
        EXPECT_EQ(taxClass.BusinessClass, 9);
    }
}

TEST(ConsumptionTax, CodesFollowTheTaxationMethod) {
    const struct {
        int kanni, jigyou, code, expected;
    } cases[] = {
        {0, 0, 115, 110}, {0, 0, 636, 630}, {0, 0, 110, 110}, {1, 3, 110, 113},
        {1, 6, 630, 636}, {1, 3, 115, 115}, {2, 0, 311, 310}, {1, 3, 120, 120},
    };
    // NormalizeTaxCode rewrites its argument in place. With kanni 0, 115 becomes 110 and 636
    // becomes 630; with kanni 1 and jigyou 3, 110 becomes 113.
    for (const auto& c : cases) {
        int code = c.code;
        ConsumptionTax(Settings(c.kanni, c.jigyou)).NormalizeTaxCode(code);
        EXPECT_EQ(code, c.expected) << c.kanni << " " << c.code;
    }
}

TEST(ConsumptionTax, TaxAccountsAcceptOnlyTheirCodes) {
    const std::string kb = "仮払消費税の税コードは[700番台,810,910]を使用してください。";
    const std::string ku = "仮受消費税の税コードは[600番台,810,910]を使用してください。";
    const struct {
        const char* account;
        int kanni, code;
        bool accepted;
        std::string message;
    } cases[] = {
        {"KB", 0, 726, true, ""},  {"KB", 0, 910, true, ""},
        {"KB", 0, 610, false, kb}, {"KB", 0, 734, false, kb},
        {"KU", 0, 640, true, ""},  {"KU", 0, 613, true, "注意：原則課税が選択されています。"},
        {"KU", 0, 711, false, ku}, {"KU", 1, 610, true, "注意：簡易課税が選択されています。"},
        {"KU", 1, 620, true, ""},  {"KU", 1, 635, true, ""},
        {"KU", 1, 650, false, ku}, {"KU", 2, 999, true, ""},
        {"X", 0, 999, true, ""},
    };
    // An accepted code may still carry a warning, as 613 on KU under kanni 0 does. Accounts other
    // than KB and KU accept any code, even 999.
    for (const auto& c : cases) {
        const TaxCheck check = ConsumptionTax(Settings(c.kanni)).CheckTaxCode(c.account, c.code);
        EXPECT_EQ(check.Accepted, c.accepted) << c.account << " " << c.code;
        EXPECT_EQ(check.Message, c.message) << c.account << " " << c.code;
    }
}

TEST(ConsumptionTax, CounterAndSundryCodesFallBackToNotTaxable) {
    const ConsumptionTax tax(Settings());
    // The counter check both rejects and replaces: 511 on KU fails and becomes 810, while on an
    // account outside KB and KU it passes unchanged.
    int counter = 511;
    TaxCheck check = tax.CheckCounterTaxCode("KU", counter);
    EXPECT_FALSE(check.Accepted);
    EXPECT_EQ(check.Message, "仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。");
    EXPECT_EQ(counter, 810);
    counter = 910;
    EXPECT_TRUE(tax.CheckCounterTaxCode("KB", counter).Accepted);
    counter = 511;
    EXPECT_TRUE(tax.CheckCounterTaxCode("X", counter).Accepted);
    EXPECT_EQ(counter, 511);

    // The sundry check works the same way and replaces 110 on SK with 810.
    int code = 110;
    check = tax.CheckSundryTaxCode("SK", code);
    EXPECT_FALSE(check.Accepted);
    EXPECT_EQ(check.Message, "諸口の消費税コードは、[810,910]を使用してください。");
    EXPECT_EQ(code, 810);
}

TEST(ConsumptionTax, RatesFollowTheDateTheKindAndTheDataVersion) {
    const struct {
        AccVersionNumber version;
        int kind;
        Date date;
        std::int64_t rate;
    } cases[] = {
        {{6, 0, 0}, 0, Date::FromYmd(2015, 6, 1), 5},
        {{6, 1, 0}, 0, Date::FromYmd(2015, 6, 1), 8},
        {{7, 0, 0}, 0, Date::FromYmd(2015, 6, 1), 8},
        {{6, 1, 0}, 2, Date::FromYmd(2015, 6, 1), 5},
        {{6, 1, 0}, 1, Date::FromYmd(2015, 6, 1), 3},
        {{6, 1, 0}, 0, Date::FromYmd(2014, 3, 31), 5},
        {{6, 1, 0}, 0, Date::FromYmd(1997, 3, 31), 3},
        {{5, 9, 0}, 1, Date::FromYmd(2000, 1, 1), 3},
    };
    // On 2015-06-01, kind 0 gives 5% for version 6.0.0 and 8% from 6.1.0 on, while kinds 1 and 2
    // give 3% and 5%. Earlier dates fall back to 5% or 3%.
    for (const auto& c : cases) {
        const ConsumptionTax tax(Settings(0, 0, c.version));
        EXPECT_EQ(tax.DefaultTaxRate(c.kind, c.date), Yen(c.rate))
            << c.version.MAJOR << "." << c.version.MINOR1 << " " << c.date.FormatSlashed();
    }
    // The first label of the rate table follows the data version too.
    EXPECT_EQ(ConsumptionTax(Settings(0, 0, {6, 0, 0})).RateTable().front().Label, "5%");
    EXPECT_EQ(ConsumptionTax(Settings()).RateTable().front().Label, "8%");
}

TEST(ConsumptionTax, RateKindsValidAtADate) {
    const ConsumptionTax tax(Settings());
    const Date before = Date::FromYmd(2014, 3, 31);
    const Date after = Date::FromYmd(2014, 4, 1);
    // Kind 2 is not valid on 2014-03-31 and falls back to 0, but it is valid from 2014-04-01. Kind
    // 5 falls back to 0.
    EXPECT_EQ(tax.ValidRateKind(1, before), 1);
    EXPECT_EQ(tax.ValidRateKind(2, before), 0);
    EXPECT_EQ(tax.ValidRateKind(2, after), 2);
    EXPECT_EQ(tax.ValidRateKind(1, after), 1);
    EXPECT_EQ(tax.ValidRateKind(5, after), 0);
}

TEST(ConsumptionTax, ReverseChargeNeedsTheEightPercentRateAndOctober2015) {
    const ConsumptionTax tax(Settings());
    const std::string head = "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では";
    EXPECT_TRUE(IsReverseChargeCode(552));
    EXPECT_FALSE(IsReverseChargeCode(554));
    // A code outside the reverse-charge set passes at any date.
    EXPECT_TRUE(tax.CheckReverseCharge(511, 0, Date::FromYmd(2010, 1, 1)).Accepted);
    EXPECT_TRUE(tax.CheckReverseCharge(581, 0, Date::FromYmd(2015, 10, 1)).Accepted);

    TaxCheck check = tax.CheckReverseCharge(551, 0, Date::FromYmd(2015, 9, 30));
    EXPECT_FALSE(check.Accepted);
    EXPECT_EQ(check.Message, head + "[2015/10/01]より前の取引を登録できません。");
    // Kind 2 is rejected as the 5% rate. When the date is also too early, the expected message is
    // the rate's alone.
    check = tax.CheckReverseCharge(583, 2, Date::FromYmd(2016, 1, 1));
    EXPECT_EQ(check.Message, head + "税率[5%]は使用できません。");
    check = tax.CheckReverseCharge(553, 0, Date::FromYmd(2013, 1, 1)); // both apply
    EXPECT_EQ(check.Message, head + "税率[5%]は使用できません。");
}

TEST(ConsumptionTax, RoundTaxAmountByMode) {
    const struct {
        int mode;
        std::int64_t raw;
        std::int64_t expectedYen;
    } cases[] = {
        {0, 125000, 12},   {2, 125000, 13},   {1, 125000, 13}, {1, -125000, -13},
        {0, -125000, -12}, {2, 120000, 12},   {1, 124999, 12}, {7, 125000, 13},
        {2, 120001, 13},   {2, -120001, -13}, {0, 9999, 0},    {1, 0, 0},
    };
    // Raw amounts count 10000 per yen, so 125000 is 12.5 yen. Mode 0 truncates toward zero (12.5
    // gives 12, -12.5 gives -12) and mode 2 rounds any fraction away from zero (12.0001 gives 13).
    // Mode 1 rounds halves away from zero (12.4999 gives 12). Unknown mode 7 also gives 13 for
    // 12.5.
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTaxAmount(c.mode, Amount::FromRaw(c.raw)), Yen(c.expectedYen))
            << c.mode << " " << c.raw;
    }
}

TaxSide SideOf(const std::string& account, int code) {
    TaxSide side;
    side.AccountCode = account;
    side.TaxCode = code;
    return side;
}

// A sale dated 2016-05-01, bank code 810 against sales code 110, with automatic tax. The test
// below shows entryMode 0 as tax-included and 1 as tax-excluded.
JournalTaxLine Sale(std::int64_t yen, int entryMode) {
    JournalTaxLine line;
    line.TransactionDate = Date::FromYmd(2016, 5, 1);
    line.EnteredAmount = Yen(yen);
    line.AutoTax = true;
    line.EntryMode = entryMode;
    line.Debit = SideOf("BANK", 810);
    line.Credit = SideOf("SALES", 110);
    return line;
}

TEST(ConsumptionTax, LineTaxIsComputedFromTheRateAndBalancesBothSides) {
    const ConsumptionTax tax(Settings());
    // Tax-included 1080 at 8% splits into 1000 net and 80 tax on the taxed credit side; the debit
    // side keeps the gross and has no rate.
    JournalTaxLine included = Sale(1080, 0);
    ASSERT_TRUE(tax.ComputeLineTax(included));
    EXPECT_EQ(included.Credit.Tax, Yen(80));
    EXPECT_EQ(included.Credit.Net, Yen(1000));
    EXPECT_EQ(included.Credit.Rate, Yen(8));
    EXPECT_EQ(included.Debit.Net, Yen(1080));
    EXPECT_TRUE(included.Debit.Rate.IsZero());
    EXPECT_EQ(included.Tax, Yen(80));

    // Tax-excluded 1000 gets 80 added, so the debit side carries 1080.
    JournalTaxLine excluded = Sale(1000, 1);
    ASSERT_TRUE(tax.ComputeLineTax(excluded));
    EXPECT_EQ(excluded.Credit.Tax, Yen(80));
    EXPECT_EQ(excluded.Credit.Net, Yen(1000));
    EXPECT_EQ(excluded.Debit.Net, Yen(1080)); // the untaxed side carries the gross
    EXPECT_TRUE(excluded.Debit.Tax.IsZero());

    // With reverse-charge code 551 the entry mode is forced to 2 and no tax results.
    JournalTaxLine reverse = Sale(1000, 1);
    reverse.Credit = SideOf("OUT", 551);
    ASSERT_TRUE(tax.ComputeLineTax(reverse));
    EXPECT_EQ(reverse.EntryMode, 2);
    EXPECT_TRUE(reverse.Tax.IsZero());

    // A manual tax of 79.9999 yen is cut to 79, and the net becomes 1080 - 79 = 1001.
    JournalTaxLine manual = Sale(1080, 0);
    manual.AutoTax = false;
    manual.Tax = Amount::FromRaw(799999); // entered amounts are taken in whole yen
    ASSERT_TRUE(tax.ComputeLineTax(manual));
    EXPECT_EQ(manual.Credit.Tax, Yen(79));
    EXPECT_EQ(manual.Credit.Net, Yen(1001));
}

TEST(ConsumptionTax, AnUnknownEntryModeFailsWithTheMessage) {
    // The recording UI captures the one message ComputeLineTax shows when it cannot handle entry
    // mode 5.
    test::InstalledRecordingUi ui;
    JournalTaxLine line = Sale(1000, 5);
    EXPECT_FALSE(ConsumptionTax(Settings()).ComputeLineTax(line));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "仕訳の消費税額が計算できません。");
}

} // namespace
} // namespace zr
