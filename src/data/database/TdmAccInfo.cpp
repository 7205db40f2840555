/*
 * Fills the context's TACCINF record for the open data set in one pass, which fnGetAccInfo drives
 * inside a scope on IBTransactionDAT. ReadAccDef1 copies the single ACCDEF1 row and reads optional
 * columns only when the row has them. ReadSystemAccounts looks up, through ReadSystemCode, the
 * accounts that play fixed parts, and ReadAccRegValues reads numbers, dates and a name from the
 * settings store. The department count, five total names and the newest ACCVERSION row are read
 * between these steps, and DerivePeriods runs last on the filled record. Any failure is reported
 * and gives false, and the scope is still committed.
 */
#include "data/database/AccInfoDerive.h"
#include "data/database/DataSetTexts.h"
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/install/DataKind.h"
#include "data/settings/AccReg.h"
#include "fb/Error.h"
#include "platform/AsciiCase.h"

#include <cctype>
#include <set>

namespace zr {
namespace {

constexpr const char* kAccDef1Select = "SELECT * FROM ACCDEF1";
// Sorted newest first, so the first row is the highest version. fnGetAccInfo reads only that first
// row.
constexpr const char* kAccVersionSelect = "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION"
                                          " ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC";
// Looks up the user code of the account named by FUMEI_KCODE.
constexpr const char* kFumeiUserCode = "SELECT USERCODE FROM KAMOKUMST"
                                       " WHERE KCODE=:KCODE";
constexpr const char* kNoAccDef1 = "基本設定(ACCDEF1)のレコードが見つかりませんでした。";
constexpr const char* kAccInfoFailed = "基本情報の取得に失敗しました。\r";

constexpr const char* kDepreciationGroup = "減価償却設定";
constexpr const char* kCommunicationGroup = "通信設定";

// The columns of the row, to tell which of the optional ones this data set has.
std::set<std::string> ColumnNames(const fb::Query& q) {
    std::set<std::string> names;
    for (unsigned i = 0; i < q.FieldCount(); ++i) {
        // Names are upper-cased so has() can compare them with upper-case literals. A column
        // reported as "kessan_kikan" still matches "KESSAN_KIKAN".
        names.insert(AsciiUpper(q.FieldName(i)));
    }
    return names;
}

} // namespace

// Reads only the first ACCDEF1 row. When the table is empty, EAccInfoError is thrown before any
// field of info is written, so info keeps the previous data set's values.
void TDM::ReadAccDef1(TACCINF& info) {
    fb::Query q(IBTransactionDAT);
    q.Prepare(kAccDef1Select);
    q.Open();
    if (!q.Next()) {
        throw EAccInfoError(kNoAccDef1);
    }
    // The column set is built once, so the optional columns below are tested by name rather than
    // by catching a failed FieldByName.
    const std::set<std::string> columns = ColumnNames(q);
    auto has = [&columns](const char* name) { return columns.count(name) != 0; };
    auto text = [&q](const char* name) { return q.FieldByName(name).AsString(); };
    auto integer = [&q](const char* name) { return q.FieldByName(name).AsInt(); };
    auto date = [&q](const char* name) { return q.FieldByName(name).AsDate(); };

    info.GROUPID = integer("GROUPID");
    info.ENTTEXT = text("ENTTEXT");
    info.TANTOU = integer("TANTOU");
    info.GYOUSHU = integer("GYOUSHU");
    info.DATATYPE = integer("DATATYPE");
    info.CODETYPE = integer("CODETYPE");
    // Called once the type fields above hold this row's values.
    SetTypeLabels(info);
    info.SCODE1 = text("SCODE1");
    info.SCODE2 = text("SCODE2");
    info.SKANA = text("SKANA");
    info.SHOUGOU = text("SHOUGOU");
    info.POST = text("POST");
    info.ADD1 = text("ADD1");
    info.ADD2 = text("ADD2");
    info.TEL = text("TEL");
    info.AO_ADD1 = text("AO_ADD1");
    info.AO_ADD2 = text("AO_ADD2");
    info.AO_KANA = text("AO_KANA");
    info.AO_SIMEI = text("AO_SIMEI");
    info.AO_GYOUSHU = text("AO_GYOUSHU");
    info.AO_YAGO = text("AO_YAGO");
    info.AO_KANYU = text("AO_KANYU");
    info.AO_TEL = text("AO_TEL");
    info.AO_SHOKUGYO1 = text("AO_SHOKUGYO1");
    info.AO_SHOKUGYO2 = text("AO_SHOKUGYO2");
    info.MAIL = text("MAIL");
    info.zzKISHU = date("ZZKISHU");
    info.zKISHU = date("ZKISHU");
    info.NENDO = integer("NENDO");
    info.KISHU = date("KISHU");
    info.KIMATU = date("KIMATU");
    info.KAISI = date("KAISI");
    info.SIME = integer("SIME");
    info.KAISINO = integer("KAISINO");
    info.GENGOU_FLG = integer("GENGOU_FLG");
    info.GENGOU_HOSEI = integer("GENGOU_HOSEI");
    info.GENGOU_NAME = text("GENGOU_NAME");
    info.YAKUMEI1 = text("YAKUMEI1");
    info.YAKUMEI2 = text("YAKUMEI2");
    info.YAKUMEI3 = text("YAKUMEI3");
    // Slot i reads the columns ending in i+1. For example, i=0 reads OLD_TAX_RATE1, NEW_TAX_RATE1
    // and CHG_DAYS1. All fifteen columns are required.
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        info.OLD_TAX_RATE[i] = q.FieldByName("OLD_TAX_RATE" + n).AsAmount();
        info.NEW_TAX_RATE[i] = q.FieldByName("NEW_TAX_RATE" + n).AsAmount();
        info.CHG_DAYS[i] = q.FieldByName("CHG_DAYS" + n).AsDate();
    }
    info.KANSA_FIXDATE = date("KANSA_FIXDATE");
    info.KANSA_DATE = date("KANSA_DATE");
    info.CALCU = integer("CALCU");
    info.TAXU_HASUU = integer("TAXU_HASUU");
    info.TAXH_HASUU = integer("TAXH_HASUU");
    info.TAXDEFUH = integer("TAXDEFUH");
    info.TAXKANNI = integer("TAXKANNI");
    info.TAXJIGYOU = integer("TAXJIGYOU");
    info.GENKAPRINT = integer("GENKAPRINT");
    info.KANSA_LOCK = integer("KANSA_LOCK");
    info.TEGATADICSW = integer("TEGATADICSW");
    // When a guarded column is absent, its field is left as it was and keeps the previous data
    // set's value. SDAI_HASUU3 and WEB_HOLDER differ: they are reset to 0 and empty.
    if (has("KESSAN_KIKAN")) {
        info.KESSAN_KIKAN = integer("KESSAN_KIKAN");
    }
    if (has("CASHFLOW_KIKAN1")) {
        info.CASHFLOW_KIKAN1 = integer("CASHFLOW_KIKAN1");
    }
    if (has("CASHFLOW_KIKAN2")) {
        info.CASHFLOW_KIKAN2 = integer("CASHFLOW_KIKAN2");
    }
    info.CASHFLOWSW = integer("CASHFLOWSW");
    info.SDAI_HASUU1 = integer("SDAI_HASUU1");
    info.SDAI_HASUU2 = integer("SDAI_HASUU2");
    info.SDAI_HASUU3 = has("SDAI_HASUU3") ? integer("SDAI_HASUU3") : 0;
    info.CONVERT = integer("CONVERT");
    info.SHOUHYOU = integer("SHOUHYOU");
    info.SITEN = integer("SITEN");
    info.BUMON = integer("BUMON");
    info.DATALOCK = integer("DATALOCK");
    info.FUMEI_KCODE = text("FUMEI_KCODE");
    info.GENKA_USE = integer("GENKA_USE");
    // GENKA_HWORD1 to GENKA_HWORD5 are required. The sixth slot is written only when the row has
    // GENKA_HWORD6 and otherwise keeps its old value.
    for (std::size_t i = 0; i < 5; ++i) {
        info.GENKA_HWORD[i] = q.FieldByName("GENKA_HWORD" + std::to_string(i + 1)).AsString();
    }
    if (has("GENKA_HWORD6")) {
        info.GENKA_HWORD[5] = text("GENKA_HWORD6");
    }
    info.PASWORD = text("PASWORD");
    info.WEB_HOLDER = has("WEB_HOLDER") ? text("WEB_HOLDER") : std::string();
    if (has("KURIKOSI1")) {
        info.KURIKOSI1 = integer("KURIKOSI1");
    }
    if (has("KURIKOSI2")) {
        info.KURIKOSI2 = integer("KURIKOSI2");
    }
}

// Resets every account first, so accounts that only another data kind reads (bills, owner
// accounts, medical ones) do not survive from a previous data set. Each lookup throws on a
// database error, and fnGetAccInfo catches it. A name without a matching row gives an empty
// account.
void TDM::ReadSystemAccounts(TACCINF& info) {
    TSystemAccounts& a = info.SystemAccounts;
    a = TSystemAccounts{};
    a.Genkin = ReadSystemCode("現金");
    a.KaribaraiTax = ReadSystemCode("仮払消費税");
    a.KariukeTax = ReadSystemCode("仮受消費税");
    a.KurikosiRieki = ReadSystemCode("繰越利益剰余金");
    a.Shokuchi = ReadSystemCode("諸口");
    if (info.DATATYPE == kCorporation) {
        a.UketoriTegata = ReadSystemCode("受取手形");
        a.WaribikiTegata = ReadSystemCode("割引手形");
        a.UragakiTegata = ReadSystemCode("裏書手形");
    }
    if (info.DATATYPE == kSoleProprietor) {
        a.JigyounusiKasi = ReadSystemCode("事業主貸");
        a.JigyounusiKari = ReadSystemCode("事業主借");
        a.Motoirekin = ReadSystemCode("元入金");
    }
    // Must come after the general lookups: for medical data sets this replaces the KurikosiRieki
    // read above with a differently named account.
    if (info.MedicalGeneral) {
        a.Kyuryou = ReadSystemCode("給料");
        a.Shouyo = ReadSystemCode("賞与");
        a.ShouyoHikiate = ReadSystemCode("賞与引当金繰入額");
        a.TaisyokuKyuhuHiyou = ReadSystemCode("退職給付費用");
        a.KurikosiRieki = ReadSystemCode("前期繰越利益");
    }
    // A blank or all-space code skips the query. When no KAMOKUMST row matches, FumeiUserCode
    // stays empty from the reset.
    if (!info.FUMEI_KCODE.empty() && info.FUMEI_KCODE.find_first_not_of(' ') != std::string::npos) {
        fb::Query q(IBTransactionDAT);
        q.Prepare(kFumeiUserCode);
        q.SetString("KCODE", info.FUMEI_KCODE);
        q.Open();
        if (q.Next()) {
            a.FumeiUserCode = q.FieldByName("USERCODE").AsString();
        }
    }
}

// Every number is read with default text "0" and converted by SettingInt. Failures propagate to
// fnGetAccInfo, except for MergeKind.
void TDM::ReadAccRegValues(TACCINF& info) {
    TAccRegValues& r = info.AccReg;
    auto integer = [this](const char* group, const char* key) {
        return SettingInt(GetAccReg(IBTransactionDAT, group, key, kSettingInt, "0"));
    };
    r.KakoMeisai = integer(kBasicGroup, "過去明細取り込み");
    // Only this key's failure is caught. An fb::Error on any other key ends fnGetAccInfo.
    try {
        r.MergeKind = integer(kBasicGroup, kMergeKindKey);
    } catch (const fb::Error&) {
        // A data set whose store cannot say is treated as not merged.
        r.MergeKind = 0;
    }
    r.MergeCount = integer(kBasicGroup, "合算データ数");
    r.IkkatuZeinuki = integer(kBasicGroup, "一括税抜処理");
    r.KamokuCodeKeta = integer(kBasicGroup, "科目コード桁数");
    r.HojoCodeKeta = integer(kBasicGroup, "補助コード桁数");
    r.BumonCodeKeta = integer(kBasicGroup, "部門コード桁数");
    r.PrintKikanUse = integer(kBasicGroup, "印刷用期間使用区分");
    // A value that does not hold a Date gives a default-constructed Date rather than failing.
    auto date = [this](const char* key) {
        const SettingValue value = GetAccReg(IBTransactionDAT, kBasicGroup, key, kSettingDate, "0");
        const auto* d = std::get_if<Date>(&value);
        return d != nullptr ? *d : Date();
    };
    r.PrintKikanStart = date("印刷用期間（期首）");
    r.PrintKikanEnd = date("印刷用期間（期末）");
    r.KobetuGenkaUse = integer(kBasicGroup, "個別原価使用区分");
    r.KobetuGenkaName = SettingString(
        GetAccReg(IBTransactionDAT, kBasicGroup, "個別原価別名", kSettingText, "個別原価"));
    r.KobetuGenkaKeta = integer(kBasicGroup, "個別原価コード桁数");
    r.Teiritu250 = integer(kDepreciationGroup, "250%定率法で償却する経過措置");
    r.Teiritu200 = integer(kDepreciationGroup, "200%定率法で償却する経過措置");
    r.CloudKubun = integer(kCommunicationGroup, "クラウド区分");
}

// Writes straight into context_.AccInf, so after a failure the record can be partly filled with
// this data set's values and partly with older ones.
bool TDM::fnGetAccInfo() {
    TACCINF& info = context_.AccInf;
    fb::TransactionScope scope(IBTransactionDAT);
    try {
        ReadAccDef1(info);
        info.BumonCount = 0;
        // Departments are counted only when BUMON is nonzero. When the count query gives no row,
        // the result is 0.
        if (info.BUMON != 0) {
            fb::Query q(IBTransactionDAT);
            q.Prepare(kCountDepartments);
            q.Open();
            info.BumonCount = q.Next() ? q.FieldByName("RECCNT").AsInt() : 0;
        }
        // The five names are stored in this fixed group order. ReadAccTotalName throws rather than
        // reporting, so one failed lookup aborts the whole read.
        info.TotalNames = {
            ReadAccTotalName("5880", "PLUSNAME"), ReadAccTotalName("5580", "PLUSNAME"),
            ReadAccTotalName("5680", "PLUSNAME"), ReadAccTotalName("5780", "PLUSNAME"),
            ReadAccTotalName("5688", "PLUSNAME")};
        ReadSystemAccounts(info);
        ReadAccRegValues(info);
        {
            fb::Query q(IBTransactionDAT);
            q.Prepare(kAccVersionSelect);
            q.Open();
            // Reset first, so a data set with no ACCVERSION row gets a default version instead of
            // the previous one.
            info.AccVersion = TAccVersion{};
            if (q.Next()) {
                info.AccVersion = {q.FieldByName("MAJOR").AsInt(), q.FieldByName("MINOR1").AsInt(),
                                   q.FieldByName("MINOR2").AsInt()};
            }
        }
        DerivePeriods(info);
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.fnGetAccInfo", kAccInfoFailed);
    } catch (const std::exception& error) {
        ShowErrorDetail(kAccInfoFailed, error.what());
    }
    try {
        scope.Commit(); // keeps what the settings store created on the way
    } catch (const fb::Error&) {
        // The scope rolls back what could not be committed.
    }
    return false;
}

} // namespace zr
