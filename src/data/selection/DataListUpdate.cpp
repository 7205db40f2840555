/*
 * Writes TDataSentakuListCtl's data list entries to the database. A parent entry goes to the table
 * tableName_ and a child entry to CHILD_DATALIST. Entries whose NETDRIVE is 1 are also mirrored
 * into the server catalogue, SERVERDATALIST and CHILD_SERVERDATALIST, keyed by group, drive letter
 * and PASNAME. Each writer runs in its own TransactionScope on dm_.IBTransactionDEF. On a database
 * error it calls ReportDbError and returns false, except UpdateDataListRecord with reportErrors
 * off, which rethrows. While busy_ is set, every writer returns true without writing. A list write
 * chains to the matching catalogue write only after its own commit, and that call's result becomes
 * the return value.
 */
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/selection/DataSentakuListCtl.h"
#include "data/text/WideText.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <mutex>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSelectPasName = "SELECT PASNAME FROM ";
// Shared by the parent update and the child update; the caller puts "UPDATE <table>" in front and
// a WHERE clause after it.
constexpr const char* kUpdateSet =
    "SET PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,"
    "DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,"
    "DATALOCK=:DATALOCK,KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,"
    "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,"
    "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,"
    "YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
constexpr const char* kWhereRec = "\nWHERE (REC=:REC)";
constexpr const char* kDataPlaceCondition = "\nAND (DATAPLACEREC=:DATAPLACEREC)";
constexpr const char* kDeleteAllChildren = "DELETE FROM CHILD_DATALIST\n"
                                           "WHERE REC=:REC AND GROUPID=:GROUPID";

// A count above zero picks UPDATE over INSERT for the child row.
constexpr const char* kCountChild = "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
                                    "WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID";
constexpr const char* kInsertChild =
    "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,"
    "CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,"
    "KYOYULOCK,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3)\n"
    "VALUES(:REC,:ROWNO,:GROUPID,:ENTTEXT,:SHOUGOU,:PASNAME,:NETDRIVE,:DATATYPE,"
    ":CODETYPE,:NENDO,:KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,"
    ":VER_TEXT,:KYOYULOCK,:UPDATE_LOCK,:GASSAN,:DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3)";
// A child row is identified by REC, ROWNO and GROUPID together.
constexpr const char* kWhereChild = "\nWHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID";

// Removes one catalogue child by its exact folder.
constexpr const char* kDeleteCatalogueChild =
    "DELETE FROM CHILD_SERVERDATALIST\n"
    "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME";
// The parent's folder is a bound pattern with its own wildcards escaped, so a folder named
// "a_b" or "50%" matches only itself.
constexpr const char* kDeleteCatalogueChildren =
    "DELETE FROM CHILD_SERVERDATALIST\n"
    "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER\n"
    "AND PASNAME LIKE :PASNAME ESCAPE '\\'";

// This can return more than one row; UpdateServerDataListRecord deletes them all when it does.
constexpr const char* kSelectCatalogue =
    "SELECT REC FROM SERVERDATALIST\n"
    "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME=:PASNAME)";
constexpr const char* kDeleteCatalogue =
    "DELETE FROM SERVERDATALIST\n"
    "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME=:PASNAME)";
// Leaves out ENTTEXT and SHOUGOU, which kCatalogueNames appends only when names are to be written.
constexpr const char* kCatalogueSet =
    "SET PASNAME=:PASNAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,"
    "NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,TANTOU=:TANTOU,"
    "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,"
    "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,"
    "YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
constexpr const char* kCatalogueNames = ",ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU";
constexpr const char* kUpdateCatalogueWhere =
    "\nWHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (REC=:REC)";
// RECMAX is NULL when the group and drive have no rows yet, and the new row is then numbered 1.
constexpr const char* kCatalogueMaxRec = "SELECT MAX(REC) AS RECMAX FROM SERVERDATALIST\n"
                                         "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)";
// Follows "INSERT INTO <table>" for both SERVERDATALIST and CHILD_SERVERDATALIST.
constexpr const char* kCatalogueColumns =
    "(GROUPID,DRIVELETTER,REC,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,"
    "NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,"
    "GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3)\n"
    "VALUES(:GROUPID,:DRIVELETTER,:REC,:ENTTEXT,:SHOUGOU,:PASNAME,:DATATYPE,:CODETYPE,"
    ":NENDO,:KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,"
    ":UPDATE_LOCK,:GASSAN,:DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3)";
constexpr const char* kCountCatalogueChild =
    "SELECT COUNT(REC) AS RECCNT FROM CHILD_SERVERDATALIST\n"
    "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME";
constexpr const char* kUpdateCatalogueChildWhere =
    "\nWHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME";

// These failure texts are passed to ReportDbError, together with kWhere plus the method's name.
constexpr const char* kListUpdateFailed = "データリストの更新に失敗しました。";
constexpr const char* kChildUpdateFailed = "(子)データリストの更新に失敗しました。";
constexpr const char* kChildDeleteFailed = "(子)データリストの削除に失敗しました。";
constexpr const char* kCatalogueUpdateFailed = "サーバーデータリストの更新に失敗しました。";
constexpr const char* kWhere = "TDataSentakuListCtl.";

// A null Date binds SQL NULL rather than a date value.
void SetDateOrNull(fb::Query& q, const char* name, const Date& date) {
    if (date.IsNull()) {
        q.SetNull(name);
    } else {
        q.SetDate(name, date);
    }
}

// The values every list and catalogue statement shares; a statement binds the ones it names.
void BindEntry(fb::Query& q, const TDataSentakuRec& e, bool withNames = true) {
    const std::string& sql = q.Sql();
    // The check looks for ":NAME" in the SQL text. NETDRIVE and KYOYULOCK appear only in the list
    // statements, so catalogue statements skip them.
    const auto uses = [&sql](const char* name) {
        return sql.find(std::string(":") + name) != std::string::npos;
    };
    // Callers pass false for a catalogue UPDATE built without kCatalogueNames, whose SQL has no
    // :ENTTEXT or :SHOUGOU.
    if (withNames) {
        q.SetString("ENTTEXT", e.ENTTEXT);
        q.SetString("SHOUGOU", e.SHOUGOU);
    }
    q.SetString("PASNAME", e.PASNAME);
    if (uses("NETDRIVE")) {
        q.SetInt("NETDRIVE", e.NETDRIVE);
    }
    if (uses("KYOYULOCK")) {
        q.SetInt("KYOYULOCK", e.KYOYULOCK);
    }
    q.SetInt("DATATYPE", e.DATATYPE);
    q.SetInt("CODETYPE", e.CODETYPE);
    q.SetInt("NENDO", e.NENDO);
    SetDateOrNull(q, "KISHU", e.KISHU);
    SetDateOrNull(q, "KIMATU", e.KIMATU);
    q.SetInt("DATALOCK", e.DATALOCK);
    q.SetInt("TANTOU", e.TANTOU);
    q.SetInt("VER_MAJOR", e.VER_MAJOR);
    q.SetInt("VER_MINOR1", e.VER_MINOR1);
    q.SetInt("VER_MINOR2", e.VER_MINOR2);
    q.SetString("VER_TEXT", e.VER_TEXT);
    q.SetInt("UPDATE_LOCK", e.UPDATE_LOCK);
    q.SetInt("GASSAN", e.GASSAN);
    q.SetString("DATACODE", e.DATACODE);
    q.SetInt("DATA_STATUS", e.DATA_STATUS);
    q.SetString("YOBI1", e.YOBI1);
    q.SetString("YOBI2", e.YOBI2);
    q.SetString("YOBI3", e.YOBI3);
}

// The catalogue's drive letter: the first character of the share folder.
std::string DriveLetter(const std::string& shareFolder) {
    // An empty folder gives an empty letter. A folder starting "S" gives "S".
    return shareFolder.substr(0, 1);
}

// Prefixes each backslash, % and _ with a backslash, so "a_b" becomes "a\_b" for use with ESCAPE
// '\'.
std::string EscapeLike(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '%' || c == '_') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// New catalogue rows are numbered from the highest so far: two threads of one run numbering
// at once (the workers of a batch, each in a transaction of its own) would both read the same
// highest and give two rows one number. The numbering and the insert are one step until their
// commit; everything else of a receive or a give-back runs side by side.
std::mutex& CatalogueNumbering() {
    // One mutex per process, shared by every list control and every thread.
    static std::mutex numbering;
    return numbering;
}

// An entry with no trade name and no period dates counts as emptied, and its child rows are
// deleted with it.
bool IsEmptyArea(const TDataSentakuRec& e) {
    return e.SHOUGOU.empty() && e.KISHU.IsNull() && e.KIMATU.IsNull();
}

} // namespace

bool TDataSentakuListCtl::UpdateDataListRecord(const TDataSentakuRec& entry, bool writeNames,
                                               bool reportErrors) {
    if (busy_) {
        return true;
    }
    // A REC of 0, or a PASNAME that is blank once spaces are removed, writes nothing and returns
    // false.
    if (entry.REC == 0 || RemoveSpaces(entry.PASNAME).empty()) {
        return false;
    }
    // Child entries take the child path, which writes CHILD_DATALIST instead of tableName_.
    if (entry.GASSAN == kGassanChild) {
        return UpdateDataListChildRecord(entry);
    }
    const TSystemDef& sys = dm_.SysDef();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        if (dm_.Context().EnvKind != EnvKind::StandAlone) {
            // Another computer may have put a different data set into this row meanwhile.
            fb::Query current(dm_.IBTransactionDEF);
            current.Prepare(WithDataPlace(kSelectPasName + tableName_ + kWhereRec));
            current.SetInt("REC", entry.REC);
            BindDataPlace(current);
            current.Open();
            const bool same =
                current.Next() &&
                SameProfileName(current.FieldByName("PASNAME").AsString(), entry.PASNAME);
            current.Close();
            // If the row is gone or now names another profile, the transaction commits without
            // writing and returns true, and the catalogue is not touched.
            if (!same) {
                scope.Commit();
                return true;
            }
        }
        fb::Query update(dm_.IBTransactionDEF);
        // WithDataPlace and BindDataPlace are paired on every statement on tableName_.
        update.Prepare(WithDataPlace("UPDATE " + tableName_ + "\n" + kUpdateSet + kWhereRec));
        BindEntry(update, entry);
        update.SetInt("REC", entry.REC);
        BindDataPlace(update);
        update.Execute();
        // The child rows are deleted in the same transaction as the update, so both commit
        // together or not at all.
        if (IsEmptyArea(entry)) {
            fb::Query children(dm_.IBTransactionDEF);
            children.Prepare(kDeleteAllChildren);
            children.SetInt("REC", entry.REC);
            children.SetInt("GROUPID", sys.GroupId);
            children.Execute();
        }
        scope.Commit();
    } catch (const fb::Error& error) {
        if (!reportErrors) {
            // With reportErrors off, the fb::Error reaches the caller and is not reported here.
            throw;
        }
        ReportDbError(dm_, error, std::string(kWhere) + "UpdateDataListRecord", kListUpdateFailed);
        return false;
    }
    // A catalogue failure returns false even though the list row is already committed.
    return entry.NETDRIVE != 1 || UpdateServerDataListRecord(entry, writeNames);
}

bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataSentakuRec& entry) {
    if (busy_) {
        return true;
    }
    const TSystemDef& sys = dm_.SysDef();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query count(dm_.IBTransactionDEF);
        count.Prepare(kCountChild);
        count.SetInt("REC", entry.REC);
        count.SetInt("ROWNO", entry.ROWNO);
        count.SetInt("GROUPID", sys.GroupId);
        count.Open();
        const bool exists = count.Next() && count.FieldByName("RECCNT").AsInt64() > 0;
        count.Close();
        fb::Query write(dm_.IBTransactionDEF);
        // Updates the child row if it exists and inserts it otherwise.
        write.Prepare(exists ? std::string("UPDATE CHILD_DATALIST\n") + kUpdateSet + kWhereChild
                             : std::string(kInsertChild));
        BindEntry(write, entry);
        write.SetInt("REC", entry.REC);
        write.SetInt("ROWNO", entry.ROWNO);
        write.SetInt("GROUPID", sys.GroupId);
        write.Execute();
        scope.Commit();
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, std::string(kWhere) + "UpdateDataListChildRecord",
                      kChildUpdateFailed);
        return false;
    }
    // The child is mirrored into the catalogue only after its list row has committed.
    return entry.NETDRIVE != 1 || UpdateServerDataListChildRecord(entry);
}

bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataSentakuRec& entry, bool all) {
    if (busy_) {
        return true;
    }
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query remove(dm_.IBTransactionDEF);
        // With all set, every child of REC in the group goes; otherwise only the child at ROWNO
        // does.
        remove.Prepare(all ? std::string(kDeleteAllChildren)
                           : std::string("DELETE FROM CHILD_DATALIST") + kWhereChild);
        remove.SetInt("REC", entry.REC);
        remove.SetInt("GROUPID", dm_.SysDef().GroupId);
        if (!all) {
            remove.SetInt("ROWNO", entry.ROWNO);
        }
        remove.Execute();
        scope.Commit();
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, std::string(kWhere) + "DeleteDataListChildRecord",
                      kChildDeleteFailed);
        return false;
    }
    // Called whatever NETDRIVE is, with the same all flag.
    return DeleteServerDataListChildRecord(entry, all);
}

bool TDataSentakuListCtl::DeleteServerDataListChildRecord(const TDataSentakuRec& entry, bool all) {
    // A blank PASNAME is treated as done and returns true.
    if (busy_ || RemoveSpaces(entry.PASNAME).empty()) {
        return true;
    }
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query remove(dm_.IBTransactionDEF);
        remove.Prepare(all ? kDeleteCatalogueChildren : kDeleteCatalogueChild);
        remove.SetInt("GROUPID", dm_.SysDef().GroupId);
        remove.SetString("DRIVELETTER", DriveLetter(entry.PASNAME));
        // With all set, the pattern is the parent folder, escaped, plus "/%", so parent "S:/a_b"
        // gives "S:/a\_b/%", which matches only folders below it.
        remove.SetString("PASNAME", all ? EscapeLike(entry.PASNAME + "/") + "%" : entry.PASNAME);
        remove.Execute();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, std::string(kWhere) + "DeleteServerDataListChildRecord",
                      kChildDeleteFailed);
    }
    return false;
}

bool TDataSentakuListCtl::UpdateServerDataListRecord(const TDataSentakuRec& entry,
                                                     bool writeNames) {
    // Entries that are not on the network share have no catalogue row, so this returns true.
    if (busy_ || entry.NETDRIVE != 1) {
        return true;
    }
    if (entry.GASSAN == kGassanChild) {
        return UpdateServerDataListChildRecord(entry);
    }
    const TSystemDef& sys = dm_.SysDef();
    const std::string drive = DriveLetter(entry.PASNAME);
    try {
        // Released after the scope has committed or rolled back.
        std::unique_lock numbering(CatalogueNumbering(), std::defer_lock);
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        const auto bindKey = [&](fb::Query& q) {
            q.SetInt("GROUPID", sys.GroupId);
            q.SetString("DRIVELETTER", drive);
        };
        std::int32_t rec = 0;
        int found = 0;
        {
            fb::Query rows(dm_.IBTransactionDEF);
            rows.Prepare(kSelectCatalogue);
            bindKey(rows);
            rows.SetString("PASNAME", entry.PASNAME);
            rows.Open();
            while (rows.Next()) {
                rec = rows.FieldByName("REC").AsInt();
                ++found;
            }
            rows.Close();
            // When duplicates exist, all of them are removed, found stays above 1, and a single
            // freshly numbered row is inserted below.
            if (found > 1) {
                fb::Query remove(dm_.IBTransactionDEF);
                remove.Prepare(kDeleteCatalogue);
                bindKey(remove);
                remove.SetString("PASNAME", entry.PASNAME);
                remove.Execute();
            }
        }
        std::error_code error;
        // Only an existing folder is written to the catalogue; a filesystem error counts as no
        // folder. The commit still keeps any duplicate deletion.
        if (fs::is_directory(entry.PASNAME, error)) {
            fb::Query write(dm_.IBTransactionDEF);
            // Exactly one existing row is updated in place under its own REC.
            const bool update = found == 1;
            if (update) {
                write.Prepare(std::string("UPDATE SERVERDATALIST\n") + kCatalogueSet +
                              (writeNames ? kCatalogueNames : "") + kUpdateCatalogueWhere);
            } else {
                // The lock is held from reading the highest number until the commit, so two
                // workers cannot both read 7 and both insert 8.
                numbering.lock();
                fb::Query max(dm_.IBTransactionDEF);
                max.Prepare(kCatalogueMaxRec);
                bindKey(max);
                max.Open();
                // For example, a NULL RECMAX gives rec 1 and a RECMAX of 7 gives rec 8.
                rec = (max.Next() && !max.FieldByName("RECMAX").IsNull()
                           ? max.FieldByName("RECMAX").AsInt()
                           : 0) +
                      1;
                max.Close();
                write.Prepare(std::string("INSERT INTO SERVERDATALIST") + kCatalogueColumns);
            }
            // An insert always carries the names; an update carries them only when writeNames is
            // set.
            BindEntry(write, entry, writeNames || !update);
            bindKey(write);
            write.SetInt("REC", rec);
            write.Execute();
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, std::string(kWhere) + "UpdateServerDataListRecord",
                      kCatalogueUpdateFailed);
    }
    return false;
}

// Catalogue child rows are found by group, drive letter and PASNAME, and never by REC.
bool TDataSentakuListCtl::UpdateServerDataListChildRecord(const TDataSentakuRec& entry) {
    if (busy_ || entry.NETDRIVE != 1) {
        return true;
    }
    const TSystemDef& sys = dm_.SysDef();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query count(dm_.IBTransactionDEF);
        count.Prepare(kCountCatalogueChild);
        count.SetInt("GROUPID", sys.GroupId);
        count.SetString("DRIVELETTER", DriveLetter(entry.PASNAME));
        count.SetString("PASNAME", entry.PASNAME);
        count.Open();
        const bool exists = count.Next() && count.FieldByName("RECCNT").AsInt64() > 0;
        count.Close();
        std::error_code error;
        if (fs::is_directory(entry.PASNAME, error)) {
            fb::Query write(dm_.IBTransactionDEF);
            // The update always rewrites the names, unlike the parent path.
            write.Prepare(exists ? std::string("UPDATE CHILD_SERVERDATALIST\n") + kCatalogueSet +
                                       kCatalogueNames + kUpdateCatalogueChildWhere
                                 : std::string("INSERT INTO CHILD_SERVERDATALIST") +
                                       kCatalogueColumns);
            BindEntry(write, entry);
            write.SetInt("GROUPID", sys.GroupId);
            write.SetString("DRIVELETTER", DriveLetter(entry.PASNAME));
            // REC is bound only for the insert, the one statement here that names it.
            if (!exists) {
                write.SetInt("REC", entry.REC);
            }
            write.Execute();
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, std::string(kWhere) + "UpdateServerDataListChildRecord",
                      kCatalogueUpdateFailed);
    }
    return false;
}

} // namespace zr
