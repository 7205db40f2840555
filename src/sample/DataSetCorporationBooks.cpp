// The year of a demo company limited by shares: credit sales collected the next month by
// transfer, bills and electronic claims; bills discounted at the bank or endorsed to suppliers;
// supplier invoices paid the next month by transfer, own bills and endorsed bills; payroll with
// withholding and social insurance paid the next month; rent, expenses, a loan, an equipment
// purchase; quarterly depreciation and income-tax accruals, and the year-end closing.
#include "sample/DataSetBooks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zr::sample {
namespace {

constexpr std::int64_t kTaxed = 108;        // a taxed amount is its base plus 8 % consumption tax
constexpr std::int64_t kSharePrice = 25000; // capital per share issued
constexpr std::int64_t kTreasuryPrice = 50000; // what the company pays for one of its shares

struct CorporationPlan {
    std::int64_t monthlySales = 0; // tax-excluded, an average month
    int productShare = 0;          // percent of sales that are the company's own products
    int merchandiseCost = 0;       // 仕入高, percent of merchandise sales
    int materials = 0;             // 材料仕入高, percent of product sales
    int subcontracting = 0;        // 外注加工費, percent of product sales
    int billShare = 0;             // percent of receivables collected by bills
    int claimShare = 0;            // ... and by electronic claims
    int discountShare = 0;         // percent of the bills received that are discounted
    int endorseShare = 0;          // ... and that are endorsed to suppliers
    int payByBill = 0;             // percent of supplier payments made with own bills
    std::int64_t factoryWages = 0; // monthly gross pay
    std::int64_t officeSalaries = 0;
    std::int64_t officerPay = 0;
    std::int64_t officeRent = 0;
    std::int64_t longLoan = 0; // balance at the opening, repaid over ten years
    std::int64_t machine = 0;  // bought in the fifth month on a new five-year loan
    std::int64_t building = 0; // fixed assets at cost and their accumulated depreciation
    std::int64_t buildingDepreciated = 0;
    std::int64_t machinery = 0;
    std::int64_t machineryDepreciated = 0;
    std::int64_t vehicles = 0;
    std::int64_t vehiclesDepreciated = 0;
    std::int64_t tools = 0;
    std::int64_t toolsDepreciated = 0;
    std::int64_t land = 0;
    std::int64_t software = 0;
    std::int64_t capital = 0;
    std::int64_t capitalReserve = 0;
    std::int64_t legalReserve = 0;
    std::int64_t generalReserve = 0;
    std::int64_t treasuryStock = 0;    // at cost, a whole number of shares
    std::int64_t dividendPerShare = 0; // on the shares outstanding at the last year end
};

CorporationPlan PlanFor(const DataSetProfile& profile) {
    CorporationPlan plan;
    if (profile.manufacturing) {
        // A parts maker: own products with some trading goods, paid largely in bills.
        plan.monthlySales = 100000000;
        plan.productShare = 88;
        plan.merchandiseCost = 75;
        plan.materials = 36;
        plan.subcontracting = 8;
        plan.billShare = 25;
        plan.claimShare = 10;
        plan.discountShare = 30;
        plan.endorseShare = 25;
        plan.payByBill = 30;
        plan.factoryWages = 12000000;
        plan.officeSalaries = 6500000;
        plan.officerPay = 1800000;
        plan.officeRent = 800000;
        plan.longLoan = 150000000;
        plan.machine = 60000000;
        plan.building = 300000000;
        plan.buildingDepreciated = 120000000;
        plan.machinery = 400000000;
        plan.machineryDepreciated = 220000000;
        plan.vehicles = 25000000;
        plan.vehiclesDepreciated = 15000000;
        plan.tools = 40000000;
        plan.toolsDepreciated = 28000000;
        plan.land = 250000000;
        plan.software = 8000000;
        plan.capital = 50000000;
        plan.capitalReserve = 20000000;
        plan.legalReserve = 8000000;
        plan.generalReserve = 60000000;
        plan.treasuryStock = 3000000;
        plan.dividendPerShare = 10000;
    } else if (profile.kaisiNo > 1) {
        // A wholesaler of goods, bills on both sides.
        plan.monthlySales = 50000000;
        plan.merchandiseCost = 70;
        plan.billShare = 20;
        plan.discountShare = 20;
        plan.endorseShare = 35;
        plan.payByBill = 20;
        plan.officeSalaries = 4500000;
        plan.officerPay = 1200000;
        plan.officeRent = 600000;
        plan.longLoan = 60000000;
        plan.building = 80000000;
        plan.buildingDepreciated = 30000000;
        plan.vehicles = 15000000;
        plan.vehiclesDepreciated = 9000000;
        plan.tools = 8000000;
        plan.toolsDepreciated = 5000000;
        plan.land = 60000000;
        plan.software = 3000000;
        plan.capital = 30000000;
        plan.capitalReserve = 5000000;
        plan.legalReserve = 3000000;
        plan.generalReserve = 20000000;
        plan.treasuryStock = 1000000;
        plan.dividendPerShare = 5000;
    } else {
        // A small trading company paid by transfer only.
        plan.monthlySales = 20000000;
        plan.merchandiseCost = 68;
        plan.officeSalaries = 2000000;
        plan.officerPay = 600000;
        plan.officeRent = 300000;
        plan.longLoan = 24000000;
        plan.vehicles = 6000000;
        plan.vehiclesDepreciated = 3000000;
        plan.tools = 3000000;
        plan.toolsDepreciated = 2000000;
        plan.software = 1200000;
        plan.capital = 10000000;
        plan.capitalReserve = 0;
        plan.legalReserve = 1000000;
        plan.generalReserve = 5000000;
        plan.treasuryStock = 500000;
        plan.dividendPerShare = 5000;
    }
    return plan;
}

enum class PaidBy { Bank, PettyCash, NextMonth };

// Expenses as hundredths of a percent of the month's sales (tax-excluded), and how they are
// paid. Those below 0.3 % are settled once a quarter.
struct Expense {
    const char* name;
    std::int64_t hundredths;
    PaidBy paidBy;
};

constexpr Expense kOfficeExpenses[] = {
    {"荷造運賃", 120, PaidBy::NextMonth},
    {"広告宣伝費", 60, PaidBy::Bank},
    {"交際費", 30, PaidBy::PettyCash},
    {"会議費", 10, PaidBy::PettyCash},
    {"旅費交通費", 50, PaidBy::PettyCash},
    {"通信費", 30, PaidBy::NextMonth},
    {"販売手数料", 40, PaidBy::Bank},
    {"消耗品費", 30, PaidBy::PettyCash},
    {"事務用品費", 10, PaidBy::PettyCash},
    {"修繕費", 20, PaidBy::Bank},
    {"水道光熱費", 30, PaidBy::NextMonth},
    {"新聞図書費", 5, PaidBy::PettyCash},
    {"諸会費", 5, PaidBy::Bank},
    {"支払手数料", 20, PaidBy::Bank},
    {"車両費", 20, PaidBy::PettyCash},
    {"賃借料", 15, PaidBy::Bank},
    {"保険料", 15, PaidBy::Bank},
    {"租税公課", 15, PaidBy::Bank},
    {"研究開発費～試作①", 40, PaidBy::Bank},
    {"福利厚生費", 20, PaidBy::PettyCash},
    {"リース料", 20, PaidBy::Bank},
    {"雑費", 10, PaidBy::PettyCash},
};

constexpr Expense kFactoryExpenses[] = {
    {"電力料", 200, PaidBy::NextMonth},    {"ガス水道料", 60, PaidBy::NextMonth},
    {"修繕費（製）", 80, PaidBy::Bank},    {"工場消耗品費", 100, PaidBy::Bank},
    {"賃借料（製）", 90, PaidBy::Bank},    {"運賃（製）", 50, PaidBy::NextMonth},
    {"保険料（製）", 30, PaidBy::Bank},    {"租税公課（製）", 30, PaidBy::Bank},
    {"雑費（製）", 20, PaidBy::PettyCash},
};

// The stocks counted at the year end, with the cost lines that carry the count.
struct StockCount {
    const char* stock;
    const char* cost;
};
constexpr StockCount kStockCounts[] = {
    {"商品", "商品棚卸高"},
    {"製品", "製品棚卸高"},
    {"原材料", "材料棚卸高"},
    {"仕掛品", "仕掛品棚卸高"},
};
// The order of the data set's last month that its year before did not have, in percent of an
// average month's sales.
constexpr std::int64_t kLargeOrderPercent = 40;
// The year before opened with this share of the stock the data set's year opens with.
constexpr std::int64_t kPreviousStockPercent = 95;

// Consumption tax: the tax-included amount of a base, and whether an account's postings carry it.
std::int64_t Gross(std::int64_t base, bool taxed) {
    return taxed ? base * kTaxed / 100 : base;
}

struct Bill {
    std::int64_t yen;
    int maturity; // month it falls due
    int fate;     // 0 held to maturity, 1 discounted, 2 endorsed
};

class Corporation {
public:
    Corporation(Ledger& ledger, const DataSetProfile& profile, BookRandom& random, Volume volume)
        : l_(ledger), profile_(profile), plan_(PlanFor(profile)), random_(random), volume_(volume) {
        for (int month = 0; month < 12; ++month) {
            sales_[static_cast<std::size_t>(month)] =
                RoundTo(plan_.monthlySales * random_.plan.Between(90, 112) / 100, 1000);
        }
        taxRate_ = random_.plan.Between(2950, 3150);
        if (!profile_.previousYear) {
            // New this year: a large order shipped in the last month, still owed at the year
            // end.
            sales_.back() += Percent(plan_.monthlySales, kLargeOrderPercent * 100);
        }
    }

    CorporationYear Run() {
        notes_.sharesIssued = plan_.capital / kSharePrice;
        notes_.treasurySharesOpening = plan_.treasuryStock / kTreasuryPrice;
        notes_.treasurySharesBought = notes_.treasurySharesOpening / 3;
        notes_.dividendPerShare = plan_.dividendPerShare;
        notes_.dividend =
            plan_.dividendPerShare * (notes_.sharesIssued - notes_.treasurySharesOpening);
        Open();
        for (int month = 0; month < 12; ++month) {
            Month(month);
            if (month % 3 == 2) {
                Quarter(month / 3);
            }
            l_.Flush();
        }
        notes_.discountedBills = l_.Balance("割引手形");
        notes_.endorsedBills = l_.Balance("裏書手形");
        for (const char* accumulated : {"建物減価償却累計額", "機械装置減価償却累計額",
                                        "車両運搬具減価償却累計額", "工具器具備品減価償却累計額"}) {
            notes_.accumulatedDepreciation += l_.Balance(accumulated);
        }
        return {changes_, notes_};
    }

private:
    std::int64_t ProductSales(int month) const {
        return Percent(Sales(month), plan_.productShare * 100);
    }
    std::int64_t Sales(int month) const {
        return month < 0 ? plan_.monthlySales : sales_[static_cast<std::size_t>(month)];
    }
    // What the month's sales leave in the receivables, tax included.
    std::int64_t Receivable(int month) const { return Gross(Sales(month), true); }
    // The month's supplier invoices: materials, goods for resale and subcontracting.
    std::int64_t Materials(int month) const {
        return Gross(Percent(ProductSales(month), plan_.materials * 100), true);
    }
    std::int64_t Goods(int month) const {
        return Gross(Percent(Sales(month) - ProductSales(month), plan_.merchandiseCost * 100),
                     true);
    }
    std::int64_t Subcontracting(int month) const {
        return Gross(Percent(ProductSales(month), plan_.subcontracting * 100), true);
    }
    std::int64_t Payable(int month) const {
        return Materials(month) + Goods(month) + Subcontracting(month);
    }
    std::int64_t Payroll() const {
        return plan_.factoryWages + plan_.officeSalaries + plan_.officerPay;
    }
    // The stock the data set's year opens with, by the plan.
    std::int64_t OpeningStock(std::string_view stock) const {
        const std::int64_t product = ProductSales(-1);
        if (stock == "商品") {
            return RoundTo(Percent(plan_.monthlySales - product, plan_.merchandiseCost * 100),
                           1000);
        }
        if (stock == "製品") {
            return RoundTo(product * 4 / 10, 1000);
        }
        if (stock == "原材料") {
            return RoundTo(Percent(product, plan_.materials * 100), 1000);
        }
        return RoundTo(product * 15 / 100, 1000);
    }
    // The consumption tax an average year leaves to pay at its end: the tax on its sales less
    // the tax on its supplier invoices, rent and taxed expenses.
    std::int64_t YearsConsumptionTax() const {
        std::int64_t taxedCosts = Payable(-1) + Gross(plan_.officeRent, true);
        for (const Expense* expense : Expenses()) {
            if (IsTaxedCode(l_.Account(expense->name).taxCode)) {
                taxedCosts += ExpenseOf(*expense, -1);
            }
        }
        const std::int64_t costTax = taxedCosts - taxedCosts * 100 / kTaxed;
        return 12 * (Gross(plan_.monthlySales, true) - plan_.monthlySales - costTax);
    }
    std::int64_t ExpenseOf(const Expense& expense, int month) const {
        const ChartAccount& account = l_.Account(expense.name);
        return Gross(Percent(Sales(month), expense.hundredths), IsTaxedCode(account.taxCode));
    }
    std::vector<const Expense*> Expenses() const {
        std::vector<const Expense*> all;
        for (const Expense& expense : kOfficeExpenses) {
            all.push_back(&expense);
        }
        if (profile_.manufacturing) {
            for (const Expense& expense : kFactoryExpenses) {
                all.push_back(&expense);
            }
        }
        return all;
    }

    // The bills received from the collection of month's receivables, one per piece.
    void ReceiveBills(int month, std::int64_t total, bool book) {
        const std::vector<std::int64_t> pieces =
            Split(total, volume_.Pieces(3), random_.split, 1000);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const int position = static_cast<int>((i * 100 + 50) / pieces.size());
            const int fate = position < plan_.discountShare                        ? 1
                             : position < plan_.discountShare + plan_.endorseShare ? 2
                                                                                   : 0;
            bills_.push_back({pieces[i], month + 3, fate});
            if (book) {
                l_.Book(month, 20, "受取手形", "売掛金", pieces[i], "手形受取");
            }
        }
    }

    void Open() {
        const std::int64_t sales = plan_.monthlySales;
        l_.Open("現金", 500000);
        l_.Open("小口現金", 100000);
        l_.Open("当座預金", RoundTo(sales * 6 / 10, 1000));
        l_.Open("普通預金", RoundTo(sales * 12 / 10, 1000));
        l_.Open("定期預金", RoundTo(sales / 2, 1000000));
        // Receivables: last month's sales, and the bills and claims of the months before.
        l_.Open("売掛金", Receivable(-1));
        for (int month = -3; month < 0; ++month) {
            ReceiveBills(month, Percent(Receivable(-1), plan_.billShare * 100), false);
        }
        for (const Bill& bill : bills_) {
            l_.Open("受取手形", bill.yen);
            l_.Open("割引手形", bill.fate == 1 ? bill.yen : 0);
            l_.Open("裏書手形", bill.fate == 2 ? bill.yen : 0);
        }
        claims_[0] = claims_[1] = Percent(Receivable(-1), plan_.claimShare * 100);
        l_.Open("電子記録債権", claims_[0] + claims_[1]);
        l_.Open("貸倒引当金", RoundTo(Percent(l_.Balance("売掛金") + l_.Balance("受取手形") +
                                                  l_.Balance("電子記録債権"),
                                              100),
                                      1000));
        // Stock: about a month of goods and materials, less of products and work in process;
        // the year before grew into it.
        for (const StockCount& count : kStockCounts) {
            const std::int64_t stock = OpeningStock(count.stock);
            l_.Open(count.stock, profile_.previousYear
                                     ? RoundTo(stock * kPreviousStockPercent / 100, 1000)
                                     : stock);
        }
        l_.Open("貯蔵品", RoundTo(sales / 100, 1000));
        l_.Open("前払費用", RoundTo(Percent(sales, 15) * 3, 1000));
        // Fixed assets at cost, their depreciation so far, deposits and investments.
        l_.Open("建物", plan_.building);
        l_.Open("建物減価償却累計額", plan_.buildingDepreciated);
        l_.Open("機械装置", plan_.machinery);
        l_.Open("機械装置減価償却累計額", plan_.machineryDepreciated);
        l_.Open("車両運搬具", plan_.vehicles);
        l_.Open("車両運搬具減価償却累計額", plan_.vehiclesDepreciated);
        l_.Open("工具器具備品", plan_.tools);
        l_.Open("工具器具備品減価償却累計額", plan_.toolsDepreciated);
        l_.Open("土地", plan_.land);
        l_.Open("ソフトウェア", plan_.software);
        l_.Open("差入保証金", plan_.officeRent * 6);
        l_.Open("投資有価証券", RoundTo(sales / 5, 1000000));
        l_.Open("保険積立金", RoundTo(sales / 10, 100000));
        // Liabilities: last month's invoices, bills due within three months, last month's
        // withholding and social insurance, last year's taxes, the loans and the allowances.
        l_.Open("買掛金", Payable(-1));
        for (int month = -3; month < 0; ++month) {
            const std::int64_t yen = Percent(Payable(-1), plan_.payByBill * 100) / 1000 * 1000;
            ownBills_.push_back({yen, month + 3, 0});
            l_.Open("支払手形", yen);
        }
        for (const Expense* expense : Expenses()) {
            if (expense->paidBy == PaidBy::NextMonth) {
                nextMonth_ += ExpenseOf(*expense, -1);
            }
        }
        l_.Open("未払金", nextMonth_);
        withheldTax_ = Percent(Payroll(), 500);
        withheldInsurance_ = Percent(Payroll(), 1500);
        companyInsurance_ = Percent(Payroll(), 1500);
        l_.Open("預り金", withheldTax_ + withheldInsurance_);
        l_.Open("未払費用", companyInsurance_);
        l_.Open("未払法人税等", RoundTo(sales * 18 / 100, 100000));
        l_.Open("未払消費税等", RoundTo(YearsConsumptionTax(), 1000));
        l_.Open("短期借入金", RoundTo(sales * 3 / 10, 10000000));
        l_.Open("長期借入金", plan_.longLoan);
        l_.Open("賞与引当金", RoundTo((plan_.factoryWages + plan_.officeSalaries) * 2 / 3, 1000));
        l_.Open("退職給付引当金", RoundTo(Payroll() * 3, 1000));
        l_.Open("資本金", plan_.capital);
        l_.Open("資本準備金", plan_.capitalReserve);
        l_.Open("利益準備金", plan_.legalReserve);
        l_.Open("別途積立金", plan_.generalReserve);
        l_.Open("自己株式", plan_.treasuryStock);
        l_.OpenBalancing("繰越利益剰余金");
    }

    void Month(int m) {
        const std::int64_t sales = Sales(m);
        const std::string monthText = std::to_string(FiscalStart(profile_).AddMonths(m).Month());
        // Early in the month: last month's bills for services, withholding tax, the year's
        // reversals and the taxes of the last year.
        if (m == 0) {
            l_.Book(0, 1, "保険料", "前払費用", l_.Balance("前払費用"), "前払保険料振替");
        }
        l_.Pay(m, 5, "未払金", "普通預金", nextMonth_, "前月分経費支払");
        nextMonth_ = 0;
        l_.Pay(m, 10, "預り金", "普通預金", withheldTax_, "源泉所得税納付");
        withheldTax_ = 0;
        l_.Pay(m, 31, "未払費用", "普通預金", companyInsurance_, "社会保険料納付（会社負担）");
        l_.Pay(m, 31, "預り金", "普通預金", withheldInsurance_, "社会保険料納付（本人負担）");
        companyInsurance_ = 0;
        withheldInsurance_ = 0;
        if (m == 7) {
            // The interim return, two months after the half year.
            l_.Pay(7, 30, "未払法人税等", "普通預金", interimTax_, "法人税等中間納付");
        }
        if (m == 1) {
            l_.Pay(1, 31, "未払法人税等", "普通預金", l_.Balance("未払法人税等"),
                   "法人税等確定納付");
            l_.Pay(1, 31, "未払消費税等", "普通預金", l_.Balance("未払消費税等"),
                   "消費税等確定納付");
        }
        // Sales on credit through the month.
        const std::int64_t product = ProductSales(m);
        BookSpread(m, "売掛金", "製品売上高", Gross(product, true), 4, "製品売上");
        BookSpread(m, "売掛金", "売上高", Gross(sales - product, true),
                   profile_.manufacturing ? 2 : 6, "商品売上");
        const std::int64_t returns =
            m % 3 == 1 ? RoundTo(Gross(Percent(sales - product, 150), true), 10) : 0;
        l_.Book(m, 18, "売上値引戻り高", "売掛金", returns, "返品");
        // Last month's receivables: transfers, bills, electronic claims; claims of two months
        // ago are settled.
        const std::int64_t due =
            l_.Balance("売掛金") - Gross(product, true) - Gross(sales - product, true) + returns;
        const std::int64_t byBills = Percent(due, plan_.billShare * 100) / 1000 * 1000;
        const std::int64_t byClaims = Percent(due, plan_.claimShare * 100) / 1000 * 1000;
        const std::int64_t claimDue = claims_[static_cast<std::size_t>(m % 2)];
        l_.Book(m, 15, "普通預金", "電子記録債権", claimDue, "電子記録債権決済");
        claims_[static_cast<std::size_t>(m % 2)] = byClaims;
        l_.Book(m, 20, "電子記録債権", "売掛金", byClaims, "電子記録債権発生");
        ReceiveBills(m, byBills, true);
        BookSpread(m, "当座預金", "売掛金", due - byBills - byClaims, 2, "売掛金回収", 20);
        // Bills: this month's discounted at the bank, those due settled.
        std::int64_t discounted = 0;
        std::int64_t endorsed = 0;
        for (const Bill& bill : bills_) {
            if (bill.maturity == m + 3 && bill.fate == 1) {
                l_.Book(m, 22, "当座預金", "割引手形", bill.yen, "手形割引");
                discounted += bill.yen;
            }
        }
        l_.Pay(m, 22, "手形売却損", "当座預金", RoundTo(discounted * 2 / 100 * 3 / 12, 10),
               "手形割引料");
        // Supplier invoices through the month.
        BookSpread(m, "材料仕入高", "買掛金", Materials(m), 3, "材料仕入");
        BookSpread(m, "仕入高", "買掛金", Goods(m), profile_.manufacturing ? 1 : 4, "商品仕入");
        BookSpread(m, "外注加工費", "買掛金", Subcontracting(m), 1, "外注加工");
        // Payroll on the 25th: net pay, and withholding with the employees' insurance kept.
        PayWages(m, "賃金", plan_.factoryWages, "工員賃金支給");
        PayWages(m, "給料手当", plan_.officeSalaries, "給与支給");
        PayWages(m, "役員報酬", plan_.officerPay, "役員報酬支給");
        if (m == 2 || m == 8) {
            Bonus(m);
        }
        // The loans: principal and interest on the 26th.
        const std::int64_t longLoan = l_.Balance("長期借入金");
        l_.Pay(m, 26, "支払利息", "普通預金",
               RoundTo(longLoan / 100 / 12 + l_.Balance("短期借入金") * 15 / 1000 / 12, 1),
               "借入金利息");
        l_.Pay(m, 26, "長期借入金", "普通預金",
               plan_.longLoan / 120 + (m > 4 ? plan_.machine / 60 : 0), "長期借入金返済");
        if (m == 4) {
            l_.Book(4, 10, "普通預金", "長期借入金", plan_.machine, "設備資金借入");
            l_.Book(4, 12, "機械装置", "未払金", plan_.machine, "機械装置取得");
        }
        if (m == 5) {
            l_.Pay(5, 10, "未払金", "当座預金", plan_.machine, "機械装置代金支払");
        }
        if (m == 6 && !profile_.previousYear) {
            // New this year: a building project, paid ahead out of a loan taken for it.
            const std::int64_t project = plan_.monthlySales;
            l_.Book(6, 10, "普通預金", "長期借入金", project, "建設資金借入");
            l_.Pay(6, 15, "建設仮勘定", "普通預金", project, "建設工事手付金");
        }
        if (m == 8) {
            l_.Book(8, 20, "工具器具備品", "未払金", RoundTo(plan_.tools / 12, 1000), "備品購入");
            nextMonth_ += RoundTo(plan_.tools / 12, 1000);
        }
        // Rent and expenses.
        l_.Pay(m, 27, "地代家賃", "普通預金", Gross(plan_.officeRent, true),
               "家賃（" + monthText + "月分）");
        for (const Expense* expense : Expenses()) {
            PayExpense(m, *expense);
        }
        // Month end: bills falling due, supplier payments, social insurance.
        for (const Bill& bill : bills_) {
            if (bill.maturity == m) {
                const char* kari = bill.fate == 1   ? "割引手形"
                                   : bill.fate == 2 ? "裏書手形"
                                                    : "当座預金";
                l_.Book(m, 31, kari, "受取手形", bill.yen,
                        bill.fate == 0 ? "手形期日入金" : "手形期日決済");
            }
            if (bill.maturity == m + 3 && bill.fate == 2) {
                endorsed += bill.yen;
                l_.Book(m, 30, "買掛金", "裏書手形", bill.yen, "手形裏書譲渡");
            }
        }
        std::erase_if(bills_, [m](const Bill& bill) { return bill.maturity <= m; });
        for (const Bill& bill : ownBills_) {
            if (bill.maturity == m) {
                l_.Pay(m, 31, "支払手形", "当座預金", bill.yen, "支払手形決済");
            }
        }
        std::erase_if(ownBills_, [m](const Bill& bill) { return bill.maturity <= m; });
        const std::int64_t payable = m == 0 ? Payable(-1) : Payable(m - 1);
        const std::int64_t ownBill =
            Percent(payable - endorsed, plan_.payByBill * 100) / 1000 * 1000;
        if (ownBill > 0) {
            l_.Book(m, 30, "買掛金", "支払手形", ownBill, "手形振出");
            ownBills_.push_back({ownBill, m + 3, 0});
        }
        PaySpread(m, "買掛金", "当座預金", payable - endorsed - ownBill, 2, "買掛金支払");
        Insurance(m, "法定福利費（製）", plan_.factoryWages);
        Insurance(m, "法定福利費", plan_.officeSalaries + plan_.officerPay);
        // The year's events: dividends at the general meeting, treasury stock, a retirement.
        if (m == 2) {
            Appropriate();
        }
        if (m == 8) {
            const std::int64_t cost = notes_.treasurySharesBought * kTreasuryPrice;
            l_.Pay(8, 15, "自己株式", "普通預金", cost, "自己株式の取得");
            changes_.push_back({5, &l_.Account("自己株式"), cost});
        }
        if (m == 9) {
            l_.Pay(9, 30, "退職給付引当金", "普通預金", RoundTo(Payroll() / 2, 1000), "退職金支払");
        }
        // Dividends on the investments and interest on the time deposit.
        if (m == 2) {
            l_.Book(2, 20, "普通預金", "受取配当金", Percent(l_.Balance("投資有価証券"), 200),
                    "配当金受取");
        }
        if (m == 8) {
            l_.Book(8, 30, "普通預金", "受取利息", Percent(l_.Balance("定期預金"), 2),
                    "定期預金利息");
        }
        // The current account keeps a month's sales; the rest goes to the ordinary deposit,
        // whose spare money repays the short-term loan.
        const std::int64_t surplus = l_.Balance("当座預金") - plan_.monthlySales;
        l_.Book(m, 31, "普通預金", "当座預金", surplus / 1000000 * 1000000, "預金振替");
        const std::int64_t shortLoan = l_.Balance("短期借入金");
        const std::int64_t spare = l_.Balance("普通預金") - plan_.monthlySales;
        if (shortLoan > 0 && spare > 0) {
            l_.Book(m, 31, "短期借入金", "普通預金",
                    std::min(shortLoan, spare / 10000000 * 10000000), "短期借入金返済");
        }
    }

    void BookSpread(int m, const char* kari, const char* kasi, std::int64_t total, double weight,
                    const char* tekiyou, int day = 0) {
        if (total <= 0 || !l_.Has(kari) || !l_.Has(kasi)) {
            return;
        }
        const std::vector<std::int64_t> pieces =
            Split(total, volume_.Pieces(weight), random_.split);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const int on = day != 0 ? day : 1 + static_cast<int>(i * 28 / pieces.size());
            l_.Book(m, on, kari, kasi, pieces[i], tekiyou);
        }
    }

    void PaySpread(int m, const char* kari, const char* bank, std::int64_t total, double weight,
                   const char* tekiyou) {
        if (total <= 0) {
            return;
        }
        for (const std::int64_t piece : Split(total, volume_.Pieces(weight), random_.split)) {
            l_.Pay(m, 31, kari, bank, piece, tekiyou);
        }
    }

    void PayWages(int m, const char* account, std::int64_t gross, const char* tekiyou) {
        if (gross <= 0 || !l_.Has(account)) {
            return;
        }
        const std::int64_t tax = Percent(gross, 500);
        const std::int64_t insurance = Percent(gross, 1500);
        l_.Pay(m, 25, account, "普通預金", gross - tax - insurance, tekiyou);
        l_.Book(m, 25, account, "預り金", tax + insurance, "源泉所得税・社会保険料預り");
        withheldTax_ += tax;
        withheldInsurance_ += insurance;
    }

    void Insurance(int m, const char* account, std::int64_t gross) {
        if (gross > 0 && l_.Has(account)) {
            const std::int64_t yen = Percent(gross, 1500);
            l_.Book(m, 31, account, "未払費用", yen, "社会保険料（会社負担）");
            companyInsurance_ += yen;
        }
    }

    // A month's pay in June and December; the summer one first uses the allowance.
    void Bonus(int m) {
        std::int64_t allowance = m == 2 ? l_.Balance("賞与引当金") : 0;
        const std::pair<const char*, std::int64_t> bonuses[] = {{"賞与（製）", plan_.factoryWages},
                                                                {"賞与", plan_.officeSalaries}};
        for (const auto& [account, gross] : bonuses) {
            if (gross <= 0 || !l_.Has(account)) {
                continue;
            }
            const std::int64_t tax = Percent(gross, 1000);
            const std::int64_t fromAllowance = std::min(allowance, gross - tax);
            l_.Pay(m, 10, "賞与引当金", "普通預金", fromAllowance, "賞与支給（引当金取崩）");
            allowance -= fromAllowance;
            l_.Pay(m, 10, account, "普通預金", gross - tax - fromAllowance, "賞与支給");
            l_.Book(m, 10, account, "預り金", tax, "賞与源泉所得税預り");
            withheldTax_ += tax;
        }
    }

    void PayExpense(int m, const Expense& expense) {
        if (!l_.Has(expense.name)) {
            return;
        }
        const std::int64_t yen = ExpenseOf(expense, m);
        if (expense.paidBy == PaidBy::PettyCash) {
            for (const std::int64_t piece : Split(yen, volume_.Pieces(1), random_.split)) {
                l_.Pay(m, 3 + static_cast<int>(random_.split.Between(0, 25)), expense.name,
                       "小口現金", piece, expense.name);
            }
            return;
        }
        if (expense.paidBy == PaidBy::NextMonth) {
            l_.Book(m, 31, expense.name, "未払金", yen, std::string(expense.name) + "（当月分）");
            nextMonth_ += yen;
            return;
        }
        // Small bank-paid items are settled once a quarter.
        std::int64_t& owed = owed_[expense.name];
        owed += yen;
        if (expense.hundredths >= 30 || m % 3 == 2) {
            l_.Pay(m, 27, expense.name, "普通預金", owed, expense.name);
            owed = 0;
        }
    }

    // The general meeting on the 25th of the year's third month; the dividend is paid on the
    // 28th.
    void Appropriate() {
        const std::int64_t dividend = notes_.dividend;
        const std::int64_t legal = dividend / 10;
        const std::int64_t voluntary = dividend / 2;
        const Date third = FiscalStart(profile_).AddMonths(2);
        notes_.meetingDate = Date::FromYmd(third.Year(), third.Month(), 25);
        notes_.dividendPaid = Date::FromYmd(third.Year(), third.Month(), 28);
        l_.Book(2, 25, "繰越利益剰余金", "未払配当金", dividend, "剰余金の配当");
        l_.Book(2, 25, "繰越利益剰余金", "利益準備金", legal, "利益準備金の積立");
        l_.Book(2, 25, "繰越利益剰余金", "別途積立金", voluntary, "別途積立金の積立");
        l_.Pay(2, 28, "未払配当金", "普通預金", dividend, "配当金支払");
        const ChartAccount* retained = &l_.Account("繰越利益剰余金");
        changes_.push_back({1, retained, -dividend});
        changes_.push_back({2, &l_.Account("利益準備金"), legal});
        changes_.push_back({2, retained, -legal});
        changes_.push_back({3, &l_.Account("別途積立金"), voluntary});
        changes_.push_back({3, retained, -voluntary});
    }

    void Quarter(int q) {
        Depreciate(q, "建物", "建物減価償却累計額", 300,
                   profile_.manufacturing ? "減価償却費（製）" : "減価償却費");
        Depreciate(q, "機械装置", "機械装置減価償却累計額", 1000,
                   profile_.manufacturing ? "減価償却費（製）" : "減価償却費");
        Depreciate(q, "車両運搬具", "車両運搬具減価償却累計額", 2000, "減価償却費");
        Depreciate(q, "工具器具備品", "工具器具備品減価償却累計額", 2000, "減価償却費");
        l_.Close(q, "減価償却費", "ソフトウェア",
                 std::min(Percent(plan_.software, 500), l_.Balance("ソフトウェア") - 1),
                 "ソフトウェア償却");
        if (q == 3) {
            YearEnd();
        }
        AccrueIncomeTaxes(l_, q, taxRate_, taxAccrued_);
        if (q == 1) {
            interimTax_ = l_.Balance("未払法人税等");
        }
    }

    void Depreciate(int q, const char* asset, const char* accumulated, std::int64_t yearly,
                    const char* expense) {
        const std::int64_t bookValue = l_.Balance(asset) - l_.Balance(accumulated);
        const std::int64_t yen =
            std::min(RoundTo(Percent(l_.Balance(asset), yearly) / 4, 1000), bookValue - 1);
        l_.Close(q, expense, accumulated, yen, "減価償却費計上");
    }

    void YearEnd() {
        // Stock counts: the opening stock goes to cost, the closing count comes back.
        // The year before counts the stock the data set's year opens with.
        for (const auto& [stock, cost] : kStockCounts) {
            const std::int64_t opening = l_.Balance(stock);
            const std::int64_t closing =
                profile_.previousYear
                    ? OpeningStock(stock)
                    : RoundTo(opening * random_.plan.Between(96, 110) / 100, 1000);
            const std::string opened = std::string("期首") + cost;
            const std::string closed = std::string("期末") + cost;
            l_.Close(3, opened.c_str(), stock, opening, "期首棚卸振替");
            l_.Close(3, stock, closed.c_str(), closing, "期末棚卸");
        }
        // Allowance for bad debts at 1 % of the receivables (difference method).
        const std::int64_t allowance = RoundTo(
            Percent(l_.Balance("売掛金") + l_.Balance("受取手形") + l_.Balance("電子記録債権"),
                    100),
            1000);
        const std::int64_t change = allowance - l_.Balance("貸倒引当金");
        l_.Close(3, "貸倒引当金繰入額", "貸倒引当金", change, "貸倒引当金繰入");
        l_.Close(3, "貸倒引当金", "貸倒引当金戻入額", -change, "貸倒引当金戻入");
        // Two thirds of next summer's bonus; a year's growth of the retirement allowance.
        l_.Close(3, "賞与引当金繰入額", "賞与引当金",
                 RoundTo((plan_.factoryWages + plan_.officeSalaries) * 2 / 3, 1000) -
                     l_.Balance("賞与引当金"),
                 "賞与引当金繰入");
        l_.Close(3, profile_.manufacturing ? "退職給付費用（製）" : "退職給付費用",
                 "退職給付引当金", RoundTo(plan_.factoryWages * 12 * 3 / 100, 1000),
                 "退職給付引当金繰入");
        l_.Close(3, "退職給付費用", "退職給付引当金",
                 RoundTo((plan_.officeSalaries + plan_.officerPay) * 12 * 3 / 100, 1000),
                 "退職給付引当金繰入");
        // Insurance paid ahead for the next three months.
        l_.Close(3, "前払費用", "保険料", RoundTo(Percent(plan_.monthlySales, 15) * 3, 1000),
                 "前払保険料計上");
        // Consumption tax: the tax received less the tax paid is owed.
        if (profile_.taxExcluded != 0) {
            const std::int64_t paid = l_.Balance("仮払消費税");
            l_.Close(3, "仮受消費税", "仮払消費税", paid, "消費税等相殺");
            l_.Close(3, "仮受消費税", "未払消費税等", l_.Balance("仮受消費税"), "未払消費税等計上");
        } else {
            l_.Close(3, "租税公課", "未払消費税等", l_.SalesTax() - l_.PurchaseTax(),
                     "未払消費税等計上");
        }
    }

    Ledger& l_;
    const DataSetProfile& profile_;
    CorporationPlan plan_;
    BookRandom& random_;
    Volume volume_;
    std::array<std::int64_t, 12> sales_{};
    std::int64_t taxRate_ = 3000;
    std::vector<Bill> bills_;
    std::vector<Bill> ownBills_;
    std::array<std::int64_t, 2> claims_{}; // electronic claims of the last two months
    std::int64_t nextMonth_ = 0;           // expenses billed this month, paid the next
    std::int64_t withheldTax_ = 0;
    std::int64_t withheldInsurance_ = 0;
    std::int64_t companyInsurance_ = 0;
    std::int64_t taxAccrued_ = 0;
    std::int64_t interimTax_ = 0;
    std::map<std::string, std::int64_t> owed_;
    std::vector<EquityChange> changes_;
    NoteFigures notes_;
};

} // namespace

CorporationYear KeepCorporationBooks(Ledger& ledger, const DataSetProfile& profile,
                                     BookRandom& random, Volume volume) {
    return Corporation(ledger, profile, random, volume).Run();
}

} // namespace zr::sample
