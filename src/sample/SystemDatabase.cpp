/*
 * Creates the installation's system database and fills it in one transaction. It writes the
 * operators with their passwords, one DATALIST row per data set, CHILD_DATALIST rows for merged
 * children and two SYSTEMINI rows. Both data-list inserts share one column list and one value list
 * bound by BindDataListEntry, so parent and child tables get the same fields. DataListCode gives
 * the four-digit codes that the data-set builders use as folder names and data codes.
 */
#include "sample/SystemDatabase.h"

#include "data/install/DbCredentials.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Script.h"
#include "fb/Transaction.h"
#include "sample/SqlScripts.h"

#include <cstdio>
#include <string>

namespace zr::sample {
namespace {

// SYSTEMINI rows the programs read: 10 the office details, 20 whether operators need
// per-data-set rights (0: they do, so operator 12 sees only the data sets granted to him).
constexpr int kSysIniOffice = 10;
constexpr int kSysIniRights = 20;

// Both statements are prepared once and bound again for each operator. The password goes through
// the stored procedure right after its operator row is inserted.
void InsertOperators(fb::Transaction& transaction, const std::vector<SampleOperator>& operators) {
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) "
                   "VALUES(:GROUPID,:OPCODE,:OPNAME,:JOBLEVEL)");
    fb::Query password(transaction);
    password.Prepare("EXECUTE PROCEDURE OPERATOR_SET_PASSWORD(:GROUPID,:OPCODE,:PASWORD)");
    for (const auto& op : operators) {
        insert.SetInt("GROUPID", kSampleGroupId);
        insert.SetInt("OPCODE", op.code);
        insert.SetString("OPNAME", op.name);
        insert.SetInt("JOBLEVEL", op.jobLevel);
        insert.Execute();
        password.SetInt("GROUPID", kSampleGroupId);
        password.SetInt("OPCODE", op.code);
        password.SetString("PASWORD", op.password);
        password.Execute();
    }
}

// The list ends with the closing parenthesis and a space so that VALUES can follow directly. The
// caller puts REC, GROUPID and, for child rows, ROWNO in front.
constexpr const char* kDataListColumns =
    "ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,"
    "NENDO,KISHU,KIMATU,DATALOCK,KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,"
    "UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS) ";
// KYOYULOCK and DATA_STATUS are written as a literal 0, and UPDATE_LOCK takes the same :DATALOCK
// value as DATALOCK.
constexpr const char* kDataListValues =
    ":ENTTEXT,:SHOUGOU,:PASNAME,:NETDRIVE,:DATATYPE,:CODETYPE,"
    ":NENDO,:KISHU,:KIMATU,:DATALOCK,0,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,"
    ":DATALOCK,:GASSAN,:DATACODE,0)";

// Binds every named parameter of the shared lists except ROWNO. PASNAME is the final folder, so
// shared rows name the share folder.
void BindDataListEntry(fb::Query& insert, const DataListEntry& entry) {
    const DataSetSummary& s = entry.summary;
    insert.SetInt("REC", entry.rec);
    insert.SetInt("GROUPID", kSampleGroupId);
    insert.SetString("ENTTEXT", s.entText);
    insert.SetString("SHOUGOU", s.shougou);
    insert.SetString("PASNAME", entry.folder.string());
    insert.SetInt("NETDRIVE", entry.netDrive);
    insert.SetInt("DATATYPE", s.dataType);
    insert.SetInt("CODETYPE", s.codeType);
    insert.SetInt("NENDO", s.nendo);
    insert.SetDate("KISHU", s.kishu);
    insert.SetDate("KIMATU", s.kimatu);
    insert.SetInt("DATALOCK", s.dataLock);
    insert.SetInt("TANTOU", s.tantou);
    insert.SetInt("VER_MAJOR", s.verMajor);
    insert.SetInt("VER_MINOR1", s.verMinor1);
    insert.SetInt("VER_MINOR2", s.verMinor2);
    insert.SetString("VER_TEXT", s.VersionText());
    insert.SetInt("GASSAN", entry.gassan);
    insert.SetString("DATACODE", s.code);
}

void InsertDataList(fb::Transaction& transaction, const std::vector<DataListEntry>& dataList) {
    fb::Query insert(transaction);
    insert.Prepare(std::string("INSERT INTO DATALIST(REC,GROUPID,") + kDataListColumns +
                   "VALUES(:REC,:GROUPID," + kDataListValues);
    fb::Query child(transaction);
    child.Prepare(std::string("INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,") + kDataListColumns +
                  "VALUES(:REC,:ROWNO,:GROUPID," + kDataListValues);
    // Each parent row is followed by its children's rows. Children bind their own summary and
    // folder but carry the parent's REC.
    for (const auto& entry : dataList) {
        BindDataListEntry(insert, entry);
        insert.Execute();
        for (const auto& member : entry.children) {
            BindDataListEntry(child, member);
            child.SetInt("ROWNO", member.rowNo);
            child.Execute();
        }
    }
}

// Row 10 carries the office details as CRLF-separated KEY=value lines; row 20 is written with an
// empty SSTR.
void InsertSystemIni(fb::Transaction& transaction) {
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO SYSTEMINI(REC,RESERVE1,SSTR) VALUES(:REC,:RESERVE1,:SSTR)");
    insert.SetInt("REC", kSysIniOffice);
    insert.SetInt("RESERVE1", 0);
    insert.SetString("SSTR", "NAME=ゼノム会計事務所\r\nJYUSHO=東京都千代田区千代田１－１\r\n"
                             "TEL=03-0000-0000\r\n");
    insert.Execute();
    insert.SetInt("REC", kSysIniRights);
    insert.SetInt("RESERVE1", 0);
    insert.SetString("SSTR", "");
    insert.Execute();
}

} // namespace

// %.4d pads with zeros to at least four digits: 6 gives "0006" and 12345 stays "12345". The
// 16-byte buffer holds any int.
std::string DataListCode(int rec) {
    char code[16];
    std::snprintf(code, sizeof code, "%.4d", rec);
    return code;
}

void CreateSystemDatabase(const std::filesystem::path& fdbFile,
                          const std::vector<SampleOperator>& operators,
                          const std::vector<DataListEntry>& dataList) {
    fb::Connection connection;
    // Owned by the installation's database user, so the programs connecting as that user may
    // read, write and validate it. A sample can be made again, so it is written without
    // waiting for the disk at every commit.
    connection.Create(fdbFile.string(), kDefaultDbUser, "", {.forcedWrites = false});
    // The schema script runs before the transaction, so the tables and the password procedure
    // exist for the inserts.
    fb::ExecuteScript(connection, SqlScript("system.sql"));

    // Commit comes only after every insert has succeeded; an exception before it skips the commit.
    fb::Transaction transaction(connection, fb::TransactionKind::Consistency);
    transaction.Start();
    InsertOperators(transaction, operators);
    InsertDataList(transaction, dataList);
    InsertSystemIni(transaction);
    transaction.Commit();
    connection.Detach();
}

} // namespace zr::sample
