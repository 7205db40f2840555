/*
 * Reads the data list from the database and builds TDataSentakuRec rows from it: the whole group's
 * list into items_, one parent or child row, a parent's children, and the row that a local folder
 * belongs to. SetDataPlace chooses the parent table and the data-place condition that every parent
 * query then uses. Each read runs in its own TransactionScope on dm_.IBTransactionDEF and commits
 * only after its queries finish. An fb::Error is reported through ReportDbError under the method's
 * name. ReadRow is the one mapper for parent and child rows, and it also derives the display text,
 * the period text and the local working folder.
 */
#include "data/selection/DataSentakuListCtl.h"

#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/text/WideText.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/AsciiCase.h"
#include "platform/SystemPaths.h"

#include <cstdio>
#include <filesystem>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataList = "DATALIST";
constexpr const char* kDataListEx = "DATALIST_EX";

// Sums the matches in both tables. Only zero versus nonzero matters below, so a UNION folding two
// equal counts into one row does not change the outcome.
constexpr const char* kCountRegistered =
    "SELECT COUNT(REC) AS RECCNT FROM DATALIST\n"
    "WHERE (GROUPID=:GROUPID1) AND (UPPER(PASNAME)=:PASNAME1)\n"
    "UNION\n"
    "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
    "WHERE (GROUPID=:GROUPID2) AND (UPPER(PASNAME)=:PASNAME2)";
constexpr const char* kSelectShare = "SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST\n"
                                     "WHERE REC=:REC";
// The %s is replaced with tableName_ before the query is prepared.
constexpr const char* kSelectRecByPath = "SELECT REC FROM %s\nWHERE (PASNAME=:PASNAME)";
constexpr const char* kDataPlaceCondition = "\nAND (DATAPLACEREC=:DATAPLACEREC)";

constexpr const char* kColumns =
    "ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,KYOYULOCK,"
    "TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,"
    "YOBI1,YOBI2,YOBI3";
constexpr const char* kWhereRec = "\nWHERE (REC=:REC) AND (GROUPID=:GROUPID)";
constexpr const char* kWhereChild = "\nWHERE (REC=:REC) AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)";
constexpr const char* kCountChildren = "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
                                       "WHERE (REC=:REC) AND (GROUPID=:GROUPID)";
constexpr const char* kChildrenOrder = "\nORDER BY PASNAME";
constexpr const char* kWhereGroup = "\nWHERE (GROUPID=:GROUPID)";
constexpr const char* kListOrder = "\nORDER BY REC";

constexpr const char* kListReadFailed = "データリストの取得に失敗しました。";
constexpr const char* kChildReadFailed = "(子)データリストの取得に失敗しました。";
constexpr const char* kWhere = "TDataSentakuListCtl.";

// A lone "/" is kept; "a/b//" becomes "a/b".
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// Parent rows select 0 AS ROWNO, so ReadRow reads parent and child results with the same column
// names.
std::string ParentSelect(const std::string& table) {
    return std::string("SELECT REC,0 AS ROWNO,") + kColumns + "\nFROM " + table;
}

std::string ChildSelect() {
    return std::string("SELECT REC,ROWNO,") + kColumns + "\nFROM CHILD_DATALIST";
}

void ReportListError(TDM& dm, const fb::Error& error, const char* operation, const char* text) {
    ReportDbError(dm, error, std::string(kWhere) + operation, text);
}

} // namespace

// A null start gives empty text even when an end is set. A null end leaves the text ending after
// the separator.
std::string DataListPeriodText(const Date& from, const Date& to) {
    if (from.IsNull()) {
        return {};
    }
    return from.FormatSlashed() + " ～ " + (to.IsNull() ? std::string() : to.FormatSlashed());
}

void TDataSentakuListCtl::SetDataPlace(std::int32_t place) {
    // Stand-alone work always uses place 0 and DATALIST, whatever place is passed.
    dataPlace_ = dm_.Context().EnvKind == EnvKind::StandAlone ? 0 : place;
    tableName_ = dataPlace_ > 0 ? kDataListEx : kDataList;
}

std::string TDataSentakuListCtl::WithDataPlace(std::string sql) const {
    if (dataPlace_ > 0) {
        sql += kDataPlaceCondition;
    }
    return sql;
}

void TDataSentakuListCtl::BindDataPlace(fb::Query& query) const {
    if (dataPlace_ > 0) {
        query.SetInt("DATAPLACEREC", dataPlace_);
    }
}

// Starts from the folder itself with both flags 0. A blank folder returns false, and outside
// stand-alone work the folder is returned unchanged. In stand-alone work, a folder that is
// registered as a PASNAME of this group, or one on a network file system, also stays unchanged.
// Otherwise the folder is taken as a local working copy, and the share path and flags come from
// its parent DATALIST row.
bool TDataSentakuListCtl::ConvLocalPathToSharePath(const std::string& folder, TSharePath& path) {
    if (busy_) {
        return true;
    }
    path = TSharePath{folder, 0, 0};
    if (RemoveSpaces(folder).empty()) {
        return false;
    }
    if (dm_.Context().EnvKind != EnvKind::StandAlone) {
        return true;
    }
    const TSystemDef& sys = dm_.SysDef();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query count(dm_.IBTransactionDEF);
        count.Prepare(kCountRegistered);
        count.SetInt("GROUPID1", sys.GroupId);
        count.SetInt("GROUPID2", sys.GroupId);
        // Both sides are compared upper-cased, and AsciiUpper folds only ASCII letters.
        count.SetString("PASNAME1", AsciiUpper(folder));
        count.SetString("PASNAME2", AsciiUpper(folder));
        count.Open();
        std::int64_t registered = 0;
        while (count.Next()) {
            registered += count.FieldByName("RECCNT").AsInt64();
        }
        count.Close();
        if (registered == 0 && !IsOnNetworkFileSystem(folder)) {
            const TDataListEntry found = dm_.FindDataListEntry(folder);
            fb::Query row(dm_.IBTransactionDEF);
            row.Prepare(kSelectShare);
            row.SetInt("REC", found.REC);
            row.Open();
            // If no parent row is found, path stays the folder itself with flags 0, and the call
            // still returns true.
            if (row.Next()) {
                path.ShareFolder = WithoutTrailingSeparator(row.FieldByName("PASNAME").AsString());
                // For example, a parent share "/srv/data/" and a local child folder "/w/0012/sub/"
                // give "/srv/data/sub".
                if (found.ROWNO > 0) {
                    // The child's part of a local working folder is its last one.
                    path.ShareFolder +=
                        "/" + fs::path(WithoutTrailingSeparator(folder)).filename().string();
                }
                path.NETDRIVE = row.FieldByName("NETDRIVE").AsInt();
                path.KYOYULOCK = row.FieldByName("KYOYULOCK").AsInt();
            }
            row.Close();
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportListError(dm_, error, "ConvLocalPathToSharePath", "");
    }
    return false;
}

// Derives the local folder from the row's REC, NETDRIVE, GASSAN and PASNAME. A row that is not on
// the network drive, or whose PASNAME is blank, keeps its share path.
std::string TDataSentakuListCtl::LocalWorkFolder(const TDataSentakuRec& entry) const {
    const std::string share = WithoutTrailingSeparator(entry.PASNAME);
    if (entry.NETDRIVE != 1 || RemoveSpaces(share).empty()) {
        return share;
    }
    char rec[16];
    // Pads to at least four digits: REC 12 gives "0012", and REC 12345 stays "12345".
    std::snprintf(rec, sizeof rec, "%.4d", entry.REC);
    const fs::path base = fs::path(dm_.SysDef().SysDir) / rec;
    if (entry.GASSAN != kGassanChild) {
        return base.string();
    }
    // A child goes below its parent's folder under the last part of its own share path.
    return (base / fs::path(share).filename()).string();
}

// Resolves a local folder to its parent row with the children filled in. Stand-alone work takes
// REC from FindDataListEntry; otherwise, or when that REC is not positive, REC is looked up by
// PASNAME in the current table. Every failure resets entry to a default TDataSentakuRec and
// returns false.
bool TDataSentakuListCtl::FillEntryForFolder(const std::string& folder, TDataSentakuRec& entry) {
    entry = TDataSentakuRec();
    entry.GROUPID = dm_.SysDef().GroupId;
    entry.NENDO = 1;
    entry.LocalPath = folder;
    TSharePath share;
    if (!ConvLocalPathToSharePath(folder, share)) {
        entry = TDataSentakuRec();
        return false;
    }
    entry.PASNAME = share.ShareFolder;
    entry.NETDRIVE = share.NETDRIVE;
    entry.KYOYULOCK = share.KYOYULOCK;
    if (dm_.Context().EnvKind == EnvKind::StandAlone) {
        entry.REC = dm_.FindDataListEntry(folder).REC;
    }
    // A lookup error is reported and then falls through to the REC check below, which returns
    // false.
    if (entry.REC <= 0) {
        try {
            fb::TransactionScope scope(dm_.IBTransactionDEF);
            std::string sql = kSelectRecByPath;
            sql.replace(sql.find("%s"), 2, tableName_);
            fb::Query rec(dm_.IBTransactionDEF);
            rec.Prepare(WithDataPlace(sql));
            rec.SetString("PASNAME", entry.PASNAME);
            BindDataPlace(rec);
            rec.Open();
            if (rec.Next()) {
                entry.REC = rec.FieldByName("REC").AsInt();
            }
            rec.Close();
            scope.Commit();
        } catch (const fb::Error& error) {
            ReportListError(dm_, error, "GetDataListRecord", kListReadFailed);
        }
    }
    if (entry.REC <= 0) {
        entry = TDataSentakuRec();
        return false;
    }
    // The parent's row: the children come with it.
    entry.GASSAN = kGassanNone;
    if (!GetDataListRecord(entry, true) || !GetDataListChildRecord(entry)) {
        entry = TDataSentakuRec();
        return false;
    }
    return true;
}

// GROUPID comes from the system definition rather than from the result.
void TDataSentakuListCtl::ReadRow(const fb::Query& q, TDataSentakuRec& e) const {
    e.REC = q.FieldByName("REC").AsInt();
    e.ROWNO = q.FieldByName("ROWNO").AsInt();
    e.GROUPID = dm_.SysDef().GroupId;
    e.ENTTEXT = q.FieldByName("ENTTEXT").AsString();
    e.DisplayName = e.ENTTEXT;
    e.SHOUGOU = q.FieldByName("SHOUGOU").AsString();
    e.PASNAME = q.FieldByName("PASNAME").AsString();
    e.NETDRIVE = q.FieldByName("NETDRIVE").AsInt();
    e.DATATYPE = q.FieldByName("DATATYPE").AsInt();
    e.CODETYPE = q.FieldByName("CODETYPE").AsInt();
    e.NENDO = q.FieldByName("NENDO").AsInt();
    // A null column gives a default Date instead of being read with AsDate.
    e.KISHU = q.FieldByName("KISHU").IsNull() ? Date() : q.FieldByName("KISHU").AsDate();
    e.KIMATU = q.FieldByName("KIMATU").IsNull() ? Date() : q.FieldByName("KIMATU").AsDate();
    e.PeriodText = DataListPeriodText(e.KISHU, e.KIMATU);
    e.DATALOCK = q.FieldByName("DATALOCK").AsInt();
    e.KYOYULOCK = q.FieldByName("KYOYULOCK").AsInt();
    e.TANTOU = q.FieldByName("TANTOU").AsInt();
    e.VER_MAJOR = q.FieldByName("VER_MAJOR").AsInt();
    e.VER_MINOR1 = q.FieldByName("VER_MINOR1").AsInt();
    e.VER_MINOR2 = q.FieldByName("VER_MINOR2").AsInt();
    e.VER_TEXT = q.FieldByName("VER_TEXT").AsString();
    e.UPDATE_LOCK = q.FieldByName("UPDATE_LOCK").AsInt();
    e.GASSAN = static_cast<std::uint8_t>(q.FieldByName("GASSAN").AsInt());
    e.DATACODE = q.FieldByName("DATACODE").AsString();
    e.DATA_STATUS = static_cast<std::uint8_t>(q.FieldByName("DATA_STATUS").AsInt());
    e.YOBI1 = q.FieldByName("YOBI1").AsString();
    e.YOBI2 = q.FieldByName("YOBI2").AsString();
    e.YOBI3 = q.FieldByName("YOBI3").AsString();
    // This must stay last, because LocalWorkFolder reads the REC, NETDRIVE, GASSAN and PASNAME set
    // above.
    e.LocalPath = LocalWorkFolder(e);
}

// A child is read from CHILD_DATALIST by REC and ROWNO with no data-place condition, and a parent
// from tableName_ with that condition. The call returns whether a row was found. With reportErrors
// false, an fb::Error is rethrown to the caller instead of being reported.
bool TDataSentakuListCtl::GetDataListRecord(TDataSentakuRec& entry, bool reportErrors) {
    if (busy_) {
        return true;
    }
    const bool child = entry.GASSAN == kGassanChild;
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query q(dm_.IBTransactionDEF);
        q.Prepare(child ? ChildSelect() + kWhereChild
                        : WithDataPlace(ParentSelect(tableName_) + kWhereRec));
        q.SetInt("REC", entry.REC);
        q.SetInt("GROUPID", dm_.SysDef().GroupId);
        if (child) {
            q.SetInt("ROWNO", entry.ROWNO);
        } else {
            BindDataPlace(q);
        }
        q.Open();
        const bool found = q.Next();
        if (found) {
            ReadRow(q, entry);
        }
        q.Close();
        scope.Commit();
        return found;
    } catch (const fb::Error& error) {
        if (!reportErrors) {
            throw;
        }
        ReportListError(dm_, error, "GetDataListRecord", kListReadFailed);
    }
    return false;
}

// Clears Children first, counts the rows to size the vector, then reads them ordered by PASNAME. A
// count of 0 skips the second query and still returns true.
bool TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& entry) {
    if (busy_) {
        return true;
    }
    entry.Children.clear();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query count(dm_.IBTransactionDEF);
        count.Prepare(kCountChildren);
        count.SetInt("REC", entry.REC);
        count.SetInt("GROUPID", dm_.SysDef().GroupId);
        count.Open();
        const std::int64_t children = count.Next() ? count.FieldByName("RECCNT").AsInt64() : 0;
        count.Close();
        if (children > 0) {
            entry.Children.reserve(static_cast<std::size_t>(children));
            fb::Query q(dm_.IBTransactionDEF);
            q.Prepare(ChildSelect() + kWhereRec + kChildrenOrder);
            q.SetInt("REC", entry.REC);
            q.SetInt("GROUPID", dm_.SysDef().GroupId);
            q.Open();
            while (q.Next()) {
                ReadRow(q, entry.Children.emplace_back());
            }
            q.Close();
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportListError(dm_, error, "GetDataListChildRecord", kChildReadFailed);
    }
    return false;
}

// Lists the group's parent rows in REC order. An error part-way through leaves items_ holding the
// rows read so far, and the call returns false.
bool TDataSentakuListCtl::Execute() {
    items_.clear();
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query q(dm_.IBTransactionDEF);
        q.Prepare(WithDataPlace(ParentSelect(tableName_) + kWhereGroup) + kListOrder);
        q.SetInt("GROUPID", dm_.SysDef().GroupId);
        BindDataPlace(q);
        q.Open();
        while (q.Next()) {
            ReadRow(q, items_.emplace_back());
        }
        q.Close();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportListError(dm_, error, "Execute", kListReadFailed);
    }
    return false;
}

} // namespace zr
