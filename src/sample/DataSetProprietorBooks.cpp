// The year of the demo sole proprietor: a shop selling for cash and on account, buying on
// account, with a part-timer, the owner's spouse on the payroll, rent, and the owner drawing a
// living from the business account. The owner puts money in rather than let the bank run dry.
#include "sample/DataSetBooks.h"

#include <array>

namespace zr::sample {
namespace {

constexpr std::int64_t kMonthlySales = 3000000; // tax included, an average month
constexpr int kCostPercent = 65;
constexpr std::int64_t kOpeningStock = 2500000;
// The year before opened with this share of the stock the data set's year opens with.
constexpr std::int64_t kPreviousStockPercent = 95;

class Proprietor {
public:
    Proprietor(Ledger& ledger, const DataSetProfile& profile, BookRandom& random, Volume volume)
        : l_(ledger), previousYear_(profile.previousYear), random_(random), volume_(volume) {
        for (std::size_t month = 0; month < sales_.size(); ++month) {
            sales_[month] = RoundTo(kMonthlySales * random_.plan.Between(85, 115) / 100, 1000);
        }
        l_.SetLender("事業主借", 1000000, "事業主より入金");
    }

    void Run() {
        l_.Open("現金", 300000);
        l_.Open("普通預金", 4000000);
        l_.Open("売掛金", kMonthlySales * 3 / 10);
        l_.Open("商品",
                previousYear_ ? kOpeningStock * kPreviousStockPercent / 100 : kOpeningStock);
        l_.Open("建物", 10000000);
        l_.Open("建物減価償却累計額", 4000000);
        l_.Open("工具器具備品", 800000);
        l_.Open("買掛金", kMonthlySales * kCostPercent / 100);
        l_.Open("未払金", 60000);
        l_.OpenBalancing("元入金");
        for (int m = 0; m < 12; ++m) {
            Month(m);
            l_.Flush();
        }
        YearEnd();
        l_.Flush();
    }

private:
    void Month(int m) {
        const std::int64_t sales = sales_[static_cast<std::size_t>(m)];
        const std::int64_t onAccount = RoundTo(sales * 3 / 10, 1000);
        // Last month's account customers and suppliers, and the utilities bill.
        l_.Book(m, 10, "普通預金", "売掛金", l_.Balance("売掛金"), "売掛金回収");
        l_.Pay(m, 5, "未払金", "普通預金", l_.Balance("未払金"), "前月分水道光熱費支払");
        l_.Pay(m, 25, "買掛金", "普通預金", l_.Balance("買掛金"), "買掛金支払");
        // The month's trade.
        Spread(m, "現金", "売上高", sales - onAccount, 6, "現金売上");
        Spread(m, "売掛金", "売上高", onAccount, 2, "掛売上");
        Spread(m, "仕入高", "買掛金", RoundTo(sales * kCostPercent / 100, 10), 3, "仕入");
        // Takings go to the bank, the float stays.
        l_.Book(m, 28, "普通預金", "現金", (l_.Balance("現金") - 300000) / 1000 * 1000,
                "売上金預入");
        l_.Pay(m, 25, "給料賃金", "普通預金", 150000, "パート給料");
        l_.Pay(m, 25, "専従者給与", "普通預金", 200000, "専従者給与");
        l_.Pay(m, 27, "地代家賃", "普通預金", 162000, "店舗家賃");
        l_.Pay(m, 27, "通信費", "普通預金", RoundTo(18000 + random_.plan.Between(0, 6000), 10),
               "電話料金");
        l_.Book(m, 31, "水道光熱費", "未払金", RoundTo(45000 + random_.plan.Between(0, 30000), 10),
                "電気・水道料金");
        for (const auto& [account, yen] : std::array<std::pair<const char*, std::int64_t>, 3>{
                 {{"消耗品費", 30000}, {"旅費交通費", 20000}, {"雑費", 10000}}}) {
            for (const std::int64_t piece : Split(yen, volume_.Pieces(0.5), random_.split)) {
                l_.Pay(m, 2 + static_cast<int>(random_.split.Between(0, 26)), account, "現金",
                       piece, account);
            }
        }
        // Taxes: last year's consumption tax in March, property tax and business tax.
        if (m == 2) {
            l_.Pay(2, 31, "租税公課", "普通預金", 820000, "消費税及び地方消費税納付");
        }
        if (m == 4 || m == 7 || m == 11) {
            l_.Pay(m, 30, "租税公課", "普通預金", 45000, "固定資産税");
        }
        if (m == 7 || m == 10) {
            l_.Pay(m, 31, "租税公課", "普通預金", 60000, "個人事業税");
        }
        if (m == 5) {
            l_.Book(5, 20, "普通預金", "雑収入", 36000, "協賛金収入");
        }
        l_.Pay(m, 28, "事業主貸", "普通預金", 350000, "生活費");
    }

    void YearEnd() {
        l_.Close(3, "減価償却費", "建物減価償却累計額", 400000, "減価償却費計上");
        l_.Close(3, "減価償却費", "工具器具備品", 200000, "減価償却費計上");
        const std::int64_t opening = l_.Balance("商品");
        l_.Close(3, "期首商品棚卸高", "商品", opening, "期首棚卸振替");
        // The year before counts the stock the data set's year opens with.
        l_.Close(3, "商品", "期末商品棚卸高",
                 previousYear_ ? kOpeningStock
                               : RoundTo(opening * random_.plan.Between(94, 108) / 100, 1000),
                 "期末棚卸");
    }

    void Spread(int m, const char* kari, const char* kasi, std::int64_t total, double weight,
                const char* tekiyou) {
        const std::vector<std::int64_t> pieces =
            Split(total, volume_.Pieces(weight), random_.split);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            l_.Book(m, 1 + static_cast<int>(i * 28 / pieces.size()), kari, kasi, pieces[i],
                    tekiyou);
        }
    }

    Ledger& l_;
    bool previousYear_;
    BookRandom& random_;
    Volume volume_;
    std::array<std::int64_t, 12> sales_{};
};

} // namespace

void KeepProprietorBooks(Ledger& ledger, const DataSetProfile& profile, BookRandom& random,
                         Volume volume) {
    Proprietor(ledger, profile, random, volume).Run();
}

} // namespace zr::sample
