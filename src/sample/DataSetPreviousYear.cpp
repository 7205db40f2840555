/*
 * Sums the previous year's journal lines per account and period twice over, once tax-included and
 * once tax-excluded, for a chart in which each tax or settlement account may be absent. Add is
 * called for every line, then Finish once; Finish settles what Add set aside in folded_ and
 * reversed_, so Included and Excluded are complete only after it.
 */
#include "sample/DataSetPreviousYear.h"

#include "sample/DataSetLedger.h"

namespace zr::sample {
namespace {

// The period that Finish's year-end postings go to, the last of the 1..16 range that PeriodSums
// holds.
constexpr int kYearEnd = 16;

} // namespace

PreviousYearSums::PreviousYearSums(const std::vector<ChartAccount>& chart, bool booksExcluded)
    : booksExcluded_(booksExcluded), salesTax_(FindAccountOrNull(chart, "仮受消費税")),
      purchaseTax_(FindAccountOrNull(chart, "仮払消費税")),
      sozei_(FindAccountOrNull(chart, "租税公課")),
      mibarai_(FindAccountOrNull(chart, "未払消費税等")),
      zatsu_(FindAccountOrNull(chart, "雑収入")),
      hikojo_(FindAccountOrNull(chart, "控除対象外消費税等負担額")) {}

void PreviousYearSums::Post(PeriodSums& sums, const ChartAccount& account, int period,
                            std::int64_t debitMinusCredit) {
    // Credit-natured accounts take the negated movement, so a credit of 1000 (−1000) on such an
    // account adds +1000.
    sums[account.kcode][period] += account.DebitNature() ? debitMinusCredit : -debitMinusCredit;
}

void PreviousYearSums::Add(const JournalLine& line) {
    const auto isTaxAccount = [this](const ChartAccount* account) {
        return account == salesTax_ || account == purchaseTax_;
    };
    // Included.
    const bool folding = booksExcluded_ && sozei_ != nullptr;
    for (const auto& [account, debitMinusCredit] :
         {std::pair{line.kari, line.amount}, std::pair{line.kasi, -line.amount}}) {
        // This is only set when 租税公課 exists, so Finish can always post the folded nets on it.
        if (folding && isTaxAccount(account)) {
            folded_[line.period] += debitMinusCredit;
        } else {
            Post(included_, *account, line.period, debitMinusCredit);
        }
    }
    // Excluded.
    const bool splitting = salesTax_ != nullptr && purchaseTax_ != nullptr;
    const PresentedLine presented = Present(line, splitting);
    const bool converting = !booksExcluded_ && splitting;
    // Only tax-included books with both tax accounts reverse the settlement; its credit side on
    // 未払消費税等 is still posted below.
    if (converting && line.kari == sozei_ && line.kasi == mibarai_) {
        reversed_ += presented.kari;
    } else {
        Post(excluded_, *line.kari, line.period, presented.kari);
    }
    Post(excluded_, *line.kasi, line.period, -presented.kasi);
    if (presented.taxMoved) {
        Post(excluded_, presented.salesTax ? *salesTax_ : *purchaseTax_, line.period,
             presented.tax);
    }
}

void PreviousYearSums::Finish() {
    for (const auto& [period, settled] : folded_) {
        // Without 雑収入, a refund also lands on 租税公課; a zero net posts nothing.
        if (settled > 0 || zatsu_ == nullptr) {
            Post(included_, *sozei_, period, settled);
        } else if (settled < 0) {
            Post(included_, *zatsu_, period, settled);
        }
    }
    if (booksExcluded_ || salesTax_ == nullptr || purchaseTax_ == nullptr) {
        return;
    }
    const auto yearOf = [this](const ChartAccount& account) {
        std::int64_t sum = 0;
        for (const auto& [period, yen] : excluded_[account.kcode]) {
            sum += yen;
        }
        return sum;
    };
    // The year totals are read before the period-16 postings below that offset them.
    const std::int64_t received = yearOf(*salesTax_);
    const std::int64_t paid = yearOf(*purchaseTax_);
    Post(excluded_, *salesTax_, kYearEnd, received);
    Post(excluded_, *purchaseTax_, kYearEnd, -paid);
    // E.g. reversed 820000, received 2700000 and paid 1900000 give 20000, posted as a cost; a
    // negative rest posts as a credit on the gain account.
    const std::int64_t rest = reversed_ - received + paid;
    const ChartAccount* cost = hikojo_ != nullptr  ? hikojo_
                               : sozei_ != nullptr ? sozei_
                                                   : purchaseTax_;
    const ChartAccount* gain = zatsu_ != nullptr ? zatsu_ : sozei_ != nullptr ? sozei_ : salesTax_;
    if (rest > 0) {
        Post(excluded_, *cost, kYearEnd, rest);
    } else if (rest < 0) {
        Post(excluded_, *gain, kYearEnd, rest);
    }
}

} // namespace zr::sample
