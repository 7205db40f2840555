#pragma once

#include "sample/DataSetChart.h"
#include "sample/DataSetJournal.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zr::sample {

// Movements per account (code) and period (1..16), in the account's own direction.
using PeriodSums = std::map<std::string, std::map<int, std::int64_t>>;

// The previous year's journal summed per account and period in both tax presentations, as the
// trial-balance procedures present a year's journal (SP_SISANHYO_WORK): the data set keeps only
// these sums of its previous year, so the procedure cannot present them itself.
// - Excluded: the tax of a taxed side goes to 仮受消費税 or 仮払消費税; books kept tax-included
//   also have their settlement (租税公課 to 未払消費税等) reversed and, at the year end, both tax
//   accounts cleared against it, the rest going to 控除対象外消費税等負担額 (else 租税公課) or to
//   雑収入.
// - Included: the tax stays in its lines; what books kept tax-excluded post on the two tax
//   accounts becomes 租税公課, or 雑収入 where a period's net is a refund.
class PreviousYearSums {
public:
    PreviousYearSums(const std::vector<ChartAccount>& chart, bool booksExcluded);

    void Add(const JournalLine& line);
    // The year-end settlement of each presentation; call once, after the last line.
    void Finish();

    const PeriodSums& Included() const { return included_; }
    const PeriodSums& Excluded() const { return excluded_; }

private:
    static void Post(PeriodSums& sums, const ChartAccount& account, int period,
                     std::int64_t debitMinusCredit);

    bool booksExcluded_;
    const ChartAccount* salesTax_;    // 仮受消費税
    const ChartAccount* purchaseTax_; // 仮払消費税
    const ChartAccount* sozei_;       // 租税公課
    const ChartAccount* mibarai_;     // 未払消費税等
    const ChartAccount* zatsu_;       // 雑収入
    const ChartAccount* hikojo_;      // 控除対象外消費税等負担額
    PeriodSums included_;
    PeriodSums excluded_;
    std::map<int, std::int64_t> folded_; // included: the tax accounts' net debit by period
    std::int64_t reversed_ = 0;          // excluded: the settlement taken out
};

} // namespace zr::sample
