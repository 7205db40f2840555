/*
 * Loads, stores and pre-fills the equity change statement's assignments. LoadKamoku and LoadJiyuu
 * read the data set's accounts (groups from 3000 up to 4000, in use) and its change reasons inside
 * the data transaction. LoadSettings and SaveSettings read and write the creation flag and the
 * chosen assignments in the work copy ini. AutoAssign fills the assignments that are still empty
 * by name, and UnassignedWarning names the first item without one. The ini key is a prefix plus
 * the item's key, so the items must be loaded before LoadSettings, or the read assignments have no
 * item to land on.
 */
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"

#include "data/database/TDM.h"
#include "data/text/WideText.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/IniFile.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <exception>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;

constexpr const char* kSection = Keisansyo::kSettingsSection;
constexpr const char* kSakuseiKubunKey = "SakuseiKubun";
constexpr const char* kKamokuKeyPrefix = "HJ21_Kamoku_";
constexpr const char* kJiyuuKeyPrefix = "HJ21_Jiyuu_";

// Rows come sorted by group, then subrecord, which the running number in LoadKamoku relies on.
constexpr const char* kAccountsSql =
    "SELECT DISTINCT KS.KGROUP,KS.SUBREC,KS.KNAME1 FROM KAMOKUMST K\n"
    "INNER JOIN EXTERKS KS ON (K.EXT1_KS = KS.REC)\n"
    "WHERE (KS.KGROUP>='3000' AND KS.KGROUP<'4000') AND (K.USE=1)\n"
    "ORDER BY KS.KGROUP,KS.SUBREC";
// Prepared once and reopened with new parameters for each account whose KNAME1 is blank.
constexpr const char* kAccountNameSql = "SELECT K.KNAME FROM KAMOKUMST K\n"
                                        "INNER JOIN EXTERKS KS ON (K.EXT1_KS = KS.REC)\n"
                                        "WHERE (KS.KGROUP=:KGROUP AND KS.SUBREC=:SUBREC)";
// The count lets LoadJiyuu skip the second query when there are no reasons, and reserve space
// otherwise.
constexpr const char* kReasonCountSql = "SELECT COUNT(REC) AS RECCNT FROM KES_HENDOUKEISAN\n"
                                        "WHERE (JIYUU<>'')";
constexpr const char* kReasonsSql = "SELECT REC,SORTKEY,JIYUU FROM KES_HENDOUKEISAN\n"
                                    "WHERE (JIYUU<>'')\n"
                                    "ORDER BY SORTKEY";

constexpr const char* kDatabaseErrorHead = "ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r";
constexpr const char* kOtherErrorHead = "例外エラー\r";
constexpr const char* kMessageTail = "\r\r";

// Reason names the automatic assignment treats as the net income.
constexpr const char* kNetIncomeAliases[] = {"当期純利益", "当期純損失", "当期純利益金額",
                                             "当期純損失金額"};
constexpr int kNetIncomeReason = 8; // "当期純利益"

constexpr const char* kUnassignedAccountHead = "[勘定科目]リストで";
constexpr const char* kUnassignedReasonHead = "[変動事由]リストで";
constexpr const char* kUnassignedTail =
    "の割り当てが行われていません。\r\r全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r";

// Runs a loader in the data transaction; a failure is shown and gives false.
template <typename Body> bool LoadInDataTransaction(TDM& dm, Body body) {
    try {
        // The commit is reached only when the body finishes; a thrown error skips it.
        fb::TransactionScope scope(dm.IBTransactionDAT);
        body();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        Ui().ShowMessage(kDatabaseErrorHead + std::string(error.what()) + kMessageTail, "",
                         MessageIcon::Error, MessageButtons::Ok);
    } catch (const std::exception& error) {
        Ui().ShowMessage(kOtherErrorHead + std::string(error.what()) + kMessageTail, "",
                         MessageIcon::Error, MessageButtons::Ok);
    }
    return false;
}

template <std::size_t N>
void ReadAssignments(const IniFile& ini, const char* prefix,
                     std::vector<THojinZeiWariateItem>& items,
                     const std::array<const char*, N>& names) {
    for (THojinZeiWariateItem& item : items) {
        // Group "3100" with subrecord 2 has the key "31002" and is read from "HJ21_Kamoku_31002".
        const std::string value = ini.ReadString(kSection, prefix + item.Key);
        const auto found = std::find(names.begin(), names.end(), value);
        // A value that is not one of the names leaves the item's assignment as it was.
        if (found != names.end()) {
            item.WariateName = value;
            item.WariateIndex = static_cast<int>(found - names.begin());
        }
    }
}

template <std::size_t N>
void WriteAssignments(IniFile& ini, const char* prefix,
                      const std::vector<THojinZeiWariateItem>& items,
                      const std::array<const char*, N>& names) {
    for (const THojinZeiWariateItem& item : items) {
        // A negative or out-of-range index writes nothing, so any value already in the ini stays.
        if (item.WariateIndex >= 0 && item.WariateIndex < static_cast<int>(N)) {
            ini.WriteString(kSection, prefix + item.Key,
                            names[static_cast<std::size_t>(item.WariateIndex)]);
        }
    }
}

template <std::size_t N>
void AssignByName(THojinZeiWariateItem& item, const std::string& name,
                  const std::array<const char*, N>& names) {
    // An assignment already made is kept; one of only spaces counts as empty.
    if (!RemoveSpaces(item.WariateName).empty()) {
        return;
    }
    const auto found = std::find(names.begin(), names.end(), name);
    const std::size_t index = found != names.end() ? static_cast<std::size_t>(found - names.begin())
                                                   : N - 1; // "※※　割り当てしない　※※"
    item.WariateName = names[index];
    item.WariateIndex = static_cast<int>(index);
}

} // namespace

bool Keisansyo::LoadKamoku(TDM& dm) {
    Kamoku.clear();
    return LoadInDataTransaction(dm, [&] {
        fb::Query accounts(dm.IBTransactionDAT);
        accounts.Prepare(kAccountsSql);
        fb::Query accountName(dm.IBTransactionDAT);
        accountName.Prepare(kAccountNameSql);
        accounts.Open();
        // Numbers accounts within a group. Rows 3100/1, 3100/4 and 3200/2 get the OrderKeys
        // "31001", "31002" and "32001".
        int running = 0;
        while (accounts.Next()) {
            const std::string group = accounts.FieldByName("KGROUP").AsString();
            const std::int32_t subRec = accounts.FieldByName("SUBREC").AsInt();
            std::string name = RemoveSpaces(accounts.FieldByName("KNAME1").AsString());
            // A blank KNAME1 falls back to the account's KNAME.
            if (name.empty()) {
                accountName.SetString("KGROUP", group);
                accountName.SetInt("SUBREC", subRec);
                accountName.Open();
                if (accountName.Next()) {
                    name = RemoveSpaces(accountName.FieldByName("KNAME").AsString());
                }
                accountName.Close();
            }
            if (name.empty()) {
                // An account without a name in either column is skipped and does not advance the
                // running number.
                continue;
            }
            running = (!Kamoku.empty() && Kamoku.back().KGroup == group) ? running + 1 : 1;
            THojinZeiWariateItem item;
            item.Key = group + std::to_string(subRec);
            item.Name = name;
            item.OrderKey = group + std::to_string(running);
            item.KGroup = group;
            item.SubRec = subRec;
            Kamoku.push_back(std::move(item));
        }
    });
}

bool Keisansyo::LoadJiyuu(TDM& dm) {
    Jiyuu.clear();
    return LoadInDataTransaction(dm, [&] {
        fb::Query count(dm.IBTransactionDAT);
        count.Prepare(kReasonCountSql);
        count.Open();
        // No result row counts as no reasons.
        const int reasonCount = count.Next() ? count.FieldByName("RECCNT").AsInt() : 0;
        count.Close();
        if (reasonCount <= 0) {
            // Returns with Jiyuu empty; the transaction is still committed.
            return;
        }
        Jiyuu.reserve(static_cast<std::size_t>(reasonCount));
        fb::Query reasons(dm.IBTransactionDAT);
        reasons.Prepare(kReasonsSql);
        reasons.Open();
        while (reasons.Next()) {
            THojinZeiWariateItem item;
            item.Key = std::to_string(reasons.FieldByName("REC").AsInt());
            item.Name = reasons.FieldByName("JIYUU").AsString();
            Jiyuu.push_back(std::move(item));
        }
    });
}

void Keisansyo::LoadSettings(const std::filesystem::path& workCopy) {
    const IniFile ini(workCopy);
    // A work copy without the key gives 1.
    SakuseiKubun = ini.ReadInteger(kSection, kSakuseiKubunKey, 1);
    ReadAssignments(ini, kKamokuKeyPrefix, Kamoku, ItemNames());
    ReadAssignments(ini, kJiyuuKeyPrefix, Jiyuu, ReasonNames());
}

void Keisansyo::SaveSettings(const std::filesystem::path& workCopy) const {
    IniFile ini(workCopy);
    ini.WriteInteger(kSection, kSakuseiKubunKey, SakuseiKubun);
    WriteAssignments(ini, kKamokuKeyPrefix, Kamoku, ItemNames());
    WriteAssignments(ini, kJiyuuKeyPrefix, Jiyuu, ReasonNames());
    ini.UpdateFile();
}

void Keisansyo::AutoAssign() {
    for (THojinZeiWariateItem& item : Kamoku) {
        AssignByName(item, RemoveSpaces(item.Name), ItemNames());
    }
    for (THojinZeiWariateItem& item : Jiyuu) {
        std::string name = RemoveSpaces(item.Name);
        // Any of the four aliases is matched as the name at kNetIncomeReason, so it is assigned to
        // that reason.
        if (std::find(std::begin(kNetIncomeAliases), std::end(kNetIncomeAliases), name) !=
            std::end(kNetIncomeAliases)) {
            name = ReasonNames()[kNetIncomeReason];
        }
        AssignByName(item, name, ReasonNames());
    }
}

std::string Keisansyo::UnassignedWarning() const {
    // Accounts are checked before reasons. Only the first unassigned item is named, and an empty
    // string means every item is assigned.
    for (const auto& [items, head] :
         {std::pair{&Kamoku, kUnassignedAccountHead}, std::pair{&Jiyuu, kUnassignedReasonHead}}) {
        for (const THojinZeiWariateItem& item : *items) {
            if (item.WariateName.empty()) {
                return head + ("\"" + RemoveSpaces(item.Name) + "\"") + kUnassignedTail;
            }
        }
    }
    return {};
}

} // namespace zr
