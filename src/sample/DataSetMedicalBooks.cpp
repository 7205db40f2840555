// The year of the demo medical corporation: a hospital (facility 01) and a care facility (02).
// Insurance claims are paid two months after the month of treatment, patients pay their share
// at the window; drugs and materials are bought on credit; staff are paid monthly with two
// bonuses. Its taxable sales stay below the threshold, so it owes no consumption tax.
#include "sample/DataSetBooks.h"

#include <array>

namespace zr::sample {
namespace {

// Facility identity is checked by comparing pointers against these constants, so kFacilities must
// use them.
constexpr const char* kHospital = "01";
constexpr const char* kCare = "02";

struct Facility {
    const char* code;
    std::int64_t inpatient; // monthly revenue: inpatient, outpatient, care insurance
    std::int64_t outpatient;
    std::int64_t care;
    std::int64_t other;    // small taxable revenue paid in cash
    std::int64_t salaries; // monthly gross pay
    std::int64_t drugs;    // monthly purchases, tax included
    std::int64_t materials;
    std::int64_t outsourcing;
    std::int64_t utilities;
    std::int64_t consumables;
    std::int64_t building; // fixed assets at cost and their accumulated depreciation
    std::int64_t buildingDepreciated;
    std::int64_t equipment;
    std::int64_t equipmentDepreciated;
};

// The hospital has no care revenue. The care facility has no inpatient or outpatient revenue and
// buys no drugs.
constexpr std::array<Facility, 2> kFacilities = {{
    {kHospital, 62000000, 30000000, 0, 300000, 46000000, 9720000, 4320000, 3240000, 2160000, 648000,
     600000000, 240000000, 180000000, 100000000},
    {kCare, 0, 0, 25000000, 500000, 15000000, 0, 1080000, 1620000, 864000, 324000, 200000000,
     80000000, 20000000, 12000000},
}};

// Drives the medical year through the Ledger. The arrays indexed 0 for the hospital and 1 for the
// care facility carry what one month owes into the next.
class Medical {
public:
    Medical(Ledger& ledger, BookRandom& random, Volume volume)
        : l_(ledger), random_(random), volume_(volume) {
        for (std::int64_t& factor : activity_) {
            // Activity factors and the tax rate come from the plan stream, which is separate from
            // the split stream. Volume therefore changes how amounts are divided, not the figures
            // themselves.
            factor = random_.plan.Between(94, 106);
        }
        // Rate in hundredths, between roughly 29.5 and 31.5 percent.
        taxRate_ = random_.plan.Between(2950, 3150);
        l_.SetLender("長期借入金", 10000000, "運転資金借入");
    }

    void Run() {
        Open();
        // Each month runs in a fixed order: both facilities, the corporation-wide items, the
        // quarter's closings after every third month, then Flush. The closings and the tax accrual
        // therefore see the whole quarter.
        for (int month = 0; month < 12; ++month) {
            for (const Facility& facility : kFacilities) {
                Month(month, facility);
            }
            Corporation(month);
            if (month % 3 == 2) {
                Quarter(month / 3);
            }
            l_.Flush();
        }
    }

private:
    std::int64_t Scaled(std::int64_t yen, int month) const {
        // Example: 30,000,000 at factor 103 gives 30,900,000, rounded to the nearest 1,000.
        return RoundTo(yen * activity_[static_cast<std::size_t>(month)] / 100, 1000);
    }
    // The insurance claims of a month: most of inpatient and outpatient care, and care services.
    std::int64_t Claims(const Facility& f, int month) const {
        // Used at month 0's activity for the opening receivable of two months' claims and for the
        // collections of months 0 and 1, which clear it.
        return Scaled(f.inpatient * 85 / 100 + f.outpatient * 70 / 100 + f.care, month);
    }
    std::int64_t Payroll(const Facility& f) const { return f.salaries; }

    void Open() {
        for (const Facility& f : kFacilities) {
            const bool hospital = f.code == kHospital;
            l_.Open("現金", hospital ? 1000000 : 300000, f.code);
            l_.Open("普通預金", hospital ? 150000000 : 40000000, f.code);
            l_.Open("医業未収金", Claims(f, 0) * 2, f.code);
            l_.Open("医薬品", hospital ? 12000000 : 0, f.code);
            l_.Open("診療材料", hospital ? 5000000 : 1000000, f.code);
            l_.Open("前払費用", hospital ? 2000000 : 0, f.code);
            l_.Open("建物", f.building, f.code);
            l_.Open("建物減価償却累計額", f.buildingDepreciated, f.code);
            l_.Open("医療用器械備品", f.equipment, f.code);
            l_.Open("医療用器械備品減価償却累計額", f.equipmentDepreciated, f.code);
            l_.Open("土地", hospital ? 150000000 : 0, f.code);
            l_.Open("ソフトウェア", hospital ? 10000000 : 0, f.code);
            l_.Open("差入保証金", hospital ? 0 : 5000000, f.code);
            l_.Open("買掛金", f.drugs + f.materials, f.code);
            l_.Open("未払金", f.utilities + Percent(f.salaries, 1500), f.code);
            l_.Open("預り金", Percent(f.salaries, 2000), f.code);
            l_.Open("賞与引当金", RoundTo(f.salaries * 2 / 3, 1000), f.code);
            l_.Open("未払法人税等", hospital ? 20000000 : 0, f.code);
            l_.Open("長期借入金", hospital ? 300000000 : 0, f.code);
            l_.Open("退職給付引当金", f.salaries * 3, f.code);
            l_.Open("資本金", hospital ? 30000000 : 0, f.code);
            l_.Open("施設整備積立金", hospital ? 20000000 : 0, f.code);
            l_.Open("別途積立金", hospital ? 50000000 : 0, f.code);
            // Must follow all of the facility's Open calls, because it balances only the openings
            // given so far.
            l_.OpenBalancing("前期繰越利益", f.code);
            // Month 0 pays this share and the opening utilities; together they clear the opening
            // 未払金.
            owedInsurance_[f.code == kHospital ? 0 : 1] = Percent(f.salaries, 1500);
        }
    }

    void Month(int m, const Facility& f) {
        const int index = f.code == kHospital ? 0 : 1;
        // Last month's bills: withholding and insurance, drugs and materials, utilities.
        l_.Pay(m, 10, "預り金", "普通預金", Percent(f.salaries, 500), "源泉所得税納付", f.code);
        l_.Pay(m, 31, "預り金", "普通預金", Percent(f.salaries, 1500), "社会保険料納付（本人負担）",
               f.code);
        l_.Pay(m, 31, "未払金", "普通預金", owedInsurance_[static_cast<std::size_t>(index)],
               "社会保険料納付（法人負担）", f.code);
        // owedUtilities_ is zero only before month 0 sets it.
        l_.Pay(m, 5, "未払金", "普通預金",
               owedUtilities_[static_cast<std::size_t>(index)] != 0
                   ? owedUtilities_[static_cast<std::size_t>(index)]
                   : f.utilities,
               "前月分水道光熱費支払", f.code);
        // Month 0 pays the opening 買掛金, which equals drugs plus materials.
        l_.Pay(m, 31, "買掛金", "普通預金",
               m == 0 ? f.drugs + f.materials : owedSuppliers_[static_cast<std::size_t>(index)],
               "買掛金支払", f.code);
        // Revenue: the claims of the month, the patients' share at the window, taken to the bank
        // each week; the claims of two months ago are paid.
        const std::int64_t inpatient = Scaled(f.inpatient, m);
        const std::int64_t outpatient = Scaled(f.outpatient, m);
        std::int64_t& claims =
            claims_[static_cast<std::size_t>(index)][static_cast<std::size_t>(m)];
        // Kept for the collection two months later.
        claims = Percent(inpatient, 8500) + Percent(outpatient, 7000) + Scaled(f.care, m);
        BookSpread(m, "医業未収金", "入院診療収益", Percent(inpatient, 8500), 1, "入院診療報酬請求",
                   f.code, 31);
        BookSpread(m, "普通預金", "入院診療収益", inpatient - Percent(inpatient, 8500), 2,
                   "入院患者負担金", f.code);
        BookSpread(m, "医業未収金", "外来診療収益", Percent(outpatient, 7000), 1,
                   "外来診療報酬請求", f.code, 31);
        BookSpread(m, "現金", "外来診療収益", outpatient - Percent(outpatient, 7000), 6,
                   "外来窓口収入", f.code);
        BookSpread(m, "医業未収金", "介護保険収益", Scaled(f.care, m), 1, "介護報酬請求", f.code,
                   31);
        BookSpread(m, "現金", f.care > 0 ? "利用者負担収益" : "その他医業収益", f.other, 1,
                   f.care > 0 ? "利用者負担金" : "文書料", f.code);
        // Months 0 and 1 each collect Claims(f, 0), which clears the opening receivable of twice
        // that.
        const std::int64_t collected =
            m < 2 ? Claims(f, 0)
                  : claims_[static_cast<std::size_t>(index)][static_cast<std::size_t>(m - 2)];
        l_.Book(m, 20, "普通預金", "医業未収金", collected, "診療報酬入金", f.code);
        // Tracks the cash taken in this month. Consumables paid in cash reduce it, and the rest is
        // deposited on the 28th.
        std::int64_t window = outpatient - Percent(outpatient, 7000) + f.other;
        // Purchases and services on credit, paid next month.
        const std::int64_t drugs = Scaled(f.drugs, m);
        const std::int64_t materials = Scaled(f.materials, m);
        BookSpread(m, "医薬品費", "買掛金", drugs, 2, "医薬品購入", f.code);
        BookSpread(m, "診療材料費", "買掛金", materials, 1, "診療材料購入", f.code);
        owedSuppliers_[static_cast<std::size_t>(index)] = drugs + materials;
        l_.Pay(m, 27, "委託費", "普通預金", f.outsourcing, "給食・清掃委託", f.code);
        l_.Book(m, 31, "水道光熱費", "未払金", f.utilities, "水道光熱費（当月分）", f.code);
        owedUtilities_[static_cast<std::size_t>(index)] = f.utilities;
        for (const std::int64_t piece : Split(f.consumables, volume_.Pieces(1), random_.split)) {
            // The day comes from the split stream and falls from the 3rd on.
            l_.Pay(m, 3 + static_cast<int>(random_.split.Between(0, 25)), "消耗品費", "現金", piece,
                   "事務用品・日用品", f.code);
            window -= piece;
        }
        // The window's takings go to the bank; the float stays.
        l_.Book(m, 28, "普通預金", "現金", window, "現金預入", f.code);
        // Payroll on the 25th, bonuses in June and December, insurance owed next month.
        const std::int64_t gross = Payroll(f);
        // 20 percent is withheld into 預り金. Next month pays 5 percent as withholding tax and 15
        // percent as insurance.
        l_.Pay(m, 25, "給料", "普通預金", gross - Percent(gross, 2000), "給与支給", f.code);
        l_.Book(m, 25, "給料", "預り金", Percent(gross, 2000), "源泉所得税・社会保険料預り",
                f.code);
        if (m == 2 || m == 8) {
            // The first bonus uses up the opening provision of 2/3 of monthly pay, and the rest is
            // expensed. The second bonus is expensed in full, and YearEnd rebuilds the provision.
            const std::int64_t allowance = m == 2 ? RoundTo(gross * 2 / 3, 1000) : 0;
            l_.Pay(m, 10, "賞与引当金", "普通預金", allowance, "賞与支給（引当金取崩）", f.code);
            l_.Pay(m, 10, "賞与", "普通預金", gross - allowance, "賞与支給", f.code);
        }
        l_.Book(m, 31, "法定福利費", "未払金", Percent(gross, 1500), "社会保険料（法人負担）",
                f.code);
        owedInsurance_[static_cast<std::size_t>(index)] = Percent(gross, 1500);
    }

    // What the hospital books for the corporation as a whole.
    void Corporation(int m) {
        if (m == 0) {
            // The opening prepaid lease is released in the first month. YearEnd sets it up again.
            l_.Book(0, 1, "器機賃借料", "前払費用", 2000000, "前払リース料振替", kHospital);
        }
        l_.Pay(m, 27, "器機賃借料", "普通預金", 864000, "医療機器リース料", kHospital);
        if (m % 2 == 0) {
            l_.Pay(m, 15, "研修費", "普通預金", 216000, "学会参加費", kHospital);
        }
        const std::int64_t loan = l_.Balance("長期借入金");
        // 1.2 percent a year on the balance before this month's repayment: 300,000,000 gives
        // 300,000 a month.
        l_.Pay(m, 26, "支払利息", "普通預金", RoundTo(loan * 12 / 1000 / 12, 1), "借入金利息",
               kHospital);
        l_.Pay(m, 26, "長期借入金", "普通預金", 2500000, "長期借入金返済", kHospital);
        l_.Book(m, 21, "普通預金", "受取利息", m % 6 == 5 ? 1240 : 0, "預金利息", kHospital);
        if (m == 1) {
            // No accrual has happened yet in month 1, so this balance is the opening tax payable.
            l_.Pay(1, 31, "未払法人税等", "普通預金", l_.Balance("未払法人税等"),
                   "法人税等確定納付", kHospital);
        }
        if (m == 2) {
            l_.Book(2, 28, "前期繰越利益", "別途積立金", 1000000, "別途積立金の積立", kHospital);
        }
        if (m == 5) {
            // Bought on credit in month 5 and paid in month 6. Quarter depreciates it from quarter
            // 2.
            l_.Book(5, 15, "医療用器械備品", "未払金", 30000000, "医療機器購入", kHospital);
        }
        if (m == 6) {
            l_.Pay(6, 15, "未払金", "普通預金", 30000000, "医療機器代金支払", kHospital);
        }
        if (m == 7) {
            // interimTax_ was set at quarter 1.
            l_.Pay(7, 30, "未払法人税等", "普通預金", interimTax_, "法人税等中間納付", kHospital);
        }
    }

    void Quarter(int q) {
        for (const Facility& f : kFacilities) {
            // Yearly rate in hundredths divided over four quarters: a building of 600,000,000 at 3
            // percent gives 4,500,000 a quarter.
            l_.Close(q, "減価償却費", "建物減価償却累計額", Percent(f.building, 300) / 4,
                     "減価償却費計上", f.code);
            const std::int64_t bought = f.code == kHospital && q >= 2 ? 30000000 : 0;
            l_.Close(q, "減価償却費", "医療用器械備品減価償却累計額",
                     Percent(f.equipment + bought, 1200) / 4, "減価償却費計上", f.code);
        }
        // The year-end entries come before the last accrual, which can then return excess
        // estimates.
        if (q == 3) {
            YearEnd();
        }
        // Year-to-date income of both facilities, accrued on the hospital.
        AccrueIncomeTaxes(l_, q, taxRate_, taxAccrued_, kHospital);
        if (q == 1) {
            // The opening tax was paid in month 1, so this balance is the accrual of quarters 0
            // and 1.
            interimTax_ = l_.Balance("未払法人税等");
        }
    }

    void YearEnd() {
        // Stock counts: the difference to the opening stock adjusts the year's cost.
        const std::tuple<const char*, const char*, const char*, std::int64_t> stocks[] = {
            {"医薬品", "医薬品費", kHospital, 12000000},
            {"診療材料", "診療材料費", kHospital, 5000000},
            {"診療材料", "診療材料費", kCare, 1000000},
        };
        for (const auto& [stock, cost, facility, opening] : stocks) {
            const std::int64_t closing =
                RoundTo(opening * random_.plan.Between(92, 112) / 100, 1000);
            // Only one of the two lines is booked, because Book skips amounts that are not
            // positive. Example: opening 12,000,000 at factor 105 gives 12,600,000, which books
            // 600,000 to the stock.
            l_.Close(3, stock, cost, closing - opening, "期末棚卸", facility);
            l_.Close(3, cost, stock, opening - closing, "期末棚卸", facility);
        }
        for (const Facility& f : kFacilities) {
            l_.Close(3, "賞与引当金繰入額", "賞与引当金", RoundTo(f.salaries * 2 / 3, 1000),
                     "賞与引当金繰入", f.code);
            // 3 percent of a year's pay: the hospital's 46,000,000 a month gives 16,560,000.
            l_.Close(3, "退職給付費用", "退職給付引当金", RoundTo(f.salaries * 12 * 3 / 100, 1000),
                     "退職給付引当金繰入", f.code);
        }
        // Reinstates the prepaid lease released in month 0 and lowers the year's lease cost by the
        // same amount.
        l_.Close(3, "前払費用", "器機賃借料", 2000000, "前払リース料計上", kHospital);
    }

    void BookSpread(int m, const char* kari, const char* kasi, std::int64_t total, double weight,
                    const char* tekiyou, const char* facility, int day = 0) {
        if (total <= 0) {
            return;
        }
        const std::vector<std::int64_t> pieces =
            Split(total, volume_.Pieces(weight), random_.split);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // With day 0, piece i falls on day 1 + i*28/n: four pieces fall on the 1st, 8th, 15th
            // and 22nd.
            const int on = day != 0 ? day : 1 + static_cast<int>(i * 28 / pieces.size());
            l_.Book(m, on, kari, kasi, pieces[i], tekiyou, facility);
        }
    }

    Ledger& l_;
    BookRandom& random_;
    Volume volume_;
    std::array<std::int64_t, 12> activity_{};
    std::int64_t taxRate_ = 3000;
    std::int64_t taxAccrued_ = 0;
    std::int64_t interimTax_ = 0;
    std::array<std::int64_t, 2> owedInsurance_{};
    std::array<std::int64_t, 2> owedUtilities_{};
    std::array<std::int64_t, 2> owedSuppliers_{};
    std::array<std::array<std::int64_t, 12>, 2> claims_{}; // booked by facility and month
};

} // namespace

std::vector<EquityChange> KeepMedicalBooks(Ledger& ledger, const DataSetProfile& /*profile*/,
                                           BookRandom& random, Volume volume) {
    Medical(ledger, random, volume).Run();
    // Returns no equity changes, so the reserve transfer of month 2 reaches only the journal.
    return {};
}

} // namespace zr::sample
