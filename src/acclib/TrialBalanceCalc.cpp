/*
 * Computes the figures of a period range for an ordinary data set's trial-balance lines and rolls
 * them up into the layout's total slots. CalcTrialBalance resolves and checks the range, then
 * hands the lines to TrialBalanceCalculator::Run. Run goes through a fixed sequence: range
 * figures, income openings, balances, the carried retained-earnings line, account totals, bills,
 * fixed totals, profit-line names, ratios, and the start-month correction. Later steps read what
 * earlier steps wrote; for example, ComputeTotals uses retainedSlot_, which
 * ClearRetainedEarningsCarried sets. GetTotalName chooses a total's print name from ACCTOTALNAME
 * by the sign of the amount.
 */
#include "acclib/RangeCalc.h"
#include "acclib/TrialBalance.h"
#include "data/install/DataKind.h"

#include <string_view>

namespace zr {

namespace {

constexpr const char* kTotalNameSql =
    "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)";
constexpr const char* kNameLookupFailure = "pcBalanceSheet_Calcu";
constexpr const char* kAmountSuffix = "金額";
// GROUPM2 code of the line that ComputeTotals recomputes as the balancing retained-earnings
// figure.
constexpr const char* kRetainedEarningsCarried = "3340";

struct TotalRange {
    std::string_view lower;
    std::string_view upper;
    TotalGroup group;
};

// Tried in order; both bounds are excluded. The gross-profit range starts below the end of the
// range before it, so it receives 5830 up to 5900.
constexpr TotalRange kTotalRanges[] = {
    {"1000", "1120", TotalGroup::CashAndDeposits},
    {"1120", "1180", TotalGroup::QuickAssets},
    {"1180", "1280", TotalGroup::Inventories},
    {"1280", "1380", TotalGroup::OtherCurrentAssets},
    {"1380", "1390", TotalGroup::CurrentAssets},
    {"1390", "1580", TotalGroup::TangibleAssets},
    {"1580", "1680", TotalGroup::IntangibleAssets},
    {"1680", "1780", TotalGroup::Investments},
    {"1780", "1790", TotalGroup::NoncurrentAssets},
    {"1790", "1880", TotalGroup::DeferredAssets},
    {"1880", "1900", TotalGroup::TotalAssets},
    {"1900", "2180", TotalGroup::CurrentLiabilities},
    {"2180", "2280", TotalGroup::NoncurrentLiabilities},
    {"2280", "2380", TotalGroup::Reserves},
    {"2380", "2800", TotalGroup::TotalLiabilities},
    {"2800", "3180", TotalGroup::CapitalStock},
    {"3180", "3210", TotalGroup::Group3181},
    {"3210", "3270", TotalGroup::CapitalReserve},
    {"3270", "3280", TotalGroup::CapitalSurplus},
    {"3280", "3310", TotalGroup::LegalReserve},
    {"3310", "3330", TotalGroup::OtherRetainedEarnings},
    {"3380", "3480", TotalGroup::ShareholdersEquity},
    {"3480", "3580", TotalGroup::ValuationDifferences},
    {"3580", "3680", TotalGroup::SubscriptionRights},
    {"3680", "3800", TotalGroup::TotalNetAssets},
    {"3800", "3900", TotalGroup::TotalLiabilitiesAndNetAssets},
    {"3900", "4800", TotalGroup::NetSales},
    {"4800", "5250", TotalGroup::ManufacturingInCostOfSales},
    {"5250", "5400", TotalGroup::CostOfSales},
    {"5400", "5580", TotalGroup::Materials},
    {"5580", "5680", TotalGroup::Labour},
    {"5680", "5688", TotalGroup::Count}, // the fixed slot 46
    {"5688", "5780", TotalGroup::ManufacturingOverhead},
    {"5780", "5830", TotalGroup::Group5781},
    {"5800", "5900", TotalGroup::GrossProfit},
    {"5900", "6180", TotalGroup::SellingAndAdministrative},
    {"6180", "6200", TotalGroup::OperatingIncome},
    {"6200", "7180", TotalGroup::NonOperatingIncome},
    {"7180", "7280", TotalGroup::NonOperatingExpenses},
    {"7280", "7300", TotalGroup::OrdinaryIncome},
    {"7300", "8180", TotalGroup::ExtraordinaryIncome},
    {"8180", "8280", TotalGroup::ExtraordinaryLosses},
    {"8280", "8290", TotalGroup::IncomeBeforeTaxes},
    {"8290", "8400", TotalGroup::NetIncome},
};

// Balance-sheet ranges of the start-month correction.
struct OpeningRange {
    std::string_view lower;
    std::string_view upper;
    int slot;
};
// The slot values are the total lines whose opening balance BringForwardFromYearOpening rebuilds.
constexpr OpeningRange kOpeningRanges[] = {
    {"1000", "1900", 11}, {"1900", "2800", 15}, {"2800", "3180", 16}, {"3180", "3210", 17},
    {"3210", "3270", 18}, {"3270", "3280", 19}, {"3280", "3310", 20}, {"3310", "3330", 21},
    {"3380", "3480", 23}, {"3480", "3580", 24}, {"3580", "3680", 25}, {"3680", "3800", 26},
};

// A string comparison that excludes both bounds. For four-digit codes it orders like a number, so
// the boundary code 1120 falls in neither 1000-1120 nor 1120-1180.
bool Between(const std::string& code, std::string_view lower, std::string_view upper) {
    return lower < code && code < upper;
}

class TrialBalanceCalculator {
public:
    // Only references are kept, so the context and lines must outlive the calculator.
    TrialBalanceCalculator(const StatementContext& context, std::vector<TBALANCE>& lines)
        : context_(context), layout_(context.Layout), facts_(context.Facts), lines_(lines) {}

    void Run(bool noOpening, int rangeKind, PeriodRange range) {
        const int firstLine = layout_.FirstLine();
        ComputeRangeFigures(lines_, firstLine, noOpening, rangeKind, range);
        ClearIncomeOpenings(rangeKind, range.First);
        ComputeBalances(lines_, firstLine);
        ClearRetainedEarningsCarried();
        AddAccountsIntoTotals();
        if (facts_.KessanTegataSousai == 1) {
            for (int slot :
                 {StatementLayout::kDiscountedBillsSlot, StatementLayout::kEndorsedBillsSlot}) {
                // Bill slots take the cumulative figure of the range's last period. This happens
                // after account lines are added and before ComputeTotals, so the totals use the
                // replaced value.
                L(slot).ZANDAKA = L(slot).RUIKEI[range.Last];
            }
        }
        ComputeTotals();
        NameProfitLines();
        ComputeRatios();
        // The start-month correction runs only for data sets whose start month is past 1, and only
        // for range kinds 7 and -1.
        if (facts_.KAISINO > 1 && (rangeKind == 7 || rangeKind == -1)) {
            BringForwardFromYearOpening();
        }
    }

private:
    // at() throws std::out_of_range for a slot beyond the lines, so a short vector raises an error
    // and never writes past its end.
    TBALANCE& L(int slot) { return lines_.at(static_cast<std::size_t>(slot)); }
    int S(TotalGroup group) const { return layout_.Slot(group); }
    TBALANCE* P(int slot) { return &L(slot); }

    void ClearIncomeOpenings(int rangeKind, int first) {
        bool clear = IsPartialRange(rangeKind) && rangeKind != 7;
        if (rangeKind == 7) {
            // The start month is compared with the period number as it stands.
            const int start = facts_.KAISINO;
            // With KAISINO 4, a range starting at period 6 clears the openings (4 < 6) and one
            // starting at 4 keeps them; with KAISINO 1, any first period above 1 clears them.
            clear = (start == 1 && first > 1) || (start != 1 && start < first);
        }
        if (!clear) {
            return;
        }
        for (std::size_t slot = static_cast<std::size_t>(layout_.FirstLine()); slot < lines_.size();
             ++slot) {
            // Only income-statement account lines from FirstLine on lose their opening;
            // balance-sheet lines keep theirs.
            if (lines_[slot].BSPL == "P") {
                lines_[slot].ZENZAN = Amount();
            }
        }
    }

    void ClearRetainedEarningsCarried() {
        for (std::size_t slot = 0; slot < lines_.size(); ++slot) {
            TBALANCE& line = lines_[slot];
            // Every line with the carried code is zeroed, and retainedSlot_ ends at the last such
            // slot; it stays 0 when no such line exists.
            if (line.GROUPM2 == kRetainedEarningsCarried) {
                line.ZENZAN = line.ZANDAKA = line.HIKAKU = Amount();
                retainedSlot_ = static_cast<int>(slot);
            }
        }
    }

    void AddAccountsIntoTotals() {
        for (std::size_t slot = static_cast<std::size_t>(layout_.FirstLine()); slot < lines_.size();
             ++slot) {
            const TBALANCE& line = lines_[slot];
            for (const TotalRange& range : kTotalRanges) {
                // The break stops at the first matching range, so 5800-5830 go to Group5781 and
                // only 5830-5900 reach gross profit.
                if (Between(line.GROUPM2, range.lower, range.upper)) {
                    const int total = range.group == TotalGroup::Count ? StatementLayout::kSlot5688
                                                                       : S(range.group);
                    AddIntoTotal(L(total), line);
                    break;
                }
            }
        }
    }

    void ComputeTotals() {
        // Each statement reads slots written by earlier ones, for example 11 reads 5 and 9, so
        // this order must be kept; slot 2 adds slot 1 into itself.
        TotalFigures::Sum({P(2), P(1)}).StoreIn(L(2));
        TotalFigures::Sum({P(2), P(3), P(4)}).StoreIn(L(5));
        TotalFigures::Sum({P(6), P(7), P(8)}).StoreIn(L(9));
        TotalFigures::Sum({P(5), P(9), P(10)}).StoreIn(L(11));
        TotalFigures::Sum({P(12), P(13), P(14)}).StoreIn(L(15));
        TotalFigures::Sum({P(17), P(18)}).StoreIn(L(19));
        if (facts_.DATATYPE == kCorporation) {
            TBALANCE& retained = L(retainedSlot_);
            const TotalFigures balancing = TotalFigures::Sum(
                {P(11)}, {P(15), P(16), P(19), P(20), P(21), P(23), P(24), P(25)});
            retained.ZENZAN = balancing.ZENZAN;
            retained.ZANDAKA = balancing.ZANDAKA;
            retained.HIKAKU = balancing.HIKAKU;
            // With ZENZAN 100, ZANDAKA 150 and KARIKEI 20, KASIKEI becomes 150 - 100 + 20 = 70.
            retained.KASIKEI = retained.ZANDAKA - retained.ZENZAN + retained.KARIKEI;
            // The retained line is folded into 21 before 22, 23 and 26 are built from it.
            TotalFigures::Sum({P(21), &retained}).StoreIn(L(21));
            TotalFigures::Sum({P(20), P(21)}).StoreIn(L(22));
            TotalFigures::Sum({P(23), P(16), P(19), P(22)}).StoreIn(L(23));
            TotalFigures::Sum({P(23), P(24), P(25)}).StoreIn(L(26));
        } else {
            TotalFigures::Sum({P(20), P(21)}).StoreIn(L(22));
            TotalFigures::Sum({P(11)}, {P(15), P(16), P(19), P(22)}).StoreAsProfit(L(23));
            TotalFigures::Sum({P(16), P(19), P(22), P(23)}).StoreIn(L(26));
        }
        TotalFigures::Sum({P(15), P(26)}).StoreIn(L(27));
        TotalFigures::Sum({P(31), P(32), P(46), P(33), P(34)}).StoreIn(L(35));
        // Slot 30 is summed with the old slot 29 before 29 is overwritten with slot 35's figures.
        TotalFigures::Sum({P(30), P(29), P(35)}).StoreIn(L(30));
        TotalFigures::Of(L(35)).StoreIn(L(29));
        TotalFigures::Sum({P(28)}, {P(30)}).StoreAsProfit(L(36));
        TotalFigures::Sum({P(36)}, {P(37)}).StoreAsProfit(L(38));
        TotalFigures::Sum({P(38), P(39)}, {P(40)}).StoreAsProfit(L(41));
        TotalFigures::Sum({P(41), P(42)}, {P(43)}).StoreAsProfit(L(44));
        TotalFigures::Sum({P(44)}, {P(45)}).StoreAsProfit(L(45));
    }

    void NameProfitLines() {
        StatementSource& source = context_.Source;
        // The data transaction is committed or rolled back only when this call started it, so a
        // caller already inside it keeps control of it.
        const bool started = source.StartDataTransaction();
        try {
            for (int slot : {36, 38, 41, 44, 45}) {
                TBALANCE& line = L(slot);
                // The line's current name is the fallback when ACCTOTALNAME has no row, and the
                // sign of its balance chooses between the plus and minus names.
                line.KNAME = GetTotalName(context_, line.GROUPM2, line.KNAME, line.ZANDAKA);
            }
            if (started) {
                source.CommitDataTransaction();
            }
        } catch (const std::exception& error) {
            // The error is logged without a message and raised again, so the caller's handler
            // informs the operator.
            source.ReportDbError(error, kNameLookupFailure);
            if (started) {
                source.RollbackDataTransaction();
            }
            throw;
        }
    }

    void ComputeRatios() {
        // Assets are compared with codes 1000-1900, liabilities and net assets with 2000-3900, and
        // sales with codes above 4000 up to and including 8400; codes 1900-2000 keep their ratio.
        const Amount assets = L(11).ZANDAKA;
        const Amount liabilitiesAndNetAssets = L(27).ZANDAKA;
        const Amount sales = L(28).ZANDAKA;
        for (TBALANCE& line : lines_) {
            const std::string& code = line.GROUPM2;
            if (Between(code, "1000", "1900")) {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, assets);
            } else if (Between(code, "2000", "3900")) {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, liabilitiesAndNetAssets);
            } else if ("4000" < code && code <= "8400") {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, sales);
            }
        }
        for (int slot : {11, 27, 28}) {
            // The three base lines are set to 100 after the loop, whatever the loop computed for
            // them.
            L(slot).KOUSEIHI = Amount::FromYen(100);
        }
    }

    void BringForwardFromYearOpening() {
        for (int slot : {11, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27}) {
            // The total lines are reset so that only the opening balances added below make up
            // their ZENZAN.
            L(slot).ZENZAN = Amount();
        }
        for (TBALANCE& line : lines_) {
            if (!Between(line.GROUPM2, "1000", "3800")) {
                continue;
            }
            line.ZENZAN = line.KISHU0;
            int total = 0;
            for (const OpeningRange& range : kOpeningRanges) {
                if (Between(line.GROUPM2, range.lower, range.upper)) {
                    total = range.slot;
                    break;
                }
            }
            // Debit kinds 1 and 3 add the opening into the total and credit kinds 2 and 4 subtract
            // it; any other kind only sets the line's own ZENZAN.
            if (line.TAISHAKU == 1 || line.TAISHAKU == 3) {
                L(total).ZENZAN += line.ZENZAN;
            } else if (line.TAISHAKU == 2 || line.TAISHAKU == 4) {
                L(total).ZENZAN -= line.ZENZAN;
            }
        }
        if (facts_.DATATYPE == kSoleProprietor) {
            TBALANCE& drawings = L(FindSoleProprietorLine("1100", 24));
            TBALANCE& contributions = L(FindSoleProprietorLine("2100", 22));
            TBALANCE& capital = L(FindSoleProprietorLine("2100", 23));
            // With contributions 50, drawings 30, capital 100, assets 500, and slots 15 and 16 at
            // 200 and 100, capital becomes 50 - 30 + 100 + 200 = 320.
            capital.ZENZAN = contributions.ZENZAN - drawings.ZENZAN + capital.ZENZAN +
                             (L(11).ZENZAN - (L(15).ZENZAN + L(16).ZENZAN));
            drawings.ZENZAN = Amount();
            contributions.ZENZAN = Amount();
        } else if (facts_.DATATYPE == kCorporation) {
            TBALANCE& retained = L(retainedSlot_);
            // The slots are rebuilt in dependency order: 19, then the balancing retained figure,
            // then 21, 22, 23 and 26. Slot 45's KASIKEI takes the change in retained earnings.
            L(19).ZENZAN = L(17).ZENZAN + L(18).ZENZAN;
            retained.ZENZAN =
                L(11).ZENZAN - (L(15).ZENZAN + L(16).ZENZAN + L(19).ZENZAN + L(20).ZENZAN +
                                L(21).ZENZAN + L(23).ZENZAN + L(24).ZENZAN + L(25).ZENZAN);
            L(21).ZENZAN += retained.ZENZAN;
            L(22).ZENZAN = L(20).ZENZAN + L(21).ZENZAN;
            L(23).ZENZAN = L(23).ZENZAN + L(16).ZENZAN + L(19).ZENZAN + L(22).ZENZAN;
            L(26).ZENZAN = L(23).ZENZAN + L(24).ZENZAN + L(25).ZENZAN;
            L(45).KASIKEI = retained.ZANDAKA - retained.ZENZAN;
        }
    }

    // Returns the first line with the given GROUPM1 and SUBREC, or 0 when none matches.
    int FindSoleProprietorLine(const char* groupm1, int subrec) const {
        for (std::size_t slot = 0; slot < lines_.size(); ++slot) {
            if (lines_[slot].GROUPM1 == groupm1 && lines_[slot].SUBREC == subrec) {
                return static_cast<int>(slot);
            }
        }
        return 0;
    }

    const StatementContext& context_;
    const StatementLayout& layout_;
    const DataSetFacts& facts_;
    std::vector<TBALANCE>& lines_;
    int retainedSlot_ = 0;
};

} // namespace

void CalcTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines, int noOpening,
                      int rangeKind, int firstPeriod, int lastPeriod) {
    // The range is resolved first, so an out-of-range period throws before any line is resized or
    // changed.
    const PeriodRange range = ResolvePeriodRange(rangeKind, firstPeriod, lastPeriod);
    // Pads the lines up to FirstLine so that the fixed total slots below it exist; a longer vector
    // is left as it is.
    if (lines.size() < static_cast<std::size_t>(context.Layout.FirstLine())) {
        lines.resize(static_cast<std::size_t>(context.Layout.FirstLine()));
    }
    TrialBalanceCalculator(context, lines).Run(noOpening == 1, rangeKind, range);
}

std::string GetTotalName(const StatementContext& context, const std::string& code,
                         const std::string& defaultName, Amount amount) {
    const std::optional<TotalNameText> text =
        context.Source.ReadTotalNameText(SqlCall{kTotalNameSql, {{"KGROUP", code}}});
    if (!text) {
        return defaultName;
    }
    if (text->MODIFY != 1) {
        return text->PLUSNAME;
    }
    // A zero amount takes PLUSNAME; with MODIFY 1 and KingakuPlus 1, an amount of -5 gives
    // MINUSNAME followed by "金額". Unsigned groups return PLUSNAME without the suffix.
    const std::string& name = amount >= Amount() ? text->PLUSNAME : text->MINUSNAME;
    return context.Facts.KingakuPlus == 1 ? name + kAmountSuffix : name;
}

} // namespace zr
