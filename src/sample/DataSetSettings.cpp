/*
 * Writes the settings and side tables that a generated data set keeps beside its accounts and
 * journal, through plain SQL on the caller's transaction. WriteDataSetSettings picks the writers
 * by data type. Corporations get settings rows, equity change reasons and sums, statement notes
 * and a stored wizard memo built from the chart. Medical data gets facilities, departments,
 * groups, facility statement settings, officers and meeting dates. The clerk's operator rows are
 * added for any type when the profile asks for them, and nothing here commits, so the caller's
 * transaction decides.
 */
#include "sample/DataSetSettings.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Cp932.h"
#include "platform/Date.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace zr::sample {
namespace {

// A setting as the accounting application stores it: a row of its own, written without the
// program's settings store, so that the store is read against books it did not write.
void InsertSetting(fb::Transaction& transaction, const std::string& group, const std::string& code,
                   const std::string& type, const std::string& text) {
    // Prepares a fresh statement per call; every value, numbers included, is stored as text, with
    // its type named in ATYPE.
    fb::Query insert(transaction);
    insert.Prepare(
        "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
    insert.SetString("AGROUP", group);
    insert.SetString("ACODE", code);
    insert.SetString("ATYPE", type);
    insert.SetString("ATEXT", text);
    insert.Execute();
}

// Binds text parameters first, then integer ones, by their placeholder names; either list may be
// empty for statements with fixed values.
void Exec(fb::Transaction& transaction, const std::string& sql,
          const std::vector<std::pair<std::string, std::string>>& texts = {},
          const std::vector<std::pair<std::string, int>>& numbers = {}) {
    fb::Query query(transaction);
    query.Prepare(sql);
    for (const auto& [name, value] : texts) {
        query.SetString(name, value);
    }
    for (const auto& [name, value] : numbers) {
        query.SetInt(name, value);
    }
    query.Execute();
}

// The equity assignments as the wizard stores them: the work copy's text, kept as a memo.
void WriteStoredWizardSettings(fb::Transaction& transaction,
                               const std::vector<ChartAccount>& chart) {
    // Each item is written as the account's own name, under a key made from the groupM1 and subRec
    // that the chart holds for that account.
    const std::pair<const char*, const char*> accounts[] = {
        {"資本金", "資本金"},
        {"資本準備金", "資本準備金"},
        {"その他資本剰余金", "その他資本剰余金"},
        {"利益準備金", "利益準備金"},
        {"別途積立金", "別途積立金"},
        {"繰越利益剰余金", "繰越利益剰余金"},
        {"自己株式", "自己株式"},
        {"その他有価証券評価差額金", "その他有価証券評価差額金"},
        {"新株予約権", "新株予約権"},
    };
    const std::pair<int, const char*> reasons[] = {
        {1, "剰余金の配当"}, {2, "利益準備金の積立"}, {3, "別途積立金の積立"},
        {4, "当期純利益"},   {5, "自己株式の取得"},
    };
    // An INI-style text with CRLF line ends: a section header, then one line per account and per
    // reason, e.g. reason 1 becomes HJ21_Jiyuu_1=剰余金の配当.
    std::string text = "[HJ_株主資本等変動計算書]\r\nSakuseiKubun=1\r\n";
    for (const auto& [name, item] : accounts) {
        const ChartAccount& account = FindAccount(chart, name);
        text +=
            "HJ21_Kamoku_" + account.groupM1 + std::to_string(account.subRec) + "=" + item + "\r\n";
    }
    for (const auto& [rec, reason] : reasons) {
        text += "HJ21_Jiyuu_" + std::to_string(rec) + "=" + reason + "\r\n";
    }
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO ACCREG_BLOB_BINARY(FGROUP,FKEY,FTYPE,FVALUE)"
                   " VALUES(:FGROUP,:FKEY,:FTYPE,:FVALUE)");
    insert.SetString("FGROUP", "ゼノム連動");
    insert.SetString("FKEY", "設定情報");
    insert.SetString("FTYPE", "メモ");
    // The memo is stored as CP932 bytes, converted from the UTF-8 text built above.
    insert.SetBytes("FVALUE", Utf8ToCp932(text));
    insert.Execute();
}

// Writes the reason master, then the summed equity changes per reason and account.
void WriteChangeRecords(fb::Transaction& transaction, const std::vector<EquityChange>& changes) {
    // Every known reason gets its row, whether or not any change uses it.
    for (const ChangeReason& reason : ChangeReasons()) {
        Exec(transaction,
             "INSERT INTO KES_HENDOUKEISAN(REC,SORTKEY,JIYUU) VALUES(:REC,:SORTKEY,:JIYUU)",
             {{"JIYUU", reason.text}}, {{"REC", reason.rec}, {"SORTKEY", reason.sortKey}});
    }
    // One row per reason and account: several journal lines of a reason add up.
    std::map<std::tuple<int, std::string, int>, std::int64_t> sums;
    for (const EquityChange& change : changes) {
        // The key is reason, groupM1 and subRec, so two changes of 300000 and 200000 for one
        // reason and account give one row of 500000, and rows come out in key order.
        sums[{change.reason, change.account->groupM1, change.account->subRec}] += change.amount;
    }
    // The statement is prepared once and executed per sum with fresh bindings.
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO KES_HENDOUKAMOKU(REC,GROUPM1,SUBREC,KINGAKU)"
                   " VALUES(:REC,:GROUPM1,:SUBREC,:KINGAKU)");
    for (const auto& [key, yen] : sums) {
        insert.SetInt("REC", std::get<0>(key));
        insert.SetString("GROUPM1", std::get<1>(key));
        insert.SetInt("SUBREC", std::get<2>(key));
        insert.SetAmount("KINGAKU", Amount::FromYen(yen));
        insert.Execute();
    }
}

// The notes the company keeps for its statements, of every value type the notes table knows:
// its own policies, and the figures of its year as its books have them.
void WriteNotes(fb::Transaction& transaction, const DataSetProfile& profile,
                const NoteFigures& figures) {
    // Share counts use the same plain decimal text as amounts.
    const auto yen = [](std::int64_t amount) { return std::to_string(amount); };
    // Dates are stored as the text of their serial number.
    const auto day = [](const Date& date) { return std::to_string(date.Serial()); };
    // The day before the fiscal year starts, used as the dividend record date.
    const Date lastYearEnd = FiscalStart(profile).AddDays(-1);
    // Year, month and day without padding, followed by the meeting's name, form the dividend
    // resolution text.
    const std::string meeting = std::to_string(figures.meetingDate.Year()) + "年" +
                                std::to_string(figures.meetingDate.Month()) + "月" +
                                std::to_string(figures.meetingDate.Day()) + "日の定時株主総会";
    // The treasury shares held at the year end: those held at its start plus those bought during
    // it.
    const std::int64_t treasuryShares =
        figures.treasurySharesOpening + figures.treasurySharesBought;
    const struct {
        const char* key;
        int row;
        const char* type;
        std::string value;
    } notes[] = {
        {"NotesGoingConcernAssumption", 1, "文字", "該当事項はありません。"},
        {"ValuationBasisValuationMethodInventories", 1, "文字",
         profile.manufacturing
             ? "製品・仕掛品・原材料：総平均法による原価法\r\n貯蔵品：最終仕入原価法"
             : "商品：移動平均法による原価法"},
        {"DepreciationMethodFixedAssets", 1, "文字",
         "有形固定資産：定率法（平成10年4月1日以降取得の建物は定額法）"},
        {"SignificantAccountingPoliciesItemName", 1, "文字", "消費税等の会計処理"},
        {"SignificantAccountingPoliciesDescription", 1, "文字",
         profile.taxExcluded != 0 ? "税抜方式によっています。" : "税込方式によっています。"},
        {"DepreciationTangibleAssets", 1, "金額", yen(figures.accumulatedDepreciation)},
        {"AmountNotesReceivableDiscounted", 1, "金額", yen(figures.discountedBills)},
        {"AmountNotesReceivableEndorsed", 1, "金額", yen(figures.endorsedBills)},
        {"NumberSharesIssuanceNewOrdinaryShares-P", 1, "株", yen(figures.sharesIssued)},
        {"NumberSharesIssuanceNewOrdinaryShares", 1, "株", yen(figures.sharesIssued)},
        {"NumberSharesTreasuryOrdinaryShares-P", 1, "株", yen(figures.treasurySharesOpening)},
        {"NumberSharesIncreasedDuringPeriodTreasuryOrdinaryShares", 1, "株",
         yen(figures.treasurySharesBought)},
        {"NumberSharesTreasuryOrdinaryShares", 1, "株", yen(treasuryShares)},
        {"TypeStocksCashDividend", 1, "文字", "普通株式"},
        {"ResolutionCashDividend", 1, "文字", meeting},
        {"TotalDividendCashDividend", 1, "金額", yen(figures.dividend)},
        {"DividendsPerShareCashDividend", 1, "金額", yen(figures.dividendPerShare)},
        {"RecordDateCashDividend", 1, "日付", day(lastYearEnd)},
        {"EffectiveDateCashDividend", 1, "日付", day(figures.dividendPaid)},
    };
    fb::Query insert(transaction);
    // Every note goes under the same FRENDO_ID of 1.
    insert.Prepare("INSERT INTO KESSAN_CHUKIHYO_RENDO(FRENDO_ID,FXBRL_KEY,FROW_NO,FTYPE,FVALUE)"
                   " VALUES(1,:FXBRL_KEY,:FROW_NO,:FTYPE,:FVALUE)");
    for (const auto& note : notes) {
        // A company without such bills or shares states nothing about them.
        if (std::string_view(note.type) == "金額" && note.value == "0") {
            continue;
        }
        insert.SetString("FXBRL_KEY", note.key);
        insert.SetInt("FROW_NO", note.row);
        insert.SetString("FTYPE", note.type);
        insert.SetString("FVALUE", note.value);
        insert.Execute();
    }
}

// Writes the settings rows first, then the change reasons and sums, the notes and the wizard memo,
// all in the caller's transaction.
void WriteCorporation(fb::Transaction& transaction, const DataSetProfile& profile,
                      const std::vector<ChartAccount>& chart, const SampleBooks& books) {
    InsertSetting(transaction, "法人決算書", "個別注記表テンプレート", "文字", "ゼノム連動");
    InsertSetting(transaction, "基本設定", "合算データ区分", "整数", "0");
    WriteChangeRecords(transaction, books.changes);
    WriteNotes(transaction, profile, books.notes);
    WriteStoredWizardSettings(transaction, chart);
}

// Two facilities in two business divisions (hospital: 8, care facility: 4), their departments
// and groups, the facility statement settings and the officers of the appropriation.
void WriteMedical(fb::Transaction& transaction, const DataSetProfile& profile) {
    // Each facility carries its business division number, and both facilities join group G1.
    const std::tuple<const char*, const char*, int> facilities[] = {
        {"01", "ゼノム記念病院", 8},
        {"02", "介護老人保健施設ゼノム苑", 4},
    };
    for (const auto& [code, name, division] : facilities) {
        Exec(transaction, "INSERT INTO SISETUMST(SCODE,SNAME,MB_JIGYOU) VALUES(:SCODE,:SNAME,:MB)",
             {{"SCODE", code}, {"SNAME", name}}, {{"MB", division}});
        Exec(transaction, "INSERT INTO SISETUGROUPLIST(GCODE,SCODE) VALUES('G1',:SCODE)",
             {{"SCODE", code}});
    }
    // The third element names the facility each department belongs to; each department is entered
    // in the master, linked to its facility and added to group G1.
    const std::tuple<const char*, const char*, const char*> departments[] = {
        {"101", "内科", "01"}, {"102", "外科", "01"}, {"201", "入所", "02"}};
    for (const auto& [code, name, facility] : departments) {
        Exec(transaction, "INSERT INTO BUMONMST(BCODE,BNAME,SCODE) VALUES(:BCODE,:BNAME,:SCODE)",
             {{"BCODE", code}, {"BNAME", name}, {"SCODE", facility}});
        Exec(transaction, "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES(:SCODE,:BCODE)",
             {{"SCODE", facility}, {"BCODE", code}});
        Exec(transaction, "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('G1',:BCODE)",
             {{"BCODE", code}});
    }

    // Appropriation lines are given as label and amount key pairs, with the amounts kept as text
    // under type 金額.
    const std::tuple<const char*, const char*, const char*> facilitySettings[] = {
        {"タイトル＋(0)", "文字", "利益処分（案）"},
        {"利益金処分＋(0)", "文字", "【利益処分額】"},
        {"積立金取崩１(0)", "文字", "施設整備積立金取崩額"},
        {"積立金取崩１￥(0)", "金額", "500000"},
        {"利益金処分１(0)", "文字", "施設整備積立金"},
        {"利益金処分１￥(0)", "金額", "3000000"},
        {"利益金処分２(0)", "文字", "別途積立金"},
        {"利益金処分２￥(0)", "金額", "1000000"},
    };
    for (const auto& [code, type, text] : facilitySettings) {
        Exec(transaction,
             "INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT)"
             " VALUES('',:RGROUP,:RCODE,:RTYPE,:RTEXT)",
             {{"RGROUP", "施設別決算書"}, {"RCODE", code}, {"RTYPE", type}, {"RTEXT", text}});
    }

    // Unused officer slots are still written, with a full-width space or empty text.
    const std::pair<const char*, const char*> officers[] = {
        {"理事１", "善野　太郎"}, {"理事２", "善野　花子"}, {"理事３", "山田　一郎"},
        {"理事４", "佐藤　次郎"}, {"理事５", "　"},         {"理事６", ""},
        {"監査１", "鈴木　三郎"}, {"監査２", ""},
    };
    for (const auto& [code, text] : officers) {
        InsertSetting(transaction, "決算書", code, "文字", text);
    }
    // The audit and the general meeting that approve the year come after its end; the year is
    // kept as the two digits the statement settings know (1988 + the number).
    const Date yearEnd = FiscalStart(profile).AddMonths(12).AddDays(-1);
    // Taken from the year end, which is the fiscal start twelve months on, less one day.
    const std::string meetingYear = std::to_string(yearEnd.Year() - 1988);
    const std::pair<const char*, std::string> meetings[] = {
        {"監査年", meetingYear}, {"監査月", "5"}, {"監査日", "24"},
        {"総会年", meetingYear}, {"総会月", "6"}, {"総会日", "27"},
    };
    for (const auto& [code, text] : meetings) {
        InsertSetting(transaction, "決算書", code, "文字", text);
    }
    // A single report setting row in MSD_HOUKOKU, filling only its first text column.
    Exec(transaction, "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) VALUES(:G,:C,:T,:X)",
         {{"G", "法人概要"}, {"C", "基金"}, {"T", "文字"}, {"X", "有"}});
}

} // namespace

void WriteDataSetSettings(fb::Transaction& transaction, const DataSetProfile& profile,
                          const std::vector<ChartAccount>& chart, const SampleBooks& books) {
    // Data type 1 gets the corporation writes and 3 the medical ones; any other type writes
    // neither.
    if (profile.dataType == 1) {
        WriteCorporation(transaction, profile, chart, books);
    } else if (profile.dataType == 3) {
        WriteMedical(transaction, profile);
    }
    // Both rows use kClerkOpCode, so the clerk's operator code is the same in every data set that
    // asks for it.
    if (profile.clerkRights) {
        Exec(transaction, "INSERT INTO OPDEFSISETU(OPCODE,SCODE) VALUES(:OPCODE,'')", {},
             {{"OPCODE", kClerkOpCode}});
        Exec(transaction, "INSERT INTO OPLICENSE(OPCODE,LICENSE) VALUES(:OPCODE,1)", {},
             {{"OPCODE", kClerkOpCode}});
    }
}

} // namespace zr::sample
