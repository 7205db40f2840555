#include "sample/DataSetJournal.h"

#include <algorithm>
#include <stdexcept>

namespace zr::sample {
namespace {

constexpr std::int64_t kTaxRatePercent = 8; // the rate of the demo years

struct Template {
    const char* kari;
    const char* kasi;
    int weight;
    std::int64_t minYen;
    std::int64_t maxYen;
    const char* tekiyou;
    const char* facility = ""; // "" any facility (medical), else that facility
};

// Ordinary business of a corporation; templates whose accounts the chart lacks are dropped.
const Template kCorporationTemplates[] = {
    {"売掛金", "売上高", 12, 50000, 3000000, "商品売上"},
    {"売掛金", "製品売上高", 12, 100000, 5000000, "製品売上"},
    {"現金", "売上高", 3, 1000, 100000, "店頭売上"},
    {"普通預金", "売掛金", 12, 50000, 3000000, "売掛金回収"},
    {"受取手形", "売掛金", 3, 100000, 2000000, "手形受取"},
    {"電子記録債権", "売掛金", 1, 100000, 2000000, "電子記録債権発生"},
    {"当座預金", "受取手形", 2, 100000, 1500000, "手形期日入金"},
    {"当座預金", "割引手形", 1, 100000, 1000000, "手形割引"},
    {"割引手形", "受取手形", 1, 100000, 900000, "割引手形決済"},
    {"買掛金", "裏書手形", 1, 100000, 800000, "手形裏書譲渡"},
    {"裏書手形", "受取手形", 1, 100000, 700000, "裏書手形決済"},
    {"手形売却損", "当座預金", 1, 1000, 20000, "手形割引料"},
    {"売上値引戻り高", "売掛金", 1, 1000, 100000, "返品"},
    {"仕入高", "買掛金", 6, 50000, 2000000, "商品仕入"},
    {"買掛金", "仕入値引戻し高", 1, 1000, 50000, "仕入値引"},
    {"材料仕入高", "買掛金", 8, 50000, 2000000, "材料仕入"},
    {"外注加工費", "買掛金", 3, 50000, 1000000, "外注加工"},
    {"買掛金", "当座預金", 10, 50000, 3000000, "買掛金支払"},
    {"買掛金", "支払手形", 2, 100000, 2000000, "手形振出"},
    {"支払手形", "当座預金", 2, 100000, 1800000, "支払手形決済"},
    {"給料手当", "普通預金", 3, 200000, 3000000, "給与支給"},
    {"役員報酬", "普通預金", 1, 300000, 1000000, "役員報酬支給"},
    {"法定福利費", "普通預金", 1, 50000, 500000, "社会保険料"},
    {"賃金", "普通預金", 3, 200000, 3000000, "工員賃金支給"},
    {"法定福利費（製）", "普通預金", 1, 50000, 400000, "社会保険料（工場）"},
    {"預り金", "普通預金", 1, 10000, 300000, "源泉所得税納付"},
    {"普通預金", "受取利息", 1, 10, 5000, "預金利息"},
    {"普通預金", "受取配当金", 1, 1000, 50000, "配当金受取"},
    {"普通預金", "雑収入", 1, 1000, 100000, "雑収入"},
    {"支払利息", "普通預金", 1, 1000, 100000, "借入金利息"},
    {"雑損失", "現金", 1, 100, 10000, "現金過不足"},
    {"普通預金", "短期借入金", 1, 1000000, 5000000, "短期借入"},
    {"短期借入金", "普通預金", 1, 500000, 3000000, "短期借入金返済"},
    {"長期借入金", "普通預金", 1, 100000, 1000000, "長期借入金返済"},
    {"前払費用", "普通預金", 1, 10000, 300000, "前払保険料"},
    {"仮払金", "現金", 1, 10000, 100000, "出張仮払"},
    {"小口現金", "普通預金", 1, 10000, 100000, "小口現金補充"},
    {"工具器具備品", "未払金", 1, 100000, 1000000, "備品購入"},
    {"未払金", "普通預金", 2, 10000, 1000000, "未払金支払"},
    {"普通預金", "固定資産売却益", 1, 100000, 500000, "車両売却"},
    {"固定資産除却損", "工具器具備品", 1, 10000, 100000, "備品除却"},
};

const Template kIndividualTemplates[] = {
    {"売掛金", "売上高", 10, 10000, 800000, "売上"},
    {"現金", "売上高", 6, 1000, 80000, "現金売上"},
    {"普通預金", "売掛金", 10, 10000, 800000, "売掛金回収"},
    {"仕入高", "買掛金", 8, 10000, 500000, "仕入"},
    {"買掛金", "普通預金", 8, 10000, 500000, "買掛金支払"},
    {"事業主貸", "普通預金", 2, 50000, 300000, "生活費"},
    {"普通預金", "事業主借", 1, 10000, 100000, "個人口座より入金"},
    {"普通預金", "雑収入", 1, 1000, 30000, "雑収入"},
    {"給料賃金", "普通預金", 2, 100000, 300000, "給料支給"},
    {"専従者給与", "普通預金", 1, 100000, 200000, "専従者給与"},
    {"未払金", "普通預金", 1, 10000, 100000, "未払金支払"},
};

const Template kMedicalTemplates[] = {
    {"医業未収金", "入院診療収益", 10, 100000, 3000000, "入院診療報酬", "01"},
    {"医業未収金", "外来診療収益", 10, 10000, 1000000, "外来診療報酬", "01"},
    {"現金", "外来診療収益", 6, 1000, 50000, "外来窓口収入", "01"},
    {"現金", "その他医業収益", 1, 1000, 50000, "文書料", "01"},
    {"医業未収金", "介護保険収益", 8, 100000, 2000000, "介護報酬", "02"},
    {"現金", "利用者負担収益", 3, 1000, 80000, "利用者負担金", "02"},
    {"普通預金", "医業未収金", 12, 100000, 3000000, "診療報酬入金"},
    {"医薬品費", "買掛金", 5, 50000, 1000000, "医薬品購入", "01"},
    {"診療材料費", "買掛金", 4, 10000, 500000, "診療材料購入"},
    {"買掛金", "普通預金", 8, 50000, 1500000, "買掛金支払"},
    {"給料", "普通預金", 6, 200000, 5000000, "給与支給"},
    {"賞与", "普通預金", 1, 500000, 5000000, "賞与支給"},
    {"法定福利費", "普通預金", 2, 50000, 800000, "社会保険料"},
    {"預り金", "普通預金", 1, 10000, 300000, "源泉所得税納付"},
    {"委託費", "普通預金", 2, 50000, 800000, "給食委託"},
    {"器機賃借料", "普通預金", 1, 10000, 300000, "医療機器リース"},
    {"研修費", "現金", 1, 5000, 100000, "学会参加費"},
    {"水道光熱費", "普通預金", 2, 50000, 500000, "電気料金"},
    {"消耗品費", "現金", 2, 1000, 50000, "事務用品"},
    {"普通預金", "受取利息", 1, 10, 3000, "預金利息"},
    {"支払利息", "普通預金", 1, 10000, 200000, "借入金利息"},
    {"長期借入金", "普通預金", 1, 500000, 1000000, "長期借入金返済"},
};

// Expense accounts paid out of cash or the bank with the account's own tax code.
bool IsPlainExpense(const ChartAccount& account) {
    const bool expenseGroup = account.groupM1 == "6100" || account.groupM1 == "5700";
    for (const char* excluded :
         {"減価償却", "引当金", "退職給付", "役員報酬", "給料", "賞与", "法定福利", "退職金"}) {
        if (account.name.find(excluded) != std::string::npos) {
            return false;
        }
    }
    return expenseGroup && account.mstRec < 98;
}

struct ResolvedTemplate {
    const ChartAccount* kari;
    const ChartAccount* kasi;
    int weight;
    std::int64_t minYen;
    std::int64_t maxYen;
    std::string tekiyou;
    std::string facility;
};

class JournalWriter {
public:
    JournalWriter(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                  const std::function<void(const JournalLine&)>& sink)
        : profile_(profile), chart_(chart), sink_(sink), start_(FiscalStart(profile)) {}

    // Books one line when both accounts exist; amount 0 books nothing.
    void Book(int monthOffset, int day, int period, const char* kari, const char* kasi,
              std::int64_t amount, const std::string& tekiyou, const std::string& facility = "") {
        const ChartAccount* debit = FindAccountOrNull(chart_, kari);
        const ChartAccount* credit = FindAccountOrNull(chart_, kasi);
        if (debit != nullptr && credit != nullptr && amount > 0) {
            Book(monthOffset, day, period, *debit, *credit, amount, tekiyou, facility);
        }
    }

    void Book(int monthOffset, int day, int period, const ChartAccount& kari,
              const ChartAccount& kasi, std::int64_t amount, const std::string& tekiyou,
              const std::string& facility) {
        JournalLine line;
        const Date month = start_.AddMonths(monthOffset);
        line.date = Date::FromYmd(month.Year(), month.Month(),
                                  std::min(day, Date::DaysInMonth(month.Year(), month.Month())));
        line.period = period;
        line.kari = &kari;
        line.kasi = &kasi;
        line.amount = amount;
        line.kariTaxCode = kari.taxCode;
        line.kasiTaxCode = kasi.taxCode;
        // Only the side that carries the transaction's own tax code is taxed.
        if (IsTaxedCode(kari.taxCode)) {
            line.kasiTaxCode = 810;
        } else if (IsTaxedCode(kasi.taxCode)) {
            line.kariTaxCode = 810;
        }
        if (IsTaxedCode(line.kariTaxCode) || IsTaxedCode(line.kasiTaxCode)) {
            line.tax = amount * kTaxRatePercent / (100 + kTaxRatePercent);
        }
        line.facility = facility;
        if (profile_.dataType == 3 && line.facility.empty()) {
            line.facility = "01";
        }
        line.tekiyou = tekiyou;
        sink_(line);
        ++count_;
    }

    int Count() const { return count_; }

private:
    const DataSetProfile& profile_;
    const std::vector<ChartAccount>& chart_;
    const std::function<void(const JournalLine&)>& sink_;
    Date start_;
    int count_ = 0;
};

std::int64_t Round(std::int64_t yen, std::int64_t unit) {
    return yen / unit * unit;
}

std::int64_t OpeningOf(const std::map<std::string, std::int64_t>& openings,
                       const std::vector<ChartAccount>& chart, const char* name) {
    const ChartAccount* account = FindAccountOrNull(chart, name);
    if (account == nullptr) {
        return 0;
    }
    auto it = openings.find(account->kcode);
    return it == openings.end() ? 0 : it->second;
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

std::map<std::string, std::int64_t> MakeOpenings(const DataSetProfile& profile,
                                                 const std::vector<ChartAccount>& chart,
                                                 DataSetRandom& random) {
    const char* balancing = profile.dataType == 2   ? "元入金"
                            : profile.dataType == 3 ? "前期繰越利益"
                                                    : "繰越利益剰余金";
    const ChartAccount& balancer = FindAccount(chart, balancing);
    std::map<std::string, std::int64_t> openings;
    std::int64_t debitMinusCredit = 0;
    for (const ChartAccount& account : chart) {
        if (account.bspl != "B" || account.groupM1 == "9900" || &account == &balancer) {
            continue;
        }
        // Tax accounts, owner's accounts and the contra bills start the year empty.
        if (account.name.find("消費税") != std::string::npos ||
            account.name.find("事業主") != std::string::npos ||
            account.name.find("割引手形") != std::string::npos ||
            account.name.find("裏書手形") != std::string::npos ||
            account.name == "新株式申込証拠金") {
            continue;
        }
        std::int64_t yen;
        if (account.taishaku == 2 || account.taishaku == 4) {
            yen = Round(random.Between(100000, 5000000), 1000); // contra accounts stay small
        } else if (account.DebitNature()) {
            yen = Round(random.Between(1000000, 30000000), 1000);
        } else {
            yen = Round(random.Between(500000, 10000000), 1000);
        }
        openings[account.kcode] = yen;
        debitMinusCredit += account.DebitNature() ? yen : -yen;
    }
    // The balancing account is credit-natured; the assets are chosen large enough that it
    // stays positive in practice, and it simply turns negative (a deficit) otherwise.
    openings[balancer.kcode] = debitMinusCredit;
    return openings;
}

std::vector<EquityChange> GenerateJournal(const DataSetProfile& profile,
                                          const std::vector<ChartAccount>& chart,
                                          const std::map<std::string, std::int64_t>& openings,
                                          DataSetRandom& random, int lineCount,
                                          const std::function<void(const JournalLine&)>& sink) {
    JournalWriter writer(profile, chart, sink);
    std::vector<EquityChange> changes;

    // Opening inventories go to the cost accounts on the first day.
    const std::pair<const char*, const char*> inventories[] = {
        {"期首商品棚卸高", "商品"},
        {"期首製品棚卸高", "製品"},
        {"期首材料棚卸高", "原材料"},
        {"期首仕掛品棚卸高", "仕掛品"},
    };
    for (const auto& [cost, stock] : inventories) {
        writer.Book(0, 1, 1, cost, stock, OpeningOf(openings, chart, stock), "期首棚卸振替");
    }

    // Appropriation of the previous year's profit at the general meeting (third month).
    if (profile.dataType == 1) {
        const std::int64_t dividend = Round(random.Between(1000000, 3000000), 10000);
        const std::int64_t legal = dividend / 10;
        const std::int64_t voluntary = Round(random.Between(500000, 2000000), 10000);
        const std::int64_t treasury = Round(random.Between(300000, 1000000), 10000);
        const ChartAccount& retained = FindAccount(chart, "繰越利益剰余金");
        writer.Book(2, 25, 3, "繰越利益剰余金", "未払配当金", dividend, "剰余金の配当");
        writer.Book(2, 28, 3, "未払配当金", "普通預金", dividend, "配当金支払");
        writer.Book(2, 25, 3, "繰越利益剰余金", "利益準備金", legal, "利益準備金の積立");
        writer.Book(2, 25, 3, "繰越利益剰余金", "別途積立金", voluntary, "別途積立金の積立");
        writer.Book(8, 15, 10, "自己株式", "普通預金", treasury, "自己株式の取得");
        changes = {
            {1, &retained, -dividend},  {2, &FindAccount(chart, "利益準備金"), legal},
            {2, &retained, -legal},     {3, &FindAccount(chart, "別途積立金"), voluntary},
            {3, &retained, -voluntary}, {5, &FindAccount(chart, "自己株式"), treasury},
        };
    } else if (profile.dataType == 3) {
        writer.Book(2, 25, 3, "前期繰越利益", "別途積立金",
                    Round(random.Between(500000, 2000000), 10000), "別途積立金の積立");
    }

    // Depreciation in each adjustment period.
    const std::pair<const char*, const char*> depreciation[] = {
        {"減価償却費", "建物減価償却累計額"},
        {"減価償却費（製）", "機械装置減価償却累計額"},
        {"減価償却費", "車両運搬具減価償却累計額"},
        {"減価償却費", "工具器具備品減価償却累計額"},
        {"減価償却費", "医療用器械備品減価償却累計額"},
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (const auto& [expense, contra] : depreciation) {
            writer.Book(quarter * 3 + 2, 31, quarter * 4 + 4, expense, contra,
                        Round(random.Between(100000, 800000), 1000), "減価償却");
        }
    }

    // Year-end closing: stock counts, allowances and income taxes in the last period.
    const std::pair<const char*, const char*> closingStock[] = {
        {"商品", "期末商品棚卸高"},
        {"製品", "期末製品棚卸高"},
        {"原材料", "期末材料棚卸高"},
        {"仕掛品", "期末仕掛品棚卸高"},
    };
    for (const auto& [stock, cost] : closingStock) {
        writer.Book(11, 31, 16, stock, cost, Round(random.Between(1000000, 20000000), 1000),
                    "期末棚卸");
    }
    writer.Book(11, 31, 16, "貸倒引当金繰入額", "貸倒引当金",
                Round(random.Between(100000, 500000), 1000), "貸倒引当金繰入");
    writer.Book(11, 31, 16, "賞与引当金繰入額", "賞与引当金",
                Round(random.Between(500000, 3000000), 1000), "賞与引当金繰入");
    writer.Book(11, 31, 16, "退職給付費用", "退職給付引当金",
                Round(random.Between(200000, 1500000), 1000), "退職給付引当金繰入");
    writer.Book(11, 31, 16, "法人税、住民税及び事業税", "未払法人税等",
                Round(random.Between(1000000, 5000000), 100), "法人税等計上");

    // The ordinary business fills the rest of the journal.
    std::vector<ResolvedTemplate> templates;
    auto addTemplates = [&](const auto& list) {
        for (const Template& t : list) {
            const ChartAccount* kari = FindAccountOrNull(chart, t.kari);
            const ChartAccount* kasi = FindAccountOrNull(chart, t.kasi);
            if (kari != nullptr && kasi != nullptr) {
                templates.push_back(
                    {kari, kasi, t.weight, t.minYen, t.maxYen, t.tekiyou, t.facility});
            }
        }
    };
    if (profile.dataType == 2) {
        addTemplates(kIndividualTemplates);
    } else if (profile.dataType == 3) {
        addTemplates(kMedicalTemplates);
    } else {
        addTemplates(kCorporationTemplates);
    }
    const ChartAccount* cash = FindAccountOrNull(chart, "現金");
    const ChartAccount* bank = FindAccountOrNull(chart, "普通預金");
    for (const ChartAccount& account : chart) {
        if (IsPlainExpense(account) && cash != nullptr && bank != nullptr) {
            templates.push_back({&account, account.taxCode == 540 ? bank : cash, 1, 1000, 300000,
                                 account.name + "支払", ""});
        }
    }
    if (templates.empty()) {
        throw std::logic_error("demo chart without journal templates");
    }
    int totalWeight = 0;
    for (const ResolvedTemplate& t : templates) {
        totalWeight += t.weight;
    }
    while (writer.Count() < lineCount) {
        std::int64_t pick = random.Between(0, totalWeight - 1);
        const ResolvedTemplate* chosen = &templates.front();
        for (const ResolvedTemplate& t : templates) {
            if (pick < t.weight) {
                chosen = &t;
                break;
            }
            pick -= t.weight;
        }
        const int monthOffset = static_cast<int>(random.Between(0, 11));
        const int day = static_cast<int>(random.Between(1, 28));
        const std::int64_t amount = Round(random.Between(chosen->minYen, chosen->maxYen), 10);
        std::string facility = chosen->facility;
        if (profile.dataType == 3 && facility.empty()) {
            facility = random.Between(0, 2) == 0 ? "02" : "01";
        }
        writer.Book(monthOffset, day, PeriodOfMonthOffset(monthOffset), *chosen->kari,
                    *chosen->kasi, std::max<std::int64_t>(amount, 10), chosen->tekiyou, facility);
    }
    return changes;
}

} // namespace zr::sample
