/*
 * Builds a demo data set's chart of accounts from fixed tables for corporations (with an extra
 * table for manufacturing), sole proprietors and medical corporations. MakeChart picks tables by
 * the profile's data type and hands each to Append, which numbers the accounts in chart order and
 * derives their sub-record and line numbers per GROUPM1 code, their balance-sheet or
 * income-statement side and their tax code. FixedAccountNames lists the accounts a data type must
 * carry, and FindAccount and FindAccountOrNull look accounts up by name in a built chart.
 */
#include "sample/DataSetChart.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace zr::sample {
namespace {

// taxCode 0 means the non-taxable "810". subRec and mstRec 0 mean "next in the statement code".
struct Row {
    const char* name;
    // In the tables 1 sits on assets and expenses, 3 on liabilities, equity and revenue, 2 on
    // accounts set against assets, such as accumulated depreciation and discounted notes, and 4 on
    // those set against equity or revenue, such as treasury stock and sales returns.
    int taishaku;
    // Four-digit codes compared as strings: Append uses groupM1 to choose the B or P side and to
    // count sub-records per code.
    const char* groupM1;
    const char* groupM2;
    int taxCode = 0;
    // A nonzero subRec pins the number, as the proprietor's 事業主貸 at 24 does; it also moves the
    // counter for that code, so an unpinned account after it would get 25.
    int subRec = 0;
    // A nonzero mstRec pins the line number, as the proprietor's 雑収入 and 専従者給与 at 98 do,
    // regardless of firstLine.
    int mstRec = 0;
};

// In the tables kSales marks taxable revenue such as 売上高 and 雑収入, kNonTaxed interest received and
// medical treatment revenue, kNonTaxedIn interest paid, insurance and dues, and kPurchase most
// expenses.
constexpr int kSales = 110;      // 課税売上
constexpr int kPurchase = 511;   // 課税売上対応課税仕入
constexpr int kNonTaxed = 130;   // 非課税売上
constexpr int kNonTaxedIn = 540; // 非課税仕入

// Every statement code the balance-sheet and income-statement builders know for corporations.
const Row kCorporation[] = {
    {"現金", 1, "1100", "1110"},
    {"小口現金", 1, "1100", "1110"},
    {"当座預金", 1, "1100", "1110"},
    {"普通預金", 1, "1100", "1110"},
    {"定期預金", 1, "1100", "1110"},
    {"受取手形", 1, "1100", "1130"},
    {"割引手形", 2, "1100", "1130"},
    {"裏書手形", 2, "1100", "1130"},
    {"売掛金", 1, "1100", "1130"},
    {"電子記録債権", 1, "1100", "1130"},
    {"有価証券", 1, "1100", "1140"},
    {"貸倒引当金", 2, "1100", "1150"},
    {"商品", 1, "1200", "1210"},
    {"製品", 1, "1200", "1210"},
    {"原材料", 1, "1200", "1210"},
    {"仕掛品", 1, "1200", "1210"},
    {"貯蔵品", 1, "1200", "1210"},
    {"前渡金", 1, "1300", "1310"},
    {"前払費用", 1, "1300", "1310"},
    {"未収入金", 1, "1300", "1310"},
    {"短期貸付金", 1, "1300", "1310"},
    {"立替金", 1, "1300", "1310"},
    {"仮払金", 1, "1300", "1310"},
    {"仮払消費税", 1, "1300", "1310"},
    {"建物", 1, "1400", "1410"},
    {"建物減価償却累計額", 2, "1400", "1410"},
    {"建物附属設備", 1, "1400", "1410"},
    {"構築物", 1, "1400", "1410"},
    {"機械装置", 1, "1400", "1410"},
    {"機械装置減価償却累計額", 2, "1400", "1410"},
    {"車両運搬具", 1, "1400", "1410"},
    {"車両運搬具減価償却累計額", 2, "1400", "1410"},
    {"工具器具備品", 1, "1400", "1410"},
    {"工具器具備品減価償却累計額", 2, "1400", "1410"},
    {"土地", 1, "1400", "1410"},
    {"建設仮勘定", 1, "1400", "1410"},
    {"ソフトウェア", 1, "1600", "1610"},
    {"電話加入権", 1, "1600", "1610"},
    {"特許権", 1, "1600", "1610"},
    {"投資有価証券", 1, "1700", "1710"},
    {"関係会社株式", 1, "1700", "1710"},
    {"出資金", 1, "1700", "1710"},
    {"長期貸付金", 1, "1700", "1710"},
    {"差入保証金", 1, "1700", "1710"},
    {"長期前払費用", 1, "1700", "1710"},
    {"保険積立金", 1, "1700", "1710"},
    {"創立費", 1, "1800", "1810"},
    {"開業費", 1, "1800", "1810"},
    {"開発費", 1, "1800", "1810"},
    {"支払手形", 3, "2100", "2110"},
    {"買掛金", 3, "2100", "2110"},
    {"短期借入金", 3, "2100", "2110"},
    {"未払金", 3, "2100", "2110"},
    {"未払費用", 3, "2100", "2110"},
    {"未払法人税等", 3, "2100", "2110"},
    {"未払消費税等", 3, "2100", "2110"},
    {"未払配当金", 3, "2100", "2110"},
    {"前受金", 3, "2100", "2110"},
    {"預り金", 3, "2100", "2110"},
    {"仮受金", 3, "2100", "2110"},
    {"仮受消費税", 3, "2100", "2110"},
    {"賞与引当金", 3, "2100", "2110"},
    {"社債", 3, "2200", "2210"},
    {"長期借入金", 3, "2200", "2210"},
    {"退職給付引当金", 3, "2200", "2210"},
    {"長期未払金", 3, "2200", "2210"},
    {"特別修繕引当金", 3, "2300", "2310"},
    {"資本金", 3, "3100", "3100"},
    {"新株式申込証拠金", 3, "3150", "3150"},
    {"資本準備金", 3, "3200", "3200"},
    {"その他資本剰余金", 3, "3220", "3220"},
    {"利益準備金", 3, "3300", "3300"},
    {"別途積立金", 3, "3320", "3320"},
    {"繰越利益剰余金", 3, "3340", "3340"},
    {"自己株式", 4, "3400", "3400"},
    {"その他有価証券評価差額金", 3, "3500", "3500"},
    {"新株予約権", 3, "3600", "3600"},
    {"売上高", 3, "4100", "4110", kSales},
    {"製品売上高", 3, "4100", "4110", kSales},
    {"売上値引戻り高", 4, "4100", "4110", 310},
    {"期首商品棚卸高", 1, "5100", "5260"},
    {"期首製品棚卸高", 1, "5100", "5260"},
    {"仕入高", 1, "5200", "5270", kPurchase},
    {"仕入値引戻し高", 2, "5200", "5270", 561},
    {"期末商品棚卸高", 2, "5300", "5310"},
    {"期末製品棚卸高", 2, "5300", "5310"},
    {"役員報酬", 1, "6100", "6110"},
    {"給料手当", 1, "6100", "6110"},
    {"賞与", 1, "6100", "6110"},
    {"退職金", 1, "6100", "6110"},
    {"法定福利費", 1, "6100", "6110"},
    {"福利厚生費", 1, "6100", "6110", kPurchase},
    {"荷造運賃", 1, "6100", "6110", kPurchase},
    {"広告宣伝費", 1, "6100", "6110", kPurchase},
    {"交際費", 1, "6100", "6110", kPurchase},
    {"会議費", 1, "6100", "6110", kPurchase},
    {"旅費交通費", 1, "6100", "6110", kPurchase},
    {"通信費", 1, "6100", "6110", kPurchase},
    {"販売手数料", 1, "6100", "6110", kPurchase},
    {"販売促進費", 1, "6100", "6110", kPurchase},
    {"消耗品費", 1, "6100", "6110", kPurchase},
    {"事務用品費", 1, "6100", "6110", kPurchase},
    {"修繕費", 1, "6100", "6110", kPurchase},
    {"水道光熱費", 1, "6100", "6110", kPurchase},
    {"新聞図書費", 1, "6100", "6110", kPurchase},
    {"諸会費", 1, "6100", "6110", kNonTaxedIn},
    {"支払手数料", 1, "6100", "6110", kPurchase},
    {"車両費", 1, "6100", "6110", kPurchase},
    {"地代家賃", 1, "6100", "6110", kPurchase},
    {"賃借料", 1, "6100", "6110", kPurchase},
    {"保険料", 1, "6100", "6110", kNonTaxedIn},
    {"租税公課", 1, "6100", "6110"},
    {"減価償却費", 1, "6100", "6110"},
    {"貸倒引当金繰入額", 1, "6100", "6110"},
    {"賞与引当金繰入額", 1, "6100", "6110"},
    {"退職給付費用", 1, "6100", "6110"},
    // Exercises CP932 characters outside JIS X 0208 proper (～ U+FF5E, ① U+2460).
    {"研究開発費～試作①", 1, "6100", "6110", kPurchase},
    {"寄付金", 1, "6100", "6110"},
    {"リース料", 1, "6100", "6110", kPurchase},
    {"雑費", 1, "6100", "6110", kPurchase},
    {"受取利息", 3, "7100", "7110", kNonTaxed},
    {"受取配当金", 3, "7100", "7110"},
    {"有価証券売却益", 3, "7100", "7110", kNonTaxed},
    {"雑収入", 3, "7100", "7110", kSales},
    {"支払利息", 1, "7200", "7210", kNonTaxedIn},
    {"手形売却損", 1, "7200", "7210", kNonTaxedIn},
    {"有価証券売却損", 1, "7200", "7210"},
    {"雑損失", 1, "7200", "7210"},
    {"固定資産売却益", 3, "8100", "8110", kSales},
    {"貸倒引当金戻入額", 3, "8100", "8110"},
    {"固定資産売却損", 1, "8200", "8210"},
    {"固定資産除却損", 1, "8200", "8210"},
    {"災害による損失", 1, "8200", "8210"},
    {"法人税、住民税及び事業税", 1, "8300", "8300"},
    {"法人税等調整額", 1, "8300", "8300"},
    {"諸口", 1, "9900", "9900"},
};

// Cost-of-manufacturing accounts, added for manufacturing data sets.
const Row kManufacturing[] = {
    {"期首材料棚卸高", 1, "5510", "5410"},
    {"材料仕入高", 1, "5520", "5420", kPurchase},
    {"期末材料棚卸高", 2, "5530", "5430"},
    {"賃金", 1, "5600", "5610"},
    {"賞与（製）", 1, "5600", "5610"},
    {"法定福利費（製）", 1, "5600", "5610"},
    {"退職給付費用（製）", 1, "5600", "5610"},
    {"外注加工費", 1, "5685", "5685", kPurchase},
    {"電力料", 1, "5700", "5710", kPurchase},
    {"ガス水道料", 1, "5700", "5710", kPurchase},
    {"減価償却費（製）", 1, "5700", "5710"},
    {"修繕費（製）", 1, "5700", "5710", kPurchase},
    {"工場消耗品費", 1, "5700", "5710", kPurchase},
    {"租税公課（製）", 1, "5700", "5710"},
    {"保険料（製）", 1, "5700", "5710", kNonTaxedIn},
    {"賃借料（製）", 1, "5700", "5710", kPurchase},
    {"運賃（製）", 1, "5700", "5710", kPurchase},
    {"雑費（製）", 1, "5700", "5710", kPurchase},
    {"期首仕掛品棚卸高", 1, "5810", "5790"},
    {"期末仕掛品棚卸高", 2, "5820", "5800"},
};

// A sole proprietor: the owner's accounts sit at the sub-record numbers the statement
// calculation looks for (1100/24, 2100/22, 2100/23); miscellaneous income and family wages have
// line numbers above 97, which move them to the non-operating groups.
const Row kIndividual[] = {
    {"現金", 1, "1100", "1110"},
    {"普通預金", 1, "1100", "1110"},
    {"売掛金", 1, "1100", "1130"},
    {"事業主貸", 4, "1100", "3100", 0, 24},
    {"商品", 1, "1200", "1210"},
    {"仮払消費税", 1, "1300", "1310"},
    {"建物", 1, "1400", "1410"},
    {"建物減価償却累計額", 2, "1400", "1410"},
    {"工具器具備品", 1, "1400", "1410"},
    {"買掛金", 3, "2100", "2110"},
    {"未払金", 3, "2100", "2110"},
    {"仮受消費税", 3, "2100", "2110"},
    {"事業主借", 3, "2100", "3100", 0, 22},
    {"元入金", 3, "2100", "3100", 0, 23},
    {"売上高", 3, "4100", "4110", kSales},
    {"雑収入", 3, "4100", "4110", kSales, 0, 98},
    {"期首商品棚卸高", 1, "5100", "5260"},
    {"仕入高", 1, "5200", "5270", kPurchase},
    {"期末商品棚卸高", 2, "5300", "5310"},
    {"租税公課", 1, "6100", "6110"},
    {"水道光熱費", 1, "6100", "6110", kPurchase},
    {"旅費交通費", 1, "6100", "6110", kPurchase},
    {"通信費", 1, "6100", "6110", kPurchase},
    {"消耗品費", 1, "6100", "6110", kPurchase},
    {"減価償却費", 1, "6100", "6110"},
    {"給料賃金", 1, "6100", "6110"},
    {"地代家賃", 1, "6100", "6110", kPurchase},
    {"雑費", 1, "6100", "6110", kPurchase},
    {"専従者給与", 1, "6100", "6110", 0, 0, 98},
    {"諸口", 1, "9900", "9900"},
};

// A medical corporation: the totals are matched by GROUPM1 (see the multi-business total lines),
// revenue per business division 41xx (hospital) and 42xx (care facility).
const Row kMedical[] = {
    {"現金", 1, "1100", "1100"},
    {"普通預金", 1, "1110", "1110"},
    {"医業未収金", 1, "1130", "1130"},
    {"医薬品", 1, "1210", "1210"},
    {"診療材料", 1, "1210", "1210"},
    {"前払費用", 1, "1310", "1310"},
    {"仮払消費税", 1, "1310", "1310"},
    {"建物", 1, "1410", "1410"},
    {"建物減価償却累計額", 2, "1410", "1410"},
    {"医療用器械備品", 1, "1410", "1410"},
    {"医療用器械備品減価償却累計額", 2, "1410", "1410"},
    {"土地", 1, "1410", "1410"},
    {"ソフトウェア", 1, "1610", "1610"},
    {"差入保証金", 1, "1710", "1710"},
    {"買掛金", 3, "2110", "2110"},
    {"未払金", 3, "2110", "2110"},
    {"預り金", 3, "2110", "2110"},
    {"仮受消費税", 3, "2110", "2110"},
    {"賞与引当金", 3, "2110", "2110"},
    {"未払法人税等", 3, "2110", "2110"},
    {"長期借入金", 3, "2210", "2210"},
    {"退職給付引当金", 3, "2210", "2210"},
    {"資本金", 3, "3110", "3110"},
    {"施設整備積立金", 3, "3310", "3310"},
    {"別途積立金", 3, "3310", "3310"},
    // Below the profit-carried-forward total (3460), which shows it: an account from 3400 would
    // be written beside its own total.
    {"前期繰越利益", 3, "3390", "3390"},
    {"入院診療収益", 3, "4110", "4110", kNonTaxed},
    // Both kinds of treatment come before the treatment-revenue total (4115).
    {"外来診療収益", 3, "4110", "4110", kNonTaxed},
    {"その他医業収益", 3, "4120", "4120", kSales},
    {"介護保険収益", 3, "4210", "4210", kNonTaxed},
    {"利用者負担収益", 3, "4220", "4220", kSales},
    {"医薬品費", 1, "6110", "6110", kPurchase},
    {"診療材料費", 1, "6110", "6110", kPurchase},
    {"給料", 1, "6210", "6210"},
    {"賞与", 1, "6210", "6210"},
    {"賞与引当金繰入額", 1, "6210", "6210"},
    {"退職給付費用", 1, "6210", "6210"},
    {"法定福利費", 1, "6210", "6210"},
    {"委託費", 1, "6310", "6310", kPurchase},
    {"減価償却費", 1, "6410", "6410"},
    {"器機賃借料", 1, "6410", "6410", kPurchase},
    {"研修費", 1, "6510", "6510", kPurchase},
    {"水道光熱費", 1, "6610", "6610", kPurchase},
    {"消耗品費", 1, "6610", "6610", kPurchase},
    {"控除対象外消費税等負担額", 1, "6710", "6710"},
    {"受取利息", 3, "7110", "7110", kNonTaxed},
    {"支払利息", 1, "7210", "7210", kNonTaxedIn},
    {"固定資産売却益", 3, "8110", "8110", kSales},
    {"固定資産除却損", 1, "8210", "8210"},
    {"法人税、住民税及び事業税", 1, "9100", "9100"},
    {"諸口", 1, "9900", "9900"},
};

// Line numbers from 20 keep an item's key ("14000020") behind the 7-character keys of the
// groups of its code ("1400001", "1400002"); users number from 1, which puts the first accounts
// of a code ahead of their groups.
constexpr int kFirstLineBehindGroups = 20;
// Which of the two becomes firstLine depends on the profile's linesFromOne; Append turns it into
// the line number of the first account under each code.
constexpr int kUsersFirstLine = 1;

// Appends every row of one table to chart; called more than once for a manufacturing corporation,
// with chart and lastSub carrying over from the previous call.
template <std::size_t N>
void Append(std::vector<ChartAccount>& chart, std::map<std::string, int>& lastSub, int firstLine,
            const Row (&rows)[N]) {
    for (const Row& row : rows) {
        ChartAccount account;
        // The index counts over the whole chart, so a second table continues the numbering of the
        // first: the first account gets kcode "00010" and user code "101", the tenth "00100" and
        // "110".
        const int index = static_cast<int>(chart.size()) + 1;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%05d", index * 10);
        account.kcode = buffer;
        std::snprintf(buffer, sizeof buffer, "%03d", 100 + index);
        account.userCode = buffer;
        account.name = row.name;
        account.taishaku = row.taishaku;
        account.groupM1 = row.groupM1;
        account.groupM2 = row.groupM2;
        // The string comparison works because every code has four digits: "3600" gives B, "4100"
        // and the medical "9100" give P, and "9900" (諸口) is kept on B by the extra test.
        account.bspl = (account.groupM1 < "4000" || account.groupM1 == "9900") ? "B" : "P";
        // The map starts a new code at zero, so the first account under a code gets sub-record 1;
        // the reference keeps the counter updated in place for the next row.
        int& last = lastSub[account.groupM1];
        // In the proprietor's table, under "2100": 買掛金 1, 未払金 2, 仮受消費税 3, then the pinned 事業主借 22
        // and 元入金 23.
        account.subRec = row.subRec != 0 ? row.subRec : last + 1;
        last = account.subRec;
        account.mstRec = row.mstRec != 0 ? row.mstRec : firstLine - 1 + account.subRec;
        // An omitted tax code becomes 810: 現金 gets 810 and 売上高 110.
        account.taxCode = row.taxCode != 0 ? row.taxCode : 810;
        chart.push_back(account);
    }
}

} // namespace

// The chart's order is the tables' order, and each account's numbers come from its place in it, so
// reordering rows changes the codes written for them.
std::vector<ChartAccount> MakeChart(const DataSetProfile& profile) {
    std::vector<ChartAccount> chart;
    std::map<std::string, int> lastSub;
    // Shared by every table of the chart, so all of them number lines the same way.
    const int firstLine = profile.linesFromOne ? kUsersFirstLine : kFirstLineBehindGroups;
    // Type 2 gets the proprietor table and 3 the medical one; any other value gets the corporation
    // table.
    if (profile.dataType == 2) {
        Append(chart, lastSub, firstLine, kIndividual);
    } else if (profile.dataType == 3) {
        Append(chart, lastSub, firstLine, kMedical);
    } else {
        Append(chart, lastSub, firstLine, kCorporation);
        // The manufacturing flag is read only for corporation charts; proprietor and medical
        // charts ignore it.
        if (profile.manufacturing) {
            Append(chart, lastSub, firstLine, kManufacturing);
        }
    }
    return chart;
}

std::vector<std::string> FixedAccountNames(const DataSetProfile& profile) {
    // Four names every type gets; types 1, 2 and 3 add their own, and any other type gets only
    // these four.
    std::vector<std::string> names = {"現金", "仮払消費税", "仮受消費税", "諸口"};
    if (profile.dataType == 1) {
        names.insert(names.end(), {"繰越利益剰余金", "受取手形", "割引手形", "裏書手形"});
    } else if (profile.dataType == 2) {
        names.insert(names.end(), {"事業主貸", "事業主借", "元入金"});
    } else if (profile.dataType == 3) {
        names.insert(names.end(),
                     {"前期繰越利益", "給料", "賞与", "賞与引当金繰入額", "退職給付費用"});
    }
    return names;
}

const ChartAccount* FindAccountOrNull(const std::vector<ChartAccount>& chart,
                                      const std::string& name) {
    // Linear search in chart order; with a repeated name the first account wins.
    for (const ChartAccount& account : chart) {
        if (account.name == name) {
            // The pointer points into chart and stays valid only while that vector is neither
            // destroyed nor reallocated.
            return &account;
        }
    }
    return nullptr;
}

// Same search as FindAccountOrNull; the returned reference has the same lifetime limits.
const ChartAccount& FindAccount(const std::vector<ChartAccount>& chart, const std::string& name) {
    if (const ChartAccount* account = FindAccountOrNull(chart, name)) {
        return *account;
    }
    // An unknown name throws std::out_of_range naming the account, instead of returning an empty
    // account.
    throw std::out_of_range("no account named " + name);
}

} // namespace zr::sample
