/*
 * Keeps a running debit-minus-credit total for each chart account, indexed by the account's
 * position in the chart vector. Open feeds it opening balances; Book builds a dated line, decides
 * which side carries the tax and passes it to Post. Post updates the totals as the data set
 * presents the line and queues it. Close, Pay and Fund are built on Book. Lines wait in pending_
 * until Flush sorts them and hands them to the sink, so Balance already counts lines the sink has
 * not yet seen.
 */
#include "sample/DataSetLedger.h"

#include <algorithm>

namespace zr::sample {
namespace {

// Tax is taken out of a tax-included amount as 8/108: 10,800 yen carries 800.
constexpr std::int64_t kTaxRatePercent = 8; // the rate of the demo years

// Fund tops these up by drawing round sums from the ordinary deposit, never by a transfer or a
// borrowing.
bool IsCash(const char* name) {
    return std::string_view(name) == "現金" || std::string_view(name) == "小口現金";
}

// Left out of PreTaxIncome, so booking the tax accrual does not shrink the income it is computed
// from.
bool IsIncomeTax(const ChartAccount& account) {
    return account.name == "法人税、住民税及び事業税" || account.name == "法人税等調整額";
}

} // namespace

// Index uses pointer arithmetic into chart, so chart must outlive the ledger and must not
// reallocate. The tax accounts may be null; Post then keeps the tax in the line.
Ledger::Ledger(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
               const std::function<void(const JournalLine&)>& sink)
    : profile_(profile), chart_(chart), sink_(sink), start_(FiscalStart(profile)),
      salesTaxAccount_(FindAccountOrNull(chart, "仮受消費税")),
      purchaseTaxAccount_(FindAccountOrNull(chart, "仮払消費税")),
      debitMinusCredit_(chart.size(), 0) {}

void Ledger::Open(const char* name, std::int64_t yen, const char* facility) {
    const ChartAccount& account = FindAccount(chart_, name);
    openings_[account.kcode] += yen;
    // An empty facility only feeds the corporation-wide openings.
    if (*facility != '\0') {
        facilityOpenings_[facility][account.kcode] += yen;
    }
    // Converts the own-direction amount to debit minus credit.
    debitMinusCredit_[Index(account)] += account.DebitNature() ? yen : -yen;
}

void Ledger::OpenBalancing(const char* name, const char* facility) {
    std::int64_t debitMinusCredit = 0;
    // Without a facility, the sum of every account's total is whatever leaves the books
    // unbalanced. Example: assets 100 debit and liabilities 60 credit give 40, and opening a
    // credit-natured account with 40 brings the sum to 0. With a facility, only that facility's
    // openings count, so call this after all of them.
    if (*facility == '\0') {
        for (const std::int64_t yen : debitMinusCredit_) {
            debitMinusCredit += yen;
        }
    } else {
        for (const auto& [kcode, yen] : facilityOpenings_[facility]) {
            const auto account =
                std::find_if(chart_.begin(), chart_.end(),
                             [&](const ChartAccount& a) { return a.kcode == kcode; });
            // Each kcode came from the chart through Open, so the search always finds it.
            debitMinusCredit += account->DebitNature() ? yen : -yen;
        }
    }
    Open(name, debitMinusCredit, facility);
}

void Ledger::Book(int month, int day, const char* kari, const char* kasi, std::int64_t yen,
                  const std::string& tekiyou, const char* facility) {
    const ChartAccount* debit = FindAccountOrNull(chart_, kari);
    const ChartAccount* credit = FindAccountOrNull(chart_, kasi);
    // Skipping silently lets callers pass zero amounts or accounts that this profile's chart
    // lacks.
    if (debit == nullptr || credit == nullptr || yen <= 0) {
        return;
    }
    JournalLine line;
    const Date first = start_.AddMonths(month);
    // The day is clamped to the month: day 31 in a 30-day month gives the 30th.
    line.date = Date::FromYmd(first.Year(), first.Month(),
                              std::min(day, Date::DaysInMonth(first.Year(), first.Month())));
    line.period = PeriodOfMonthOffset(month);
    line.kari = debit;
    line.kasi = credit;
    line.amount = yen;
    line.kariTaxCode = debit->taxCode;
    line.kasiTaxCode = credit->taxCode;
    // Only the side that carries the transaction's own tax code is taxed.
    if (IsTaxedCode(debit->taxCode)) {
        line.kasiTaxCode = 810;
    } else if (IsTaxedCode(credit->taxCode)) {
        line.kariTaxCode = 810;
    }
    if (IsTaxedCode(line.kariTaxCode) || IsTaxedCode(line.kasiTaxCode)) {
        // Truncating division: 10,000 yen gives 740.
        line.tax = yen * kTaxRatePercent / (100 + kTaxRatePercent);
    }
    line.facility = facility;
    if (profile_.dataType == 3 && line.facility.empty()) {
        // Medical lines without a facility belong to the hospital.
        line.facility = "01";
    }
    line.tekiyou = tekiyou;
    Post(line);
}

void Ledger::Close(int quarter, const char* kari, const char* kasi, std::int64_t yen,
                   const std::string& tekiyou, const char* facility) {
    const std::size_t before = pending_.size();
    // The quarter's last month is quarter*3+2, and day 31 is clamped to its last day.
    Book(quarter * 3 + 2, 31, kari, kasi, yen, tekiyou, facility);
    // The size check tells whether Book actually queued a line. If it did, that line's month
    // period is replaced by the adjustment period: quarter 3 moves from 15 to 16.
    if (pending_.size() > before) {
        pending_.back().period = quarter * 4 + 4;
    }
}

void Ledger::Post(const JournalLine& line) {
    PresentedLine presented = Present(line, profile_.taxExcluded != 0);
    const ChartAccount* taxAccount = presented.salesTax ? salesTaxAccount_ : purchaseTaxAccount_;
    if (presented.taxMoved && taxAccount == nullptr) {
        // Without the needed tax account, the line is presented tax-included.
        presented = Present(line, false);
    }
    if (presented.tax != 0) {
        (presented.salesTax ? salesTax_ : purchaseTax_) +=
            presented.salesTax ? -presented.tax : presented.tax;
    }
    if (presented.taxMoved) {
        // The taxed side has lost the tax in presented.kari or presented.kasi, and the tax account
        // takes it, so the totals still balance.
        debitMinusCredit_[Index(*taxAccount)] += presented.tax;
    }
    debitMinusCredit_[Index(*line.kari)] += presented.kari;
    debitMinusCredit_[Index(*line.kasi)] -= presented.kasi;
    // The sink gets the line as booked, gross of tax, not as presented.
    pending_.push_back(line);
    ++count_;
}

void Ledger::Fund(int month, int day, const char* account, std::int64_t yen, const char* facility) {
    const std::int64_t shortfall = yen - Balance(account);
    // Balance returns 0 for an account the chart lacks, so Has must also be checked.
    if (shortfall <= 0 || !Has(account)) {
        return;
    }
    if (IsCash(account)) {
        // Cash is drawn in whole 100,000s, funding the ordinary deposit first: a shortfall of
        // 230,000 draws 300,000.
        const std::int64_t draw = (shortfall + 99999) / 100000 * 100000;
        Fund(month, day, "普通預金", draw, facility);
        Book(month, day, account, "普通預金", draw, "現金引出", facility);
        return;
    }
    const char* other = std::string_view(account) == "当座預金" ? "普通預金" : "当座預金";
    // The other deposit is used only if it keeps at least one lending unit after covering the
    // shortfall. The transfer is rounded up to whole millions.
    if (Has(other) && Balance(other) - shortfall >= lendingUnit_) {
        const std::int64_t move = (shortfall + 999999) / 1000000 * 1000000;
        Book(month, day, account, other, move, "預金振替", facility);
        return;
    }
    // Rounds up to whole lending units: with the default 10,000,000, a shortfall of 2,500,000
    // borrows 10,000,000.
    const std::int64_t borrow = (shortfall + lendingUnit_ - 1) / lendingUnit_ * lendingUnit_;
    Book(month, day, account, lender_, borrow, lendingText_, facility);
}

void Ledger::Pay(int month, int day, const char* kari, const char* bank, std::int64_t yen,
                 const std::string& tekiyou, const char* facility) {
    // Funds only when Book will book, so no top-up happens for a skipped payment.
    if (yen > 0 && Has(kari)) {
        Fund(month, day, bank, yen, facility);
    }
    Book(month, day, kari, bank, yen, tekiyou, facility);
}

void Ledger::Flush() {
    // Adjustment periods sort after their quarter's months. The stable sort keeps booking order
    // among lines with the same period and date.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const JournalLine& a, const JournalLine& b) {
                         return a.period != b.period ? a.period < b.period : a.date < b.date;
                     });
    for (const JournalLine& line : pending_) {
        sink_(line);
    }
    pending_.clear();
}

std::int64_t Ledger::Balance(const char* name) const {
    const ChartAccount* account = FindAccountOrNull(chart_, name);
    if (account == nullptr) {
        return 0;
    }
    const std::int64_t net = debitMinusCredit_[Index(*account)];
    return account->DebitNature() ? net : -net;
}

std::int64_t Ledger::PreTaxIncome() const {
    std::int64_t income = 0;
    for (const ChartAccount& account : chart_) {
        // P accounts: credits minus debits gives income, excluding the income-tax accounts.
        if (account.bspl == "P" && !IsIncomeTax(account)) {
            income -= debitMinusCredit_[Index(account)];
        }
    }
    return income;
}

PresentedLine Present(const JournalLine& line, bool taxExcluded) {
    PresentedLine presented;
    presented.kari = presented.kasi = line.amount;
    if (line.tax == 0) {
        return presented;
    }
    const bool debitTaxed = IsTaxedCode(line.kariTaxCode);
    // Taxed codes below 500 are sales codes and the rest are purchase codes.
    presented.salesTax = (debitTaxed ? line.kariTaxCode : line.kasiTaxCode) < 500;
    // Returns debit minus credit: positive for a taxed debit such as a purchase, negative for a
    // taxed credit such as a sale.
    presented.tax = debitTaxed ? line.tax : -line.tax;
    if (taxExcluded) {
        (debitTaxed ? presented.kari : presented.kasi) -= line.tax;
        presented.taxMoved = true;
    }
    return presented;
}

std::vector<std::int64_t> Split(std::int64_t total, int pieces, DataSetRandom& random,
                                std::int64_t unit) {
    pieces =
        static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(pieces, total / unit)));
    std::vector<std::int64_t> weights(static_cast<std::size_t>(pieces));
    std::int64_t weightSum = 0;
    for (std::int64_t& weight : weights) {
        weight = random.Between(50, 150);
        weightSum += weight;
    }
    std::vector<std::int64_t> parts;
    parts.reserve(weights.size());
    std::int64_t given = 0;
    for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
        // total * weight stays far below the 64-bit range for demo amounts.
        parts.push_back(total * weights[i] / weightSum / unit * unit);
        given += parts.back();
    }
    parts.push_back(total - given);
    return parts;
}

} // namespace zr::sample
