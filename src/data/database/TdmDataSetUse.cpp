#include "data/database/DataSetTexts.h"
#include "data/database/JournalCount.h"
#include "data/database/RecordCount.h"
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/settings/AccReg.h"
#include "fb/Error.h"

#include <cstdio>
#include <filesystem>
#include <optional>

// The usage record of a data set: read from the open data set, and written to its information
// file when a data set is opened or closed with register use.

namespace zr {
namespace {

constexpr const char* kSelectAccDef1 =
    "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,KIMATU,SITEN,BUMON,"
    "DATALOCK FROM ACCDEF1\n"
    "WHERE REC=1";
constexpr const char* kSelectVersion = "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\n"
                                       "WHERE REC=1\n"
                                       "ORDER BY MAJOR,MINOR1,MINOR2";
constexpr const char* kCountFacilities =
    "SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE<>''";

constexpr const char* kInfoFailed = "基本情報の取得に失敗しました。\r(iniファイル)";

std::string VersionText(int major, int minor1, int minor2) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d", major, minor1, minor2);
    return text;
}

} // namespace

bool TDM::GetDataInfoRec(TDataInfomationRec& r, JournalCounts counts) {
    const TSystemDef& sys = SysDef();
    if (!IBDatabaseDAT.IsConnected() && !fnAccDatConnected(sys.ServerName, sys.DataPath, false)) {
        return false;
    }
    try {
        fb::Transaction& transaction = IBTransactionDAT;
        fb::TransactionScope scope(transaction);
        fb::Query def(transaction);
        def.Prepare(kSelectAccDef1);
        def.Open();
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
            r.GASSANKBN = SettingInt(
                GetAccReg(IBTransactionDAT, kBasicGroup, kMergeKindKey, kSettingInt, "0"));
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
        r.SITENCNT =
            r.SITEN > 0 ? static_cast<std::int32_t>(RecordCount(transaction, kCountFacilities)) : 0;
        r.BUMONCNT = r.BUMON > 0
                         ? static_cast<std::int32_t>(RecordCount(transaction, kCountDepartments))
                         : 0;
        if (counts == JournalCounts::Count) {
            r.SIWAKE = CountJournalLines(transaction);
            r.TOTALSIWAKE = r.SIWAKE;
        }
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDataInfomation.GetDataInfoRec", kInfoFailed);
        return false;
    }
}

void TDM::RegisterDataSetUse(const std::string& folder, std::uint8_t status) {
    if (context_.EnvKind != EnvKind::StandAlone) {
        return;
    }
    // The share state of a received copy is not in the database: keep what the file says.
    const std::filesystem::path file = DataInfoFilePath(folder, DataFileName());
    TDataInfomationRec record = ReadDataInfoFile(file);
    // The journal is counted once per opening, beside the work done with the data set, and
    // the count is written at the closing; the file says "open" until then. The embedded
    // engine keeps every other process out of an open data set and this program writes no
    // journal lines, so the count still holds at the closing.
    JournalCounts counts = JournalCounts::Keep;
    if (status != kDataStatusOpen) {
        if (const std::optional<std::int64_t> lines = TakeJournalCount(folder)) {
            record.SIWAKE = record.TOTALSIWAKE = *lines;
        } else {
            counts = JournalCounts::Count;
        }
    }
    const bool closing = status != kDataStatusOpen;
    if (!GetDataInfoRec(record, counts)) {
        // A data set that fails while it is read (damaged, or its connection lost) must still
        // come back closed: the status says "open" to everyone until it is set back.
        if (closing) {
            WriteDataStatus(file, status, SysDef().OpCode, SysDef().OpName);
        }
        return;
    }
    const TSystemDef& sys = SysDef();
    record.STATUS = status;
    record.OPCODE = sys.OpCode;
    record.OPERATOR = sys.OpName;
    try {
        WriteDataInfoFile(file, record, DataInfoSections::Both);
    } catch (const std::exception&) {
        if (!closing) {
            throw;
        }
        // What was read cannot be written (a name with a line break): the status still goes
        // back, which is what a closing must not miss.
        WriteDataStatus(file, status, SysDef().OpCode, SysDef().OpName);
    }
    if (!closing) {
        StartJournalCount(folder);
    }
}

} // namespace zr
