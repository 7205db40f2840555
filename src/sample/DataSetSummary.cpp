/*
 * Opens a data set's database file, reads its basic definition row, its version row and three
 * counts into a DataSetSummary, and maps that summary onto a TDataInfomationRec.
 * ReadDataSetSummary does all its reading in one transaction, committing and detaching before it
 * returns. DataInformationOf only copies fields and needs no database.
 */
#include "sample/DataSetSummary.h"

#include "data/install/DbCredentials.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <stdexcept>

namespace zr::sample {
namespace {

// Returns the first column of the first row, or 0 when the query yields no row.
std::int64_t Count(fb::Transaction& transaction, const char* sql) {
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Open();
    return query.Next() ? query.Fields(0).AsInt64() : 0;
}

} // namespace

// Joins the three version parts with dots, without padding.
std::string DataSetSummary::VersionText() const {
    return std::to_string(verMajor) + "." + std::to_string(verMinor1) + "." +
           std::to_string(verMinor2);
}

DataSetSummary ReadDataSetSummary(const std::filesystem::path& fdbFile) {
    fb::Connection connection;
    // Attaches with the default user and an empty password.
    connection.Attach(fdbFile.string(), kDefaultDbUser, "");
    fb::Transaction transaction(connection);
    transaction.Start();

    DataSetSummary summary;
    fb::Query basic(transaction);
    basic.Prepare("SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,"
                  "KIMATU,SITEN,BUMON,DATALOCK FROM ACCDEF1 WHERE REC=1");
    basic.Open();
    // A file without definition row 1 is rejected, since most summary fields come from it.
    if (!basic.Next()) {
        throw std::runtime_error(fdbFile.string() + ": ACCDEF1 has no row 1");
    }
    summary.entText = basic.FieldByName("ENTTEXT").AsString();
    summary.dataType = basic.FieldByName("DATATYPE").AsInt();
    summary.codeType = basic.FieldByName("CODETYPE").AsInt();
    summary.code = basic.FieldByName("SCODE1").AsString();
    summary.kana = basic.FieldByName("SKANA").AsString();
    summary.shougou = basic.FieldByName("SHOUGOU").AsString();
    summary.tantou = basic.FieldByName("TANTOU").AsInt();
    summary.nendo = basic.FieldByName("NENDO").AsInt();
    summary.kishu = basic.FieldByName("KISHU").AsDate();
    summary.kimatu = basic.FieldByName("KIMATU").AsDate();
    summary.siten = basic.FieldByName("SITEN").AsInt();
    summary.bumon = basic.FieldByName("BUMON").AsInt();
    summary.dataLock = basic.FieldByName("DATALOCK").AsInt();
    basic.Close();

    fb::Query version(transaction);
    version.Prepare("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
    version.Open();
    // A missing version row is not an error: the version fields keep the values the summary was
    // constructed with.
    if (version.Next()) {
        summary.verMajor = version.FieldByName("MAJOR").AsInt();
        summary.verMinor1 = version.FieldByName("MINOR1").AsInt();
        summary.verMinor2 = version.FieldByName("MINOR2").AsInt();
    }
    version.Close();

    // Rows whose code is blank are left out of the facility and department counts, and each count
    // is narrowed to int.
    summary.facilityCount =
        static_cast<int>(Count(transaction, "SELECT COUNT(*) FROM SISETUMST WHERE SCODE<>''"));
    summary.departmentCount =
        static_cast<int>(Count(transaction, "SELECT COUNT(*) FROM BUMONMST WHERE BCODE<>''"));
    // Every journal row counts, and the count is kept as 64-bit.
    summary.journalCount = Count(transaction, "SELECT COUNT(*) FROM SIWAKE");

    transaction.Commit();
    connection.Detach();
    return summary;
}

TDataInfomationRec DataInformationOf(const DataSetSummary& summary, int mergeKind) {
    TDataInfomationRec record;
    record.UPDATE_LOCK = summary.dataLock;
    record.DATALISTNAME = summary.entText;
    record.CODE = summary.code;
    record.DATAKBN = summary.dataType;
    record.CODEKBN = summary.codeType;
    record.SHOUGOU = summary.shougou;
    record.KANA = summary.kana;
    record.NENDO = summary.nendo;
    record.KISHU = summary.kishu;
    record.KIMATU = summary.kimatu;
    record.TANTO = summary.tantou;
    record.SITEN = summary.siten;
    record.SITENCNT = summary.facilityCount;
    record.BUMON = summary.bumon;
    record.BUMONCNT = summary.departmentCount;
    record.SIWAKE = summary.journalCount;
    // Both journal counts and both version texts receive the same value.
    record.TOTALSIWAKE = summary.journalCount;
    record.VERSION1 = summary.VersionText();
    record.VERSION2 = summary.VersionText();
    // The merge kind is not read from the file; it comes from the caller.
    record.GASSANKBN = mergeKind;
    return record;
}

} // namespace zr::sample
