/*
 * Builds the equity statement from the computed statement lines and the data set's change records,
 * then checks it. MakeEquityStatement reads the account and reason assignments afresh from the
 * database and the work copy. BuildItems walks the lines in the given order and maps each equity
 * line to its assigned item through an order key. A ChangeCollector, whose two queries are
 * prepared once on the data transaction, adds each account's change records under their target
 * reasons. CheckPairs then shows the first item/reason pair that is refused.
 */
#include "corptax/EquityStatement.h"

#include "acclib/StatementLayout.h"
#include "corptax/ExportMessages.h"
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "data/database/TDM.h"
#include "export/DataExportError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <map>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;

// Statement codes of the net-assets accounts that take part in the statement.
constexpr const char* kEquityCodes[] = {"3100", "3150", "3200", "3220", "3300", "3320",
                                        "3340", "3360", "3370", "3400", "3500", "3600"};
// The retained-earnings line, which also takes the period's net income.
constexpr const char* kRetainedEarningsCode = "3340";
// The change record under which the net income is reported.
constexpr const char* kNetIncomeReasonKey = "4";

// MIN over no matching rows still returns one row, with a NULL KCODE, and HasAccount reads that as
// no account.
constexpr const char* kFirstAccountSql = "SELECT MIN(K.KCODE) AS KCODE FROM EXTERKS K3\n"
                                         "INNER JOIN KAMOKUMST K ON (K3.REC=K.EXT1_KS)\n"
                                         "WHERE (K3.KGROUP=:KGROUP) AND (K3.SUBREC=:SUBREC)";
// Returns every record of one account line in REC order. FindReason matches REC, as text, against
// the reasons' keys.
constexpr const char* kChangeRecordsSql =
    "SELECT H1.REC, H2.GROUPM1, H2.KINGAKU FROM KES_HENDOUKEISAN H1\n"
    "INNER JOIN KES_HENDOUKAMOKU H2 ON (H1.REC=H2.REC)\n"
    "WHERE H2.GROUPM1=:GROUPM1 AND H2.SUBREC=:SUBREC\n"
    "ORDER BY H1.REC";

constexpr const char* kCheckFailedHead =
    "株主資本等変動計算書の[勘定科目]または[変動事由]の割り当てが正しく行われていません。\r"
    "（法人税のゼノムでは、勘定科目ごとに使用できる変動事由は制限されています。）\r\r"
    "割り当て設定を見直して下さい。\r\r\r"
    "[エラー割り当て項目の情報 (財務 → ゼノム)]\r";
constexpr const char* kCheckAccountLine = "勘定科目: ";
constexpr const char* kCheckReasonLine = "変動事由: ";
constexpr const char* kCheckAmountLine = "金額: ";
constexpr const char* kCheckArrow = " → ";
constexpr const char* kCheckYen = " 円";

bool IsEquityCode(const std::string& code) {
    return std::find(std::begin(kEquityCodes), std::end(kEquityCodes), code) !=
           std::end(kEquityCodes);
}

// The target reason of a data set's reason; an unassigned one counts as "do not assign".
const char* TargetReason(const THojinZeiWariateItem& reason) {
    // An index below zero, or at kReasonCount or above, falls back to the do-not-assign entry. For
    // example, -1 for a reason never assigned gives that entry.
    const int index = (reason.WariateIndex >= 0 && reason.WariateIndex < Keisansyo::kReasonCount)
                          ? reason.WariateIndex
                          : Keisansyo::kReasonDoNotAssign;
    return Keisansyo::ReasonNames()[static_cast<std::size_t>(index)];
}

// Data-set reasons that map to the same target reason share one entry, so their amounts add up.
// The returned reference points into item.Changes and stays valid only until the next push_back on
// it.
THojinZeiHendouJiyuuItemValue& ChangeEntry(THojinZeiKabunusiSisanItemValue& item,
                                           const std::string& reasonName) {
    auto found = std::find_if(item.Changes.begin(), item.Changes.end(),
                              [&](const auto& change) { return change.ReasonName == reasonName; });
    if (found != item.Changes.end()) {
        return *found;
    }
    item.Changes.push_back({.SourceName = {}, .ReasonName = reasonName, .Amount = {}});
    return item.Changes.back();
}

// Several accounts assigned to the same item share one entry. This is why BuildItems adds the
// balances with += instead of assigning them.
THojinZeiKabunusiSisanItemValue& StatementItem(TEquityStatement& statement,
                                               const std::string& itemName) {
    auto found = std::find_if(statement.Items.begin(), statement.Items.end(),
                              [&](const auto& item) { return item.ItemName == itemName; });
    if (found != statement.Items.end()) {
        return *found;
    }
    statement.Items.push_back({});
    statement.Items.back().ItemName = itemName;
    return statement.Items.back();
}

// Where an account's postings of the year lie against the computed periods.
enum class Postings {
    InsideOnly, // also when the account has none
    OutsideOnly,
    InsideAndOutside,
};

constexpr int kFirstPeriodOfYear = 1;
constexpr int kLastPeriodOfYear = 16;

// A period counts as posted when its debit or its credit is not zero. With periods 1 to 12:
// postings in 3 and 5 give InsideOnly, a posting in 14 alone gives OutsideOnly, and postings in 3
// and 14 give InsideAndOutside.
Postings PostingsOf(const TBALANCE& line, int firstPeriod, int lastPeriod) {
    bool inside = false;
    bool outside = false;
    for (int period = kFirstPeriodOfYear; period <= kLastPeriodOfYear; ++period) {
        if (line.KARI[period].IsZero() && line.KASI[period].IsZero()) {
            continue;
        }
        (period >= firstPeriod && period <= lastPeriod ? inside : outside) = true;
    }
    if (inside && outside) {
        return Postings::InsideAndOutside;
    }
    return outside ? Postings::OutsideOnly : Postings::InsideOnly;
}

// Adds the change records of one account line (group code, sub-record) to its item.
class ChangeCollector {
public:
    // Both queries run on the data transaction; they are prepared once here and reopened for each
    // account line.
    ChangeCollector(TDM& dm, const Keisansyo& settings, Amount netIncome)
        : settings_(settings), netIncome_(netIncome), firstAccount_(dm.IBTransactionDAT),
          records_(dm.IBTransactionDAT) {
        firstAccount_.Prepare(kFirstAccountSql);
        records_.Prepare(kChangeRecordsSql);
    }

    // The records count only as far as the account's postings lie in the computed periods; the
    // period's net income always joins the retained earnings.
    void Collect(const std::string& code, std::int32_t subRec, Postings postings,
                 const std::string& accountName, THojinZeiKabunusiSisanItemValue& item) {
        // A group code and sub-record with no account add nothing, not even the net income.
        if (!HasAccount(code, subRec)) {
            return;
        }
        Amount total;
        records_.SetString("GROUPM1", code);
        records_.SetInt("SUBREC", subRec);
        records_.Open();
        while (records_.Next()) {
            const THojinZeiWariateItem* reason =
                FindReason(std::to_string(records_.FieldByName("REC").AsInt()));
            // Records whose REC matches no reason are skipped. For an account posted only outside
            // the periods, every record is skipped.
            if (reason == nullptr || postings == Postings::OutsideOnly) {
                continue;
            }
            // Raised only on the first record that has a reason, so an account posted on both
            // sides with no such record passes. The query is closed first so that it is not left
            // open when the exception propagates.
            if (postings == Postings::InsideAndOutside) {
                records_.Close();
                throw EDataExportError(kEquityPartOfYearHead +
                                           std::string(kEquityPartOfYearAccount) + accountName +
                                           kEquityPartOfYearTail,
                                       "", kExportErrorEquity);
            }
            const Amount amount = records_.FieldByName("KINGAKU").AsAmount();
            THojinZeiHendouJiyuuItemValue& change = ChangeEntry(item, TargetReason(*reason));
            // When several source reasons share one target, the entry keeps the name from the last
            // record read, and that is the name CheckPairs shows.
            change.SourceName = reason->Name;
            change.Amount += amount;
            total += amount;
        }
        records_.Close();
        if (code == kRetainedEarningsCode) {
            // The net income is added only when the settings hold a reason keyed
            // kNetIncomeReasonKey. Without it, the retained earnings get only their records.
            if (const THojinZeiWariateItem* reason = FindReason(kNetIncomeReasonKey)) {
                ChangeEntry(item, TargetReason(*reason)).Amount += netIncome_;
                total += netIncome_;
            }
        }
        item.TotalChanges += total;
    }

private:
    bool HasAccount(const std::string& code, std::int32_t subRec) {
        firstAccount_.SetString("KGROUP", code);
        firstAccount_.SetInt("SUBREC", subRec);
        firstAccount_.Open();
        const bool found = firstAccount_.Next() && !firstAccount_.FieldByName("KCODE").IsNull();
        firstAccount_.Close();
        return found;
    }

    const THojinZeiWariateItem* FindReason(const std::string& key) const {
        auto found = std::find_if(settings_.Jiyuu.begin(), settings_.Jiyuu.end(),
                                  [&](const auto& reason) { return reason.Key == key; });
        return found == settings_.Jiyuu.end() ? nullptr : &*found;
    }

    const Keisansyo& settings_;
    Amount netIncome_;
    fb::Query firstAccount_;
    fb::Query records_;
};

// A slot of 0 or below counts as no line, as does a slot past the end; each of these gives a zero
// amount.
Amount NetIncome(const StatementLayout& layout, const std::vector<TBALANCE>& lines) {
    const int slot = layout.Slot(TotalGroup::NetIncome);
    return (slot > 0 && static_cast<std::size_t>(slot) < lines.size())
               ? lines[static_cast<std::size_t>(slot)].ZANDAKA
               : Amount();
}

void BuildItems(TDM& dm, const Keisansyo& settings, const StatementLayout& layout,
                const std::vector<TBALANCE>& lines, const std::vector<TQSORT>& order,
                int firstPeriod, int lastPeriod, TEquityStatement& statement) {
    // Commit is reached only when no line throws, for example with the part-of-year error.
    fb::TransactionScope scope(dm.IBTransactionDAT);
    ChangeCollector collector(dm, settings, NetIncome(layout, lines));
    // The n-th line of a statement code belongs to the n-th account of that group.
    std::map<std::string, int> running;
    for (const TQSORT& entry : order) {
        if (entry.Slot < 0 || static_cast<std::size_t>(entry.Slot) >= lines.size()) {
            continue;
        }
        const TBALANCE& line = lines[static_cast<std::size_t>(entry.Slot)];
        if (!IsEquityCode(line.GROUPM1)) {
            continue;
        }
        // Each equity line with a valid slot advances its group's counter, even when its account
        // turns out to be unassigned below, so the keys stay aligned with the accounts. Example:
        // the first two 3100 lines get the keys 31001 and 31002.
        int& number = running.try_emplace(line.GROUPM1, 1).first->second;
        const std::string orderKey = line.GROUPM1 + std::to_string(number);
        ++number;
        auto account = std::find_if(settings.Kamoku.begin(), settings.Kamoku.end(),
                                    [&](const auto& item) { return item.OrderKey == orderKey; });
        // Unassigned means one of three things: no account has this key, its index is negative, or
        // its index is kItemDoNotAssign or beyond.
        if (account == settings.Kamoku.end() || account->WariateIndex < 0 ||
            account->WariateIndex >= Keisansyo::kItemDoNotAssign) {
            continue;
        }
        THojinZeiKabunusiSisanItemValue& item = StatementItem(
            statement, Keisansyo::ItemNames()[static_cast<std::size_t>(account->WariateIndex)]);
        item.KamokuName = account->Name;
        item.BalanceEndPreviousPeriod += line.ZENZAN;
        // Free items get no change records, so their total comes from the balances instead.
        if (!Keisansyo::IsFreeItem(account->WariateIndex)) {
            collector.Collect(line.GROUPM1, account->SubRec,
                              PostingsOf(line, firstPeriod, lastPeriod), account->Name, item);
        }
        item.BalanceEndCurrentPeriod += line.ZANDAKA;
        // An item with no change entry, from this account or an earlier one, takes the balance
        // difference as its total. For example, previous 1,000 and current 1,500 give 500. Once an
        // item has entries, its total is the sum of the collected amounts.
        if (item.Changes.empty()) {
            item.TotalChanges = item.BalanceEndCurrentPeriod - item.BalanceEndPreviousPeriod;
        }
        // Recomputed on every line from the balances accumulated so far. An empty FormatHash is
        // read as a zero balance.
        item.HasData = !item.BalanceEndPreviousPeriod.FormatHash().empty() ||
                       !item.TotalChanges.FormatHash().empty() ||
                       !item.BalanceEndCurrentPeriod.FormatHash().empty();
    }
    scope.Commit();
}

// Shows the first pair the filing application refuses; true when every pair is accepted.
bool CheckPairs(const TEquityStatement& statement) {
    for (const THojinZeiKabunusiSisanItemValue& item : statement.Items) {
        if (!item.HasData) {
            continue;
        }
        for (const THojinZeiHendouJiyuuItemValue& change : item.Changes) {
            if (Keisansyo::IsAllowed(item.ItemName, change.ReasonName)) {
                continue;
            }
            // The text shows the account and item, the source and target reason, and the amount of
            // the refused change.
            const std::string text = kCheckFailedHead + std::string(kCheckAccountLine) +
                                     item.KamokuName + kCheckArrow + item.ItemName + "\r" +
                                     kCheckReasonLine + change.SourceName + kCheckArrow +
                                     change.ReasonName + "\r" + kCheckAmountLine +
                                     change.Amount.FormatHash() + kCheckYen;
            Ui().ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
            return false;
        }
    }
    return true;
}

} // namespace

int MakeEquityStatement(TDM& dm, const std::filesystem::path& workCopy,
                        const StatementLayout& layout, const std::vector<TBALANCE>& lines,
                        const std::vector<TQSORT>& order, int firstPeriod, int lastPeriod,
                        TEquityStatement& statement) {
    // Read afresh here rather than taken from the export object, so what counts is what the work
    // copy holds.
    Keisansyo settings;
    // The loads have shown their error; a statement built from the accounts read before it
    // would be written as if it were whole.
    if (!settings.LoadKamoku(dm) || !settings.LoadJiyuu(dm)) {
        return kEquityLoadFailed;
    }
    settings.LoadSettings(workCopy);
    statement.SakuseiKubun = settings.SakuseiKubun;
    // Cleared so that a repeated call does not add onto earlier items. With SakuseiKubun 0 the
    // call returns an empty list.
    statement.Items.clear();
    if (settings.SakuseiKubun == 0) {
        return kEquityBuilt;
    }
    BuildItems(dm, settings, layout, lines, order, firstPeriod, lastPeriod, statement);
    return CheckPairs(statement) ? kEquityBuilt : kEquityCheckFailed;
}

} // namespace zr
