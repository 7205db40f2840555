/*
 * Works out whether a data set is unopenable, locked, open or closed as a TDataInfomationRec, and
 * lays out a data set's state as message lines. Stand-alone installations keep that state in the
 * information file beside the database, which SetStatus and SetShareStatus change. With a server,
 * ReadIniFile first asks the data list for a lock row, then connects to the data set and counts
 * the other attachments. It returns false only in stand-alone mode, when neither the database nor
 * its information file exists.
 */
#include "data/database/DataInfomation.h"

#include "data/database/RecordCount.h"
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "fb/Error.h"
#include "platform/AsciiCase.h"

#include <cctype>
#include <filesystem>

namespace zr {
namespace {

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
constexpr const char* kCountOtherAttachments =
    "SELECT COUNT(*) AS RECCNT FROM MON$ATTACHMENTS "
    "WHERE MON$ATTACHMENT_ID<>CURRENT_CONNECTION AND MON$SYSTEM_FLAG=0";

constexpr const char* kLockFailed = "ロック情報の取得に失敗しました。";

constexpr const char* kFolderHeading = "【データフォルダ】";
constexpr const char* kOperatorHeading = "【オペレータ】";
constexpr const char* kOperatorNameHeading = "【オペレータ名】";
constexpr const char* kFullWidthBlank = "　";

} // namespace

std::vector<std::string> DataStateLines(const std::string& folder, std::int32_t opCode,
                                        const std::string& opName, std::int32_t groupId) {
    std::string code = kFullWidthBlank;
    if (opCode > 0) {
        // Group operator codes carry groupId × 10000, the offset ReadIniFile adds, so the
        // remainder is the code within the group: groupId 3 with opCode 30012 shows 12. A code of
        // 0 or below leaves only the full-width blank.
        code += std::to_string(groupId > 0 ? opCode % (groupId * 10000) : opCode);
    }
    return {
        kFolderHeading,       std::string(kFullWidthBlank) + folder, "", kOperatorHeading, code, "",
        kOperatorNameHeading, std::string(kFullWidthBlank) + opName};
}

void TDataInfomation::SetStatus(const std::string& folder, std::uint8_t status) {
    // Only stand-alone installations write the file. Otherwise the call does nothing.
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
        if (!hasData && !std::filesystem::exists(infoFile)) {
            return false;
        }
        if (hasData && !std::filesystem::exists(infoFile)) {
            // Opening with register use writes the file; closing records the close. A name the
            // file cannot hold keeps it from being written, as a failed open does.
            bool opened = false;
            try {
                opened = dm_.fnAccDatConnected(sys.ServerName, folder, true);
            } catch (const EDataInfoNameRefused&) {
            }
            if (!opened) {
                record = TDataInfomationRec();
                record.STATUS = kDataStatusUnopenable;
                return true;
            }
            dm_.CloseDataSet(folder, true);
        }
        // Also reached when the information file exists without the database, and its contents are
        // returned as they are.
        record = ReadDataInfoFile(infoFile);
        return true;
    }

    // Upper-cased to match UPPER(D.PASNAME). A path holding "/DATA/" in any letter case is looked
    // up in DATALIST, and any other in DATALIST_EX.
    const std::string pasName = AsciiUpper(folder);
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
        // A row with a nonzero DATALOCK means an operator holds the data set. The record is built
        // from that row alone, and OPCODE gets the group's offset added back.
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
        ReportDbError(dm_, error, "TDataInfomation.ReadIniFile", kLockFailed);
    }

    record = TDataInfomationRec();
    // Connected without register use: the description comes from the data set, and the status from
    // the attachment count below.
    if (!dm_.fnAccDatConnected(sys.ServerName, folder, false)) {
        record.STATUS = kDataStatusUnopenable;
        return true;
    }
    dm_.GetDataInfoRec(record);
    bool inUse = false;
    try {
        fb::TransactionScope scope(dm_.IBTransactionDAT);
        // Any other user attachment to the data set's database counts as open. System attachments
        // are left out.
        inUse = RecordCount(dm_.IBTransactionDAT, kCountOtherAttachments) > 0;
        scope.Commit();
    } catch (const fb::Error&) {
        // Not allowed to look at the server's attachments: taken as not in use.
    }
    dm_.CloseDataSet(folder, false);
    record.STATUS = inUse ? kDataStatusOpen : kDataStatusClosed;
    return true;
}

} // namespace zr
