/*
 * Turns the per-period amounts of statement lines into the figures of one period range, then into
 * closing balances, sub-account shares and totals. ResolvePeriodRange fixes the range first.
 * ComputeRangeFigures clears every line and fills brought-forward, debit, credit and comparison
 * figures from firstLine on. ComputeBalances must follow it, since it reads those figures.
 * AddIntoTotal and TotalFigures then gather account lines into total lines.
 */
#include "acclib/RangeCalc.h"

#include "acclib/StatementLines.h"
#include "acclib/TaxRounding.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace zr {

namespace {

constexpr const char* kPeriodMessage = "期間番号は「1～16」です。 [%d-%d]";

std::string PeriodMessage(int first, int last) {
    char text[128];
    std::snprintf(text, sizeof text, kPeriodMessage, first, last);
    return text;
}

const Amount kRatioHigh = Amount::FromYen(9999);
const Amount kRatioLow = Amount::FromYen(-999);

// The sub-account's share of its line as per mille rounded half away from zero, in percent.
Amount SubAccountShare(Amount part, Amount whole) {
    if (whole.IsZero()) {
        return Amount();
    }
    // Both amounts carry kScale, so multiplying by kScale once more keeps the quotient an Amount
    // raw value; the 128-bit product stops part times 1000 times kScale from overflowing 64 bits.
    const __int128 perMilleRaw =
        static_cast<__int128>(part.Raw()) * 1000 * Amount::kScale / whole.Raw();
    const Amount rounded =
        RoundTaxAmount(1, Amount::FromRaw(static_cast<std::int64_t>(perMilleRaw)));
    // Dividing the raw value by 10 turns per mille into percent: part 1 of whole 3 gives 333.33
    // per mille, rounded to 333, then 33.3.
    const Amount percent = Amount::FromRaw(rounded.Raw() / 10);
    return std::clamp(percent, kRatioLow, kRatioHigh);
}

} // namespace

PeriodRange ResolvePeriodRange(int rangeKind, int firstPeriod, int lastPeriod) {
    // Here kind 0 only shows the message; the check below is what refuses the range.
    if (rangeKind == 0 && firstPeriod < 1) {
        Ui().ShowMessage(PeriodMessage(firstPeriod, lastPeriod), "", MessageIcon::Error,
                         MessageButtons::Ok);
    }
    static constexpr PeriodRange kFixed[] = {{1, 4}, {5, 8}, {9, 12}, {13, 16}, {1, 8}, {9, 16}};
    PeriodRange range{firstPeriod, lastPeriod};
    // Kinds 1 to 6 ignore the given periods, so kind 2 gives 5-8 and kind 5 gives 1-8, and every
    // fixed range passes the check below.
    if (rangeKind >= 1 && rangeKind <= 6) {
        range = kFixed[rangeKind - 1];
    }
    if (range.First < 1 || range.First > 16 || range.Last < 1 || range.Last > 16) {
        throw std::out_of_range(PeriodMessage(range.First, range.Last));
    }
    return range;
}

void ComputeRangeFigures(std::vector<TBALANCE>& lines, int firstLine, bool noOpening, int rangeKind,
                         PeriodRange range) {
    // Total lines below firstLine are cleared too; fill adds onto these zeros, and with noOpening
    // ZENZAN stays zero.
    for (TBALANCE& line : lines) {
        line.ZENZAN = line.KARIKEI = line.KASIKEI = line.ZANDAKA = Amount();
        line.KOUSEIHI = line.HIKAKU = Amount();
        for (THOJOUTIWAKE& sub : line.SubAccounts) {
            sub.ZENZAN = sub.KARIKEI = sub.KASIKEI = sub.ZANDAKA = sub.KOUSEIHI = Amount();
        }
    }
    const int a = range.First;
    const int b = range.Last;
    auto fill = [&](PeriodFigures& figures, std::int32_t taishaku) {
        if (!noOpening) {
            figures.ZENZAN = figures.KAISIZAN;
            // For range 5-8 the brought-forward balance is the opening plus the net movements of
            // periods 1 to 4.
            for (int k = 1; k < a; ++k) {
                figures.ZENZAN += NetMovement(taishaku, figures.KARI[k], figures.KASI[k]);
            }
        }
        for (int k = a; k <= b; ++k) {
            figures.KARIKEI += figures.KARI[k];
            figures.KASIKEI += figures.KASI[k];
        }
    };
    for (std::size_t slot = static_cast<std::size_t>(firstLine); slot < lines.size(); ++slot) {
        TBALANCE& line = lines[slot];
        fill(line, line.TAISHAKU);
        for (THOJOUTIWAKE& sub : line.SubAccounts) {
            fill(sub, line.TAISHAKU);
        }
        if (IsPartialRange(rangeKind) && line.BSPL == "P") {
            // Previous-year period k sits at index k - 16, so range 5-8 sums ZOUGEN[-11] to
            // ZOUGEN[-8]; other lines take RUIKEI at the last period, index 0 for period 16.
            for (int k = a - 16; k <= b - 16; ++k) {
                line.HIKAKU += line.ZOUGEN[k];
            }
        } else {
            line.HIKAKU = line.RUIKEI[b - 16];
        }
    }
}

void ComputeBalances(std::vector<TBALANCE>& lines, int firstLine) {
    // With ZENZAN 100, debit 30 and credit 20, a debit-nature line closes at 110 and any other
    // line at 90.
    auto balance = [](PeriodFigures& figures, std::int32_t taishaku) {
        figures.ZANDAKA = IsDebitNature(taishaku)
                              ? figures.ZENZAN + figures.KARIKEI - figures.KASIKEI
                              : figures.ZENZAN + figures.KASIKEI - figures.KARIKEI;
    };
    // The line's balance is set before its sub-accounts, so their share divides by the fresh
    // closing balance.
    for (std::size_t slot = static_cast<std::size_t>(firstLine); slot < lines.size(); ++slot) {
        TBALANCE& line = lines[slot];
        balance(line, line.TAISHAKU);
        for (THOJOUTIWAKE& sub : line.SubAccounts) {
            balance(sub, line.TAISHAKU);
            sub.KOUSEIHI = SubAccountShare(sub.ZANDAKA, line.ZANDAKA);
        }
    }
}

void AddIntoTotal(TBALANCE& total, const TBALANCE& line, bool contraOnlyComparison) {
    // KENSU counts the added lines, and TAISHAKU ends as the last line's attribute; attributes
    // outside 1 to 4 leave both balances unchanged.
    total.KENSU += 1;
    total.KARIKEI += line.KARIKEI;
    total.KASIKEI += line.KASIKEI;
    total.TAISHAKU = line.TAISHAKU;
    const bool adds = line.TAISHAKU == 1 || line.TAISHAKU == 3;
    const bool subtracts = line.TAISHAKU == 2 || line.TAISHAKU == 4;
    if (adds) {
        total.ZENZAN += line.ZENZAN;
        total.ZANDAKA += line.ZANDAKA;
    } else if (subtracts) {
        total.ZENZAN -= line.ZENZAN;
        total.ZANDAKA -= line.ZANDAKA;
    }
    if (subtracts) {
        total.HIKAKU -= line.HIKAKU;
    } else if (adds || contraOnlyComparison) {
        total.HIKAKU += line.HIKAKU;
    }
}

TotalFigures TotalFigures::Sum(std::initializer_list<const TBALANCE*> plus,
                               std::initializer_list<const TBALANCE*> minus) {
    TotalFigures sum;
    // Every pointer is dereferenced, so none may be null.
    for (const TBALANCE* line : plus) {
        sum.ZENZAN += line->ZENZAN;
        sum.KARIKEI += line->KARIKEI;
        sum.KASIKEI += line->KASIKEI;
        sum.ZANDAKA += line->ZANDAKA;
        sum.HIKAKU += line->HIKAKU;
    }
    for (const TBALANCE* line : minus) {
        sum.ZENZAN -= line->ZENZAN;
        sum.KARIKEI -= line->KARIKEI;
        sum.KASIKEI -= line->KASIKEI;
        sum.ZANDAKA -= line->ZANDAKA;
        sum.HIKAKU -= line->HIKAKU;
    }
    return sum;
}

void TotalFigures::StoreIn(TBALANCE& line) const {
    line.ZENZAN = ZENZAN;
    line.KARIKEI = KARIKEI;
    line.KASIKEI = KASIKEI;
    line.ZANDAKA = ZANDAKA;
    line.HIKAKU = HIKAKU;
}

void TotalFigures::StoreAsProfit(TBALANCE& line) const {
    line.ZENZAN = ZENZAN;
    line.ZANDAKA = ZANDAKA;
    line.HIKAKU = HIKAKU;
    line.KARIKEI = Amount();
    // With ZENZAN 200 and ZANDAKA 350, the credit becomes 150.
    line.KASIKEI = ZANDAKA - ZENZAN;
}

Amount LimitedRatio(Amount part, Amount base) {
    if (base.IsZero()) {
        return Amount();
    }
    // Dividing raw values cancels the shared scale and leaves the plain ratio.
    const Amount ratio =
        RoundRatio(static_cast<double>(part.Raw()) / static_cast<double>(base.Raw()));
    return std::clamp(ratio, kRatioLow, kRatioHigh);
}

} // namespace zr
