/*
 * Writes the two sections of a data set's information file, DATASTS and DATAINFO, from a
 * DataSetSummary through IniFile, then calls UpdateFile once both are written. Fixed values mark
 * the data set closed, not taken from the share, not merged and without personal numbers; the rest
 * comes from the summary.
 */
#include "sample/DataInformationFile.h"

#include "platform/IniFile.h"

namespace zr::sample {
namespace {

constexpr int kStatusClosed = 1;
constexpr int kShareNotTaken = 1;

} // namespace

void WriteDataInformationFile(const std::filesystem::path& iniFile, const DataSetSummary& summary) {
    IniFile ini(iniFile);
    // Each section is erased before it is written, so keys left in these two sections by earlier
    // content do not survive; other sections of the file are not touched.
    ini.EraseSection("DATASTS");
    ini.WriteInteger("DATASTS", "STATUS", kStatusClosed);
    ini.WriteInteger("DATASTS", "SHARE_STATUS", kShareNotTaken);
    ini.WriteInteger("DATASTS", "UPDATE_LOCK", summary.dataLock);

    ini.EraseSection("DATAINFO");
    ini.WriteString("DATAINFO", "DATALISTNAME", summary.entText);
    ini.WriteString("DATAINFO", "CODE", summary.code);
    ini.WriteInteger("DATAINFO", "DATAKBN", summary.dataType);
    ini.WriteInteger("DATAINFO", "CODEKBN", summary.codeType);
    ini.WriteString("DATAINFO", "SHOUGOU", summary.shougou);
    ini.WriteString("DATAINFO", "KANA", summary.kana);
    ini.WriteInteger("DATAINFO", "NENDO", summary.nendo);
    // Both fiscal-year dates are written in the slashed form FormatSlashed gives, not as compact
    // yyyymmdd.
    ini.WriteString("DATAINFO", "KISHU", summary.kishu.FormatSlashed());
    ini.WriteString("DATAINFO", "KIMATU", summary.kimatu.FormatSlashed());
    ini.WriteInteger("DATAINFO", "TANTO", summary.tantou);
    ini.WriteInteger("DATAINFO", "SITEN", summary.siten);
    ini.WriteInteger("DATAINFO", "SITENCNT", summary.facilityCount);
    ini.WriteInteger("DATAINFO", "BUMON", summary.bumon);
    ini.WriteInteger("DATAINFO", "BUMONCNT", summary.departmentCount);
    // The journal count is written as text and goes to both SIWAKE and TOTALSIWAKE; the same
    // VersionText likewise fills VERSION1 and VERSION2.
    ini.WriteString("DATAINFO", "SIWAKE", std::to_string(summary.journalCount));
    ini.WriteString("DATAINFO", "TOTALSIWAKE", std::to_string(summary.journalCount));
    ini.WriteString("DATAINFO", "VERSION1", summary.VersionText());
    ini.WriteString("DATAINFO", "VERSION2", summary.VersionText());
    // The demo data sets are never merged and keep no personal numbers.
    ini.WriteInteger("DATAINFO", "GASSANKBN", 0);
    ini.WriteInteger("DATAINFO", "USEMYNUMBER", 0);
    // Called last, after both sections are complete.
    ini.UpdateFile();
}

} // namespace zr::sample
