/*
 * Builds, reads and writes the usage record of a data set. GetDataInfoRec fills the record in one
 * DAT transaction from the ACCDEF1 row, the merge setting, the version row and record counts. In
 * stand-alone work the record lives in an information file beside the data file, written by
 * WriteIniFile and SetStatus. In client/server work ReadIniFile first asks the system database's
 * data list for a lock; otherwise it opens the data set, reads it and counts other attachments.
 * RegisterDataSetUse ties these together at each opening and closing, starting a journal count at
 * the opening and taking it at the closing.
 */
#include "data/DataInfomation.h"

#include "data/AccReg.h"
#include "data/DataSetTexts.h"
#include "data/DbErrorReport.h"
#include "data/JournalCount.h"
#include "data/RecordCount.h"
#include "data/TDM.h"
#include "fb/Error.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace zr {
namespace {

constexpr const char* kSelectAccDef1 =
    "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,KIMATU,SITEN,BUMON,"
    "DATALOCK FROM ACCDEF1\n"
    "WHERE REC=1";
// Only the first row is read, so with ascending order the lowest version wins when several rows
// have REC=1.
constexpr const char* kSelectVersion = "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\n"
                                       "WHERE REC=1\n"
                                       "ORDER BY MAJOR,MINOR1,MINOR2";
constexpr const char* kCountFacilities =
    "SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE<>''";
// %s is replaced by the data list table in ReadIniFile; the LEFT JOIN keeps a locked row even when
// no operator of the group has the DATALOCK code.
constexpr const char* kSelectLock =
    "SELECT D.DATALOCK,O.OPCODE,O.OPNAME,"
    "D.ENTTEXT,D.DATACODE,D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,D.KIMATU,D.TANTOU,D."
    "UPDATE_LOCK,D.VER_TEXT\n"
    "FROM %s D\n"
    "LEFT JOIN OPERATOR O ON(D.GROUPID=O.GROUPID AND D.DATALOCK=O.OPCODE)\n"
    "WHERE (D.DATALOCK<>0)AND(UPPER(D.PASNAME)=:PASNAME)AND(D.GROUPID=:GROUPID)";
constexpr const char* kDataList = "DATALIST";
constexpr const char* kDataListEx = "DATALIST_EX";
// The folder of the installation's own data sets, as it appears in a data set's path.
constexpr const char* kDataFolderPart = "/DATA/";
// Counts the connections other than this one that are not system attachments.
constexpr const char* kCountOtherAttachments =
    "SELECT COUNT(*) AS RECCNT FROM MON$ATTACHMENTS "
    "WHERE MON$ATTACHMENT_ID<>CURRENT_CONNECTION AND MON$SYSTEM_FLAG=0";

constexpr const char* kInfoFailed = "基本情報の取得に失敗しました。\r(iniファイル)";
constexpr const char* kLockFailed = "ロック情報の取得に失敗しました。";

// Uppercases each byte with std::toupper, so under the default C locale only a-z change;
// ReadIniFile compares the result with UPPER(D.PASNAME) and with kDataFolderPart.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// 48 bytes hold three ints of at most 11 characters each, two dots and the terminator; for
// example, 3, 1, 12 gives "3.1.12".
std::string VersionText(int major, int minor1, int minor2) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d", major, minor1, minor2);
    return text;
}

} // namespace

bool TDataInfomation::GetDataInfoRec(TDataInfomationRec& r, JournalCounts counts) {
    TSystemDef& sys = dm_.SysDef();
    // Connects without register use only when DAT is not already connected; a failed connection
    // gives false with nothing reported.
    if (!dm_.IBDatabaseDAT.IsConnected() &&
        !dm_.fnAccDatConnected(sys.ServerName, sys.DataPath, false)) {
        return false;
    }
    try {
        fb::Transaction& transaction = dm_.IBTransactionDAT;
        // All reads share one scope; an fb::Error anywhere leaves it uncommitted and is reported
        // once below.
        fb::TransactionScope scope(transaction);
        fb::Query def(transaction);
        def.Prepare(kSelectAccDef1);
        def.Open();
        // Without the REC=1 row the record keeps the values it came with.
        if (def.Next()) {
            r.DATALISTNAME = def.FieldByName("ENTTEXT").AsString();
            r.DATAKBN = def.FieldByName("DATATYPE").AsInt();
            r.CODEKBN = def.FieldByName("CODETYPE").AsInt();
            r.CODE = def.FieldByName("SCODE1").AsString();
            r.KANA = def.FieldByName("SKANA").AsString();
            r.SHOUGOU = def.FieldByName("SHOUGOU").AsString();
            r.TANTO = def.FieldByName("TANTOU").AsInt();
            r.NENDO = def.FieldByName("NENDO").AsInt();
            r.KISHU = def.FieldByName("KISHU").AsDate();
            r.KIMATU = def.FieldByName("KIMATU").AsDate();
            r.SITEN = def.FieldByName("SITEN").AsInt();
            r.BUMON = def.FieldByName("BUMON").AsInt();
            r.UPDATE_LOCK = def.FieldByName("DATALOCK").AsInt();
        }
        def.Close();
        try {
            // A merge setting that cannot be read is taken as 0 rather than failing the whole
            // record.
            r.GASSANKBN = SettingInt(GetAccReg(dm_, kBasicGroup, kMergeKindKey, kSettingInt, "0"));
        } catch (const fb::Error&) {
            r.GASSANKBN = 0;
        }
        fb::Query version(transaction);
        version.Prepare(kSelectVersion);
        version.Open();
        if (version.Next()) {
            r.VerMajor = version.FieldByName("MAJOR").AsInt();
            r.VerMinor1 = version.FieldByName("MINOR1").AsInt();
            r.VerMinor2 = version.FieldByName("MINOR2").AsInt();
            r.VERSION1 = VersionText(r.VerMajor, r.VerMinor1, r.VerMinor2);
            r.VERSION2 = r.VERSION1;
        }
        version.Close();
        // Facilities and departments are counted only when the data set uses them (SITEN or BUMON
        // above 0); otherwise the counts are 0.
        r.SITENCNT =
            r.SITEN > 0 ? static_cast<std::int32_t>(RecordCount(transaction, kCountFacilities)) : 0;
        r.BUMONCNT = r.BUMON > 0
                         ? static_cast<std::int32_t>(RecordCount(transaction, kCountDepartments))
                         : 0;
        // With Keep, SIWAKE and TOTALSIWAKE stay as the caller set them.
        if (counts == JournalCounts::Count) {
            r.SIWAKE = CountJournalLines(transaction);
            r.TOTALSIWAKE = r.SIWAKE;
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(dm_, error, "TDataInfomation.GetDataInfoRec", kInfoFailed);
        return false;
    }
}

void TDataInfomation::WriteIniFile(const std::string& folder, const TDataInfomationRec& record,
                                   DataInfoSections sections) {
    // In client/server work nothing is written, because the data list holds the state.
    if (dm_.Context().EnvKind != EnvKind::StandAlone) {
        return;
    }
    WriteDataInfoFile(DataInfoFilePath(folder, dm_.DataFileName()), record, sections);
}

void TDataInfomation::SetStatus(const std::string& folder, std::uint8_t status) {
    if (dm_.Context().EnvKind != EnvKind::StandAlone) {
        return;
    }
    const TSystemDef& sys = dm_.SysDef();
    WriteDataStatus(DataInfoFilePath(folder, dm_.DataFileName()), status, sys.OpCode, sys.OpName);
}

void TDataInfomation::SetShareStatus(const std::string& folder, std::uint8_t status) {
    if (dm_.Context().EnvKind != EnvKind::StandAlone) {
        return;
    }
    const TSystemDef& sys = dm_.SysDef();
    WriteShareStatus(DataInfoFilePath(folder, dm_.DataFileName()), status, sys.OpCode, sys.OpName);
}

bool TDataInfomation::ReadIniFile(const std::string& folder, TDataInfomationRec& record) {
    TSystemDef& sys = dm_.SysDef();
    if (dm_.Context().EnvKind == EnvKind::StandAlone) {
        const std::filesystem::path dataFile = std::filesystem::path(folder) / dm_.DataFileName();
        const std::filesystem::path infoFile = DataInfoFilePath(folder, dm_.DataFileName());
        const bool hasData = std::filesystem::exists(dataFile);
        // Neither a data file nor an information file: this is the only false result of the
        // method.
        if (!hasData && !std::filesystem::exists(infoFile)) {
            return false;
        }
        // If the open with register use fails, the record is reset, marked unopenable and returned
        // as found.
        if (hasData && !std::filesystem::exists(infoFile)) {
            // Opening with register use writes the file; closing records the close.
            if (!dm_.fnAccDatConnected(sys.ServerName, folder, true)) {
                record = TDataInfomationRec();
                record.STATUS = kDataStatusUnopenable;
                return true;
            }
            dm_.CloseDataSet(folder, true);
        }
        // Also reached when only the information file exists, without its data file.
        record = ReadDataInfoFile(infoFile);
        return true;
    }

    // Paths containing the installation's /DATA/ folder are looked up in DATALIST, others in
    // DATALIST_EX; both sides of the PASNAME match are upper-cased.
    const std::string pasName = Upper(folder);
    std::string sql = kSelectLock;
    sql.replace(sql.find("%s"), 2,
                pasName.find(kDataFolderPart) != std::string::npos ? kDataList : kDataListEx);
    try {
        fb::TransactionScope scope(dm_.IBTransactionDEF);
        fb::Query lock(dm_.IBTransactionDEF);
        lock.Prepare(sql);
        lock.SetString("PASNAME", pasName);
        lock.SetInt("GROUPID", sys.GroupId);
        lock.Open();
        // A lock row wins: the record comes only from the data list and the data set is not
        // opened. OPCODE is widened by the group, so operator 5 of group 3 gives 30005.
        if (lock.Next()) {
            record = TDataInfomationRec();
            record.STATUS = kDataStatusLocked;
            record.OPCODE = lock.FieldByName("OPCODE").AsInt() + sys.GroupId * 10000;
            record.OPERATOR = lock.FieldByName("OPNAME").AsString();
            record.DATALISTNAME = lock.FieldByName("ENTTEXT").AsString();
            record.CODE = lock.FieldByName("DATACODE").AsString();
            record.DATAKBN = lock.FieldByName("DATATYPE").AsInt();
            record.CODEKBN = lock.FieldByName("CODETYPE").AsInt();
            record.SHOUGOU = lock.FieldByName("SHOUGOU").AsString();
            record.NENDO = lock.FieldByName("NENDO").AsInt();
            record.KISHU = lock.FieldByName("KISHU").AsDate();
            record.KIMATU = lock.FieldByName("KIMATU").AsDate();
            record.TANTO = lock.FieldByName("TANTOU").AsInt();
            record.UPDATE_LOCK = lock.FieldByName("UPDATE_LOCK").AsInt();
            record.VERSION1 = lock.FieldByName("VER_TEXT").AsString();
            lock.Close();
            scope.Commit();
            return true;
        }
        lock.Close();
        scope.Commit();
    } catch (const fb::Error& error) {
        // A failed lock lookup is reported and then treated as no lock, so the data set is opened
        // and read directly.
        ReportDbError(dm_, error, "TDataInfomation.ReadIniFile", kLockFailed);
    }

    // Reset so that nothing from the caller's record leaks into the result.
    record = TDataInfomationRec();
    if (!dm_.fnAccDatConnected(sys.ServerName, folder, false)) {
        record.STATUS = kDataStatusUnopenable;
        return true;
    }
    // Its result is ignored: the record keeps whatever was read before a failure, with the journal
    // counted, and still gets a status below.
    GetDataInfoRec(record);
    bool inUse = false;
    try {
        fb::TransactionScope scope(dm_.IBTransactionDAT);
        inUse = RecordCount(dm_.IBTransactionDAT, kCountOtherAttachments) > 0;
        scope.Commit();
    } catch (const fb::Error&) {
        // Not allowed to look at the server's attachments: taken as not in use.
    }
    // Closed without register use, matching the open above, before the status is set.
    dm_.CloseDataSet(folder, false);
    record.STATUS = inUse ? kDataStatusOpen : kDataStatusClosed;
    return true;
}

void RegisterDataSetUse(TDM& dm, const std::string& folder, std::uint8_t status) {
    if (dm.Context().EnvKind != EnvKind::StandAlone) {
        return;
    }
    TDataInfomation info(dm);
    // The share state of a received copy is not in the database: keep what the file says.
    TDataInfomationRec record = ReadDataInfoFile(DataInfoFilePath(folder, dm.DataFileName()));
    // The journal is counted once per opening, beside the work done with the data set, and
    // the count is written at the closing; the file says "open" until then. The embedded
    // engine keeps every other process out of an open data set and this program writes no
    // journal lines, so the count still holds at the closing.
    JournalCounts counts = JournalCounts::Keep;
    // At a closing, the count kept since the opening is used; when none was kept for folder, the
    // journal is counted now.
    if (status != kDataStatusOpen) {
        if (const std::optional<std::int64_t> lines = dm.TakeJournalCount(folder)) {
            record.SIWAKE = record.TOTALSIWAKE = *lines;
        } else {
            counts = JournalCounts::Count;
        }
    }
    const bool closing = status != kDataStatusOpen;
    if (!info.GetDataInfoRec(record, counts)) {
        // A data set that fails while it is read (damaged, or its connection lost) must still
        // come back closed: the status says "open" to everyone until it is set back.
        if (closing) {
            info.SetStatus(folder, status);
        }
        return;
    }
    const TSystemDef& sys = dm.SysDef();
    // Set after reading, because GetDataInfoRec leaves STATUS at 1 and does not touch the operator
    // fields.
    record.STATUS = status;
    record.OPCODE = sys.OpCode;
    record.OPERATOR = sys.OpName;
    try {
        // At an opening, a write failure passes to the caller and no journal count starts.
        info.WriteIniFile(folder, record);
    } catch (const std::exception&) {
        if (!closing) {
            throw;
        }
        // What was read cannot be written (a name with a line break): the status still goes
        // back, which is what a closing must not miss.
        info.SetStatus(folder, status);
    }
    // The count starts only once the opening's record is written; a closing takes it back through
    // TakeJournalCount.
    if (!closing) {
        dm.StartJournalCount(folder);
    }
}

} // namespace zr
