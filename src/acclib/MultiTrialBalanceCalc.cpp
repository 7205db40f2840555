/*
 * Computes the multi-business trial balance from loaded lines. The steps are the range figures,
 * brought-forward retained earnings for some range kinds, balances, account sums into the layout's
 * total slots, a fixed chain of total formulas, sign-dependent total names read from the database,
 * and each line's ratio to its section total. CalcMultiTrialBalance normalises the calculation
 * type and the period range, makes sure the total slots exist, and runs one
 * MultiTrialBalanceCalculator. Its steps follow the order in Run, because each step reads what the
 * earlier ones wrote.
 */
#include "acclib/MultiTrialBalance.h"
#include "acclib/RangeCalc.h"
#include "platform/UiPort.h"

#include <charconv>
#include <set>

namespace zr {

namespace {

constexpr const char* kDivisionMissing = "事業区分の設定が必要です。";
constexpr const char* kNameLookupTitle = "合計名称読込";
constexpr const char* kTotalNameSql =
    "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (BIN_AND( MB_JIGYOU,:JIGYOU)=:JIGYOU "
    ") AND (KGROUP=:KGROUP)";

// Total groups whose names follow the sign of their figure.
const std::set<std::string> kSignedTotals = {"3480", "6950", "7300", "8300",
                                             "9280", "9380", "9600"};

bool IsWholeCorporation(int type) {
    return type == 0 || type == 255;
}

// The numeric value of a statement code; 0 when it is not a number.
int CodeValue(const std::string& code) {
    int value = 0;
    // from_chars reads the leading digits and leaves value at 0 when there are none: "3110" gives
    // 3110, "A100" gives 0 and "12AB" gives 12.
    std::from_chars(code.data(), code.data() + code.size(), value);
    return value;
}

class MultiTrialBalanceCalculator {
public:
    MultiTrialBalanceCalculator(const StatementContext& context, std::vector<TBALANCE>& lines,
                                int type)
        : context_(context), lines_(lines), type_(type), byThirdCode_(type == 2 || type == 4) {}

    void Run(bool noOpening, int rangeKind, PeriodRange range) {
        const int firstLine = context_.Layout.FirstLine();
        ComputeRangeFigures(lines_, firstLine, noOpening, rangeKind, range);
        // For range kinds 2, 3, 4 and 6 the brought-forward figures are adjusted before
        // ComputeBalances reads ZENZAN.
        if (rangeKind == 2 || rangeKind == 3 || rangeKind == 4 || rangeKind == 6) {
            BringForwardRetainedEarnings();
        }
        ComputeBalances(lines_, firstLine);
        AddAccountsIntoTotals();
        ComputeTotals();
        // Names are chosen after the totals because they depend on the sign of ZANDAKA. The ratios
        // need the finished totals of slots 11, 24 and 32.
        NameSignedTotals();
        ComputeRatios();
    }

private:
    TBALANCE& L(int slot) { return lines_.at(static_cast<std::size_t>(slot)); }
    TBALANCE* P(int slot) { return &L(slot); }
    const std::string& MatchCode(const TBALANCE& line) const {
        return byThirdCode_ ? line.GROUPM3 : line.GROUPM1;
    }

    // Over a part of the year the income statement starts at 0 and the retained earnings take
    // up the difference between assets and liabilities brought forward.
    void BringForwardRetainedEarnings() {
        Amount assets;
        Amount credits;
        int retained = 0;
        const std::string& retainedCode = context_.Facts.RetainedEarningsCode;
        for (std::size_t slot = static_cast<std::size_t>(context_.Layout.FirstLine());
             slot < lines_.size(); ++slot) {
            TBALANCE& line = lines_[slot];
            const bool creditNature = line.TAISHAKU == 2 || line.TAISHAKU == 3;
            // Codes compare as text. Codes below "2000" count as assets, and codes from "2000" up
            // to but not including "4000" count as credits. Credit-nature assets and debit-nature
            // credits count negatively.
            if (line.GROUPM1 < "2000") {
                assets += creditNature ? -line.ZENZAN : line.ZENZAN;
            } else if (line.GROUPM1 < "4000") {
                credits += IsDebitNature(line.TAISHAKU) ? -line.ZENZAN : line.ZENZAN;
            }
            if (line.BSPL == "P") {
                line.ZENZAN = Amount();
            }
            // When the data set has no retained-earnings code, or no line carries it, retained
            // stays 0 and slot 0 receives the difference.
            if (!retainedCode.empty() && line.KCODE == retainedCode) {
                retained = static_cast<int>(slot);
            }
        }
        // This overwrites rather than adds: assets of 1000 and credits of 700 leave the retained
        // line at 300, whatever it held before.
        L(retained).ZENZAN = assets - credits;
    }

    // The layout decides: every account whose code lies between the previous total's code and
    // a total's code belongs to that total.
    void AddAccountsIntoTotals() {
        const auto firstLine = static_cast<std::size_t>(context_.Layout.FirstLine());
        std::string lower = "1000";
        for (int slot = 1; slot <= 53; ++slot) {
            TBALANCE& total = L(slot);
            if (total.GROUPM1.empty()) {
                continue;
            }
            for (std::size_t account = firstLine; account < lines_.size(); ++account) {
                const std::string& code = MatchCode(lines_[account]);
                // Bounds are exclusive and compare as text. With totals 1180 and 1280, accounts
                // 1001-1179 go to the first and 1181-1279 to the second, while an account coded
                // exactly like a total joins neither. Totals without a code are skipped and do not
                // move the lower bound.
                if (lower < code && code < total.GROUPM1) {
                    AddIntoTotal(total, lines_[account], true);
                }
            }
            lower = total.GROUPM1;
        }
    }

    void ComputeTotals() {
        // The previous year's figures add up as this year's do.
        auto store = [&](int slot, const TotalFigures& figures) { figures.StoreIn(L(slot)); };
        auto profit = [&](int slot, const TotalFigures& figures) {
            figures.StoreAsProfit(L(slot));
        };
        // Each formula reads totals finished by earlier lines: slot 5 uses the new slot 2, and
        // slot 24 uses slots 14 and 23. Slots 2, 26, 28, 30, 49 and 50 include their own figures,
        // which already hold the accounts added by AddAccountsIntoTotals.
        store(2, TotalFigures::Sum({P(2), P(1)}));
        store(5, TotalFigures::Sum({P(2), P(3), P(4)}));
        store(9, TotalFigures::Sum({P(6), P(7), P(8)}));
        store(11, TotalFigures::Sum({P(5), P(9), P(10)}));
        store(14, TotalFigures::Sum({P(12), P(13)}));
        profit(19, TotalFigures::Sum({P(11)}, {P(14), P(15), P(16), P(17), P(18), P(22)}));
        store(21, TotalFigures::Sum({P(18), P(19)}));
        store(23, TotalFigures::Sum({P(15), P(16), P(17), P(21), P(22)}));
        store(24, TotalFigures::Sum({P(14), P(23)}));
        store(26, TotalFigures::Sum({P(26), P(25)}));
        store(28, TotalFigures::Sum({P(28), P(27)}));
        store(30, TotalFigures::Sum({P(30), P(29)}));
        store(32, TotalFigures::Sum({P(26), P(28), P(30), P(31)}));
        store(41, TotalFigures::Sum({P(33), P(34), P(35), P(36), P(37), P(38), P(39), P(40)}));
        profit(42, TotalFigures::Sum({P(32)}, {P(41)}));
        profit(45, TotalFigures::Sum({P(42), P(43)}, {P(44)}));
        profit(48, TotalFigures::Sum({P(45), P(46)}, {P(47)}));
        profit(49, TotalFigures::Sum({P(48)}, {P(49)}));
        profit(50, TotalFigures::Sum({P(49), P(50)}));
        profit(53, TotalFigures::Sum({P(50), P(51)}, {P(52)}));
        // Slot 20 is emptied of whatever AddAccountsIntoTotals put there. Slot 54 gets only a
        // balance: slot 49 less slots 45 and 46.
        store(20, TotalFigures{});
        L(54).ZANDAKA = L(49).ZANDAKA - L(45).ZANDAKA - L(46).ZANDAKA;
    }

    void NameSignedTotals() {
        StatementSource& source = context_.Source;
        for (TBALANCE& line : lines_) {
            if (kSignedTotals.count(line.GROUPM1) == 0) {
                continue;
            }
            // Each look-up gets its own transaction. Commit or rollback happens only when this
            // call's start returned true.
            const bool started = source.StartDataTransaction();
            try {
                const std::optional<TotalNameText> text = source.ReadTotalNameText(
                    SqlCall{kTotalNameSql, {{"JIGYOU", type_}, {"KGROUP", line.GROUPM1}}});
                // With MODIFY 1, a balance of zero or more takes PLUSNAME and a negative one takes
                // MINUSNAME. When there is no row, the name is kept.
                if (text && text->MODIFY == 1) {
                    line.KNAME = line.ZANDAKA >= Amount() ? text->PLUSNAME : text->MINUSNAME;
                    if (IsWholeCorporation(type_)) {
                        ReplaceMedical(line.KNAME);
                    }
                } else if (text) {
                    line.KNAME = text->PLUSNAME;
                }
                if (started) {
                    source.CommitDataTransaction();
                }
            } catch (const std::exception& error) {
                if (started) {
                    source.RollbackDataTransaction();
                }
                // A line named from a failing database would be written under a wrong name.
                source.ShowDataError(error, kNameLookupTitle);
                throw;
            }
        }
    }

    static void ReplaceMedical(std::string& name) {
        static const std::string medical = "医業";
        static const std::string business = "事業";
        for (std::size_t at = name.find(medical); at != std::string::npos;
             at = name.find(medical, at + business.size())) {
            name.replace(at, medical.size(), business);
        }
    }

    void ComputeRatios() {
        const Amount assets = L(11).ZANDAKA;
        const Amount liabilitiesAndNetAssets = L(24).ZANDAKA;
        const Amount revenue = L(32).ZANDAKA;
        for (TBALANCE& line : lines_) {
            const int code = CodeValue(MatchCode(line));
            // Codes 1000-1900 take their share of slot 11, codes 2000-3900 of slot 24 and codes
            // 4000-9500 of slot 32. Lines outside these ranges keep their KOUSEIHI.
            if (code >= 1000 && code <= 1900) {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, assets);
            } else if (code >= 2000 && code <= 3900) {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, liabilitiesAndNetAssets);
            } else if (code >= 4000 && code <= 9500) {
                line.KOUSEIHI = LimitedRatio(line.ZANDAKA, revenue);
            }
        }
    }

    const StatementContext& context_;
    std::vector<TBALANCE>& lines_;
    int type_;
    bool byThirdCode_;
};

} // namespace

void CalcMultiTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                           int noOpening, int rangeKind, int firstPeriod, int lastPeriod,
                           int calcType) {
    static const std::set<int> kKnownTypes = {0, 1, 2, 4, 8, 16, 255};
    int type = calcType;
    // An unknown type is reported and then treated as type 1.
    if (kKnownTypes.count(type) == 0) {
        Ui().ShowMessage(kDivisionMissing, "", MessageIcon::Error, MessageButtons::Ok);
        type = 1;
    }
    PeriodRange range = ResolvePeriodRange(rangeKind, firstPeriod, lastPeriod);
    const int months = context.Facts.KimatuMonths;
    if (rangeKind >= 1 && rangeKind <= 7 && months >= 0 && months <= 11) {
        // A short year: a range reaching past its last month runs to the year-end closing.
        const int yearEndPeriod = months + 1 + months / 3;
        if (yearEndPeriod < range.Last) {
            range.Last = 16;
        }
    }
    // Total slots below FirstLine must exist, because the calculator reaches them through at,
    // which throws past the end.
    if (lines.size() < static_cast<std::size_t>(context.Layout.FirstLine())) {
        lines.resize(static_cast<std::size_t>(context.Layout.FirstLine()));
    }
    MultiTrialBalanceCalculator(context, lines, type).Run(noOpening == 1, rangeKind, range);
}

} // namespace zr
