/*
 * Reads and writes settings and system rows in the system database over IBTransactionDEF. SYSREG
 * holds text settings keyed by operator code and key, which are converted to and from SettingValue
 * by type. SYSTEMINI holds numbered rows of five integers and a string, and GENGO supplies the era
 * table. Writes first count the matching rows and then choose UPDATE or INSERT. The SYSREG and
 * SYSTEMINI methods report a database error through ReportDbError and return a default or false
 * instead of throwing.
 */
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "fb/Error.h"

namespace zr {
namespace {

constexpr const char* kSysRegSelect =
    "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ";
constexpr const char* kSysRegInsert =
    "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )";
constexpr const char* kSysRegCount =
    "SELECT COUNT(OPCODE) AS RECCNT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE";
constexpr const char* kSysRegUpdate =
    "UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ";
constexpr const char* kGetSysRegFailed = "システム共通変数の取得に失敗しました。";
constexpr const char* kPutSysRegFailed = "システム共通変数の保存に失敗しました。";

constexpr const char* kSysIniSelect = "SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR "
                                      "FROM SYSTEMINI"
                                      " WHERE REC=:REC";
constexpr const char* kSysIniCount = "SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI"
                                     " WHERE REC=:REC";
constexpr const char* kSysIniInsert =
    "INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR)"
    " VALUES(:REC,:RESERVE1,:RESERVE2,:RESERVE3,:RESERVE4,:RESERVE5,:SSTR)";
constexpr const char* kSysIniUpdate = "UPDATE SYSTEMINI SET "
                                      "RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,RESERVE3=:RESERVE3,"
                                      "RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,SSTR=:SSTR"
                                      " WHERE REC=:REC";
constexpr const char* kGetSysIniFailed =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
constexpr const char* kSetSysIniFailed =
    "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。";

constexpr const char* kEraCount = "SELECT COUNT(*) AS RECCNT FROM GENGO";
constexpr const char* kEraSelect = "SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO"
                                   " ORDER BY YEAROFFSET DESC";

} // namespace

SettingValue TDM::funcGetSysReg(const std::string& key, const std::string& type, std::int32_t opKey,
                                const std::string& defaultText) {
    // Starting from the default means a database error still yields a value built from
    // defaultText.
    std::string text = defaultText;
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        fb::Query q(IBTransactionDEF);
        q.Prepare(kSysRegSelect);
        q.SetInt("OPCODE", opKey);
        q.SetString("SCODE", key);
        q.Open();
        // A missing key is inserted with defaultText and its type, so the next read finds it; this
        // call returns the default.
        if (q.Next()) {
            text = q.FieldByName("STEXT").AsString();
        } else {
            q.Close();
            fb::Query insert(IBTransactionDEF);
            insert.Prepare(kSysRegInsert);
            insert.SetInt("OPCODE", opKey);
            insert.SetString("SCODE", key);
            insert.SetString("STYPE", type);
            insert.SetString("STEXT", defaultText);
            insert.Execute();
        }
        scope.Commit();
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.funcGetSysReg", kGetSysRegFailed);
    }
    // An empty text, whether stored or default, reaches SettingFromText as a single space.
    return SettingFromText(type, text.empty() ? " " : text);
}

SettingValue TDM::funcGetSysReg(const std::string& key, const std::string& type,
                                const std::string& defaultText) {
    // Reads the key under the current operator's code; fnGetSysDef calls the four-argument form
    // when it needs a different opKey.
    return funcGetSysReg(key, type, SysDef().OpCode, defaultText);
}

bool TDM::funcPutSysReg(const std::string& key, const std::string& type, const SettingValue& value,
                        std::int32_t opKey) {
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        const std::optional<std::string> text = SettingToText(type, value);
        fb::Query count(IBTransactionDEF);
        count.Prepare(kSysRegCount);
        count.SetInt("OPCODE", opKey);
        count.SetString("SCODE", key);
        count.Open();
        // Counting first selects UPDATE for an existing OPCODE and SCODE pair and INSERT
        // otherwise. Only the insert stores STYPE, so an existing row keeps the type it was
        // created with.
        const bool exists = count.Next() && count.FieldByName("RECCNT").AsInt() > 0;
        count.Close();
        fb::Query write(IBTransactionDEF);
        write.Prepare(exists ? kSysRegUpdate : kSysRegInsert);
        write.SetInt("OPCODE", opKey);
        write.SetString("SCODE", key);
        if (!exists) {
            write.SetString("STYPE", type);
        }
        if (text) {
            write.SetString("STEXT", *text);
        }
        write.Execute();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.funcPutSysReg", kPutSysRegFailed);
    }
    return false;
}

// row.REC selects the row. On a miss or an error the other fields keep what the caller put in
// them, and the result is false.
bool TDM::GetSysIni(TSystemIniRec& row) {
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        fb::Query q(IBTransactionDEF);
        q.Prepare(kSysIniSelect);
        q.SetInt("REC", row.REC);
        q.Open();
        const bool found = q.Next();
        if (found) {
            row.RESERVE1 = q.FieldByName("RESERVE1").AsInt();
            row.RESERVE2 = q.FieldByName("RESERVE2").AsInt();
            row.RESERVE3 = q.FieldByName("RESERVE3").AsInt();
            row.RESERVE4 = q.FieldByName("RESERVE4").AsInt();
            row.RESERVE5 = q.FieldByName("RESERVE5").AsInt();
            row.SSTR = q.FieldByName("SSTR").AsString();
        }
        q.Close();
        scope.Commit();
        return found;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.GetSysIni", kGetSysIniFailed);
    }
    return false;
}

bool TDM::SetSysIni(const TSystemIniRec& row) {
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        fb::Query count(IBTransactionDEF);
        count.Prepare(kSysIniCount);
        count.SetInt("REC", row.REC);
        count.Open();
        // Same pattern as funcPutSysReg, but all six value columns are written in both cases.
        const bool exists = count.Next() && count.FieldByName("RECCNT").AsInt() > 0;
        count.Close();
        fb::Query write(IBTransactionDEF);
        write.Prepare(exists ? kSysIniUpdate : kSysIniInsert);
        write.SetInt("REC", row.REC);
        write.SetInt("RESERVE1", row.RESERVE1);
        write.SetInt("RESERVE2", row.RESERVE2);
        write.SetInt("RESERVE3", row.RESERVE3);
        write.SetInt("RESERVE4", row.RESERVE4);
        write.SetInt("RESERVE5", row.RESERVE5);
        write.SetString("SSTR", row.SSTR);
        write.Execute();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.SetSysIni", kSetSysIniFailed);
    }
    return false;
}

// Reloads eras_ from GENGO. Any exception, not only fb::Error, is dropped without a report.
void TDM::LoadEraTable() {
    std::vector<TGengoRec> eras;
    try {
        fb::TransactionScope scope(IBTransactionDEF);
        fb::Query count(IBTransactionDEF);
        count.Prepare(kEraCount);
        count.Open();
        if (count.Next()) {
            // The count only sizes the vector. The rows come from the next query, ordered by
            // YEAROFFSET from highest to lowest.
            eras.reserve(static_cast<std::size_t>(count.FieldByName("RECCNT").AsInt()));
        }
        count.Close();
        fb::Query q(IBTransactionDEF);
        q.Prepare(kEraSelect);
        q.Open();
        while (q.Next()) {
            eras.push_back({q.FieldByName("GNAME").AsString(), q.FieldByName("GSIGN").AsString(),
                            q.FieldByName("STARTDATE").AsDate(),
                            q.FieldByName("YEAROFFSET").AsInt()});
        }
        q.Close();
        scope.Commit();
    } catch (const std::exception&) {
        // Without the installation's table the built-in eras serve.
        eras.clear();
    }
    // An empty list, whether from a failure or from a GENGO table with no rows, is replaced by
    // TEraTable::BuiltIn.
    eras_.Assign(eras.empty() ? TEraTable::BuiltIn() : std::move(eras));
}

} // namespace zr
