#include "sample/DataSetJournal.h"

#include "sample/DataSetBooks.h"

#include <algorithm>
#include <cmath>

namespace zr::sample {
namespace {

SampleBooks KeepBooks(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                      const DataSetRandom& random, Volume volume,
                      const std::function<void(const JournalLine&)>& sink) {
    // Every run starts from the same state, so the business's figures are the same at any scale.
    DataSetRandom seeds = random;
    BookRandom books{DataSetRandom(seeds.Next()), DataSetRandom(seeds.Next())};
    Ledger ledger(profile, chart, sink);
    SampleBooks result;
    if (profile.dataType == 2) {
        KeepProprietorBooks(ledger, profile, books, volume);
    } else if (profile.dataType == 3) {
        result.changes = KeepMedicalBooks(ledger, profile, books, volume);
    } else {
        CorporationYear year = KeepCorporationBooks(ledger, profile, books, volume);
        result.changes = std::move(year.changes);
        result.notes = year.notes;
    }
    ledger.Flush();
    result.openings = ledger.Openings();
    result.facilityOpenings = ledger.FacilityOpenings();
    return result;
}

int CountLines(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
               const DataSetRandom& random, double scale) {
    int lines = 0;
    const std::function<void(const JournalLine&)> count = [&lines](const JournalLine&) { ++lines; };
    KeepBooks(profile, chart, random, Volume{scale}, count);
    return lines;
}

} // namespace

const std::vector<ChangeReason>& ChangeReasons() {
    static const std::vector<ChangeReason> reasons = {
        {1, 10, "剰余金の配当"}, {2, 20, "利益準備金の積立"}, {3, 30, "別途積立金の積立"},
        {4, 40, "当期純利益"},   {5, 50, "自己株式の取得"},
    };
    return reasons;
}

Date FiscalStart(const DataSetProfile& profile) {
    return Date::FromYmd(profile.fiscalStartYear, profile.fiscalStartMonth, 1);
}

int PeriodOfMonthOffset(int monthOffset) {
    return monthOffset + monthOffset / 3 + 1;
}

bool IsTaxedCode(int c) {
    return (c >= 110 && c <= 116) || c == 210 || (c >= 310 && c <= 316) || c == 410 ||
           (c >= 511 && c <= 513) || (c >= 521 && c <= 523) || (c >= 531 && c <= 533) ||
           (c >= 551 && c <= 553) || (c >= 561 && c <= 563) || (c >= 571 && c <= 573) ||
           (c >= 581 && c <= 583);
}

void AccrueIncomeTaxes(Ledger& ledger, int quarter, std::int64_t rateHundredths,
                       std::int64_t& accrued, const char* facility) {
    constexpr std::int64_t kPerCapitaLevy = 70000; // the inhabitant tax owed without income
    const std::int64_t income = ledger.PreTaxIncome();
    const std::int64_t due = income > 0 ? RoundTo(Percent(income, rateHundredths), 100)
                                        : kPerCapitaLevy * (quarter + 1) / 4;
    if (due > accrued) {
        ledger.Close(quarter, "法人税、住民税及び事業税", "未払法人税等", due - accrued,
                     quarter == 3 ? "法人税等計上" : "法人税等見積計上", facility);
        accrued = due;
    } else if (quarter == 3 && due < accrued) {
        // The year's taxes are those of its income: what the estimates of the quarters took
        // beyond them comes back when the year-end entries have lowered the income.
        ledger.Close(quarter, "未払法人税等", "法人税、住民税及び事業税", accrued - due,
                     "法人税等見積戻入", facility);
        accrued = due;
    }
}

SampleBooks GenerateBooks(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                          const DataSetRandom& random, int lineCount,
                          const std::function<void(const JournalLine&)>& sink) {
    // The length grows with the scale of the busy flows, nearly in step: two trial counts give
    // a first scale, a few more close in on the length asked for.
    double lastScale = 2.0;
    int lastCount = CountLines(profile, chart, random, lastScale);
    const int once = CountLines(profile, chart, random, 1.0);
    double scale = std::max(1.0, 1.0 + (lineCount - once) / std::max(1.0, lastCount - once + 0.0));
    for (int step = 0; step < 3 && scale > 1.0; ++step) {
        const int count = CountLines(profile, chart, random, scale);
        if (std::abs(count - lineCount) * 200 <= lineCount || count == lastCount) {
            break;
        }
        const double perUnit = (count - lastCount) / (scale - lastScale);
        lastScale = scale;
        lastCount = count;
        scale = std::max(1.0, scale + (lineCount - count) / std::max(1.0, perUnit));
    }
    return KeepBooks(profile, chart, random, Volume{scale}, sink);
}

} // namespace zr::sample
