/*
 * Holds the TDM methods that answer questions about the open data set or its place in the system
 * database: the operator's rights, the database version, a folder's data list entry, the data
 * check, total names and system accounts. Each database read runs in a TransactionScope on the
 * connection it queries and is committed on success. The Read methods throw, and their public
 * wrappers report an fb::Error and return an empty value. In stand-alone work FindDataListEntry
 * takes the entry from the folder's path instead of querying DATALIST.
 */
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/text/WideText.h"
#include "fb/Error.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace zr {
namespace {

namespace fs = std::filesystem;

// Because of the inner join, rights are granted only when the operator has rows in both
// OPDEFSISETU and OPLICENSE.
constexpr const char* kRightsSelect = "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD"
                                      " INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE)"
                                      " WHERE OD.OPCODE=:OPCODE";
constexpr const char* kRightsFailed = "操作権限の取得に失敗しました。";
constexpr const char* kVersionSelect = "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1";
constexpr const char* kVersionFailed = "データベースのバージョンの取得に失敗しました。";
constexpr const char* kNoVersion = "0.0.0";
// PASNAME is compared upper-cased, matching the AsciiUpper(folder) bound to it.
constexpr const char* kDataListSelect = "SELECT REC FROM DATALIST"
                                        " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)";
// The column is named by the caller, so it cannot be a parameter; it is checked instead.
constexpr const char* kTotalNameSelect = "SELECT %s FROM ACCTOTALNAME"
                                         " WHERE KGROUP=:KGROUP";
constexpr const char* kTotalNameFailed = "集計名称の取得に失敗しました。";
constexpr const char* kSystemCodeSelect = "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A"
                                          " INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE)"
                                          " WHERE A.KNAME=:NAME";
constexpr const char* kSystemCodeFailed = "科目コードの取得に失敗しました。";

// The column is spliced into SQL text, so it must start with a letter and contain only letters,
// digits and underscores. "PLUSNAME" passes; an empty name, "A;B" and "1X" fail.
bool IsColumnName(const std::string& name) {
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

// The whole text must be a number. "12" gives 12. "12a", "", "+5" and out-of-range values give 0.
std::int32_t NumberOrZero(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The parts of folder below the installation's data folder (sysDir) or below its sibling
// CB_DATA (in any case), where the data sets' local working folders are made; empty when folder
// lies below neither. The folders above are compared whole, so that a folder of the same name
// above the installation (an installation in .../data/...) is never taken for it.
std::vector<std::string> PartsBelowDataFolder(const std::string& folder,
                                              const std::string& sysDir) {
    // An empty sysDir, or one without a parent folder, gives no parts.
    const fs::path base = fs::path(sysDir).lexically_normal();
    if (sysDir.empty() || !base.has_parent_path()) {
        return {};
    }
    const auto partsOf = [](const fs::path& path) {
        std::vector<std::string> parts;
        // Empty elements, such as the one a trailing separator yields, are skipped so they do not
        // shift the parts.
        for (const fs::path& part : path.lexically_normal()) {
            if (!part.empty()) {
                parts.push_back(part.string());
            }
        }
        return parts;
    };
    const std::vector<std::string> above = partsOf(base.parent_path());
    std::vector<std::string> parts = partsOf(folder);
    // Example: sysDir "/app/data" gives above ["/","app"]. Folder "/app/data/12/3" gives
    // ["/","app","data","12","3"]. The part after above is "data", which matches, and erasing
    // three parts leaves ["12","3"]. The folder "/app/data" alone leaves nothing.
    if (parts.size() <= above.size() || !std::equal(above.begin(), above.end(), parts.begin())) {
        return {};
    }
    const std::string& dataFolder = parts[above.size()];
    // The installation's data folder name is compared exactly. Only CB_DATA is compared ignoring
    // case.
    if (dataFolder != base.filename().string() && AsciiUpper(dataFolder) != "CB_DATA") {
        return {};
    }
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(above.size()) + 1);
    return parts;
}

} // namespace

// Operators with AllRights 1 or JobLevel 9 are granted without a query. A database failure is
// reported and counts as not granted.
bool TDM::HasDataRights() {
    const TSystemDef& def = SysDef();
    if (def.AllRights == 1 || def.JobLevel == 9) {
        return true;
    }
    fb::TransactionScope scope(IBTransactionDAT);
    try {
        fb::Query q(IBTransactionDAT);
        q.Prepare(kRightsSelect);
        q.SetInt("OPCODE", def.OpCode);
        q.Open();
        const bool granted = q.Next();
        q.Close();
        scope.Commit();
        return granted;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.HasDataRights", kRightsFailed);
    }
    return false;
}

std::string TDM::fnGetDataBaseVer() {
    std::string version = kNoVersion;
    try {
        // A transaction still open on IBTransactionDAT is committed first, so the scope below
        // starts from no open transaction.
        if (IBTransactionDAT.InTransaction()) {
            IBTransactionDAT.Commit();
        }
        fb::TransactionScope scope(IBTransactionDAT);
        fb::Query q(IBTransactionDAT);
        q.Prepare(kVersionSelect);
        q.Open();
        if (q.Next()) {
            // 48 bytes holds three 32-bit numbers with two dots: at most 36 characters with the
            // terminator.
            char text[48];
            std::snprintf(text, sizeof text, "%d.%d.%d", q.FieldByName("MAJOR").AsInt(),
                          q.FieldByName("MINOR1").AsInt(), q.FieldByName("MINOR2").AsInt());
            version = text;
        }
        q.Close();
        scope.Commit();
    } catch (const fb::Error& error) {
        // On failure, and when no REC=1 row exists, the result is "0.0.0". DataVersion is set in
        // every case.
        version = kNoVersion;
        ReportDbError(*this, error, "TDM.fnGetDataBaseVer", kVersionFailed);
    }
    context_.DataVersion = version;
    return version;
}

TDataListEntry TDM::FindDataListEntry(const std::string& folder) {
    TDataListEntry entry;
    // A folder that is empty or only blanks gives REC 0 and ROWNO 0 without any lookup.
    if (folder.find_first_not_of(" \t") == std::string::npos) {
        return entry;
    }
    if (context_.EnvKind == EnvKind::StandAlone) {
        const std::vector<std::string> parts = PartsBelowDataFolder(folder, SysDef().SysDir);
        // The first part below the data folder is REC and the second is ROWNO. For example,
        // ".../data/12/3" gives REC 12 and ROWNO 3, and non-numeric parts give 0.
        entry.REC = !parts.empty() ? NumberOrZero(RemoveSpaces(parts[0])) : 0;
        entry.ROWNO = parts.size() > 1 ? NumberOrZero(RemoveSpaces(parts[1])) : 0;
        return entry;
    }
    try {
        fb::TransactionScope scope(IBTransactionDEF);
        fb::Query q(IBTransactionDEF);
        q.Prepare(kDataListSelect);
        q.SetInt("GROUPID", SysDef().GroupId);
        q.SetString("PASNAME", AsciiUpper(folder));
        q.Open();
        // When several rows match, the REC of the last one is kept.
        while (q.Next()) {
            entry.REC = q.FieldByName("REC").AsInt();
        }
        q.Close();
        scope.Commit();
    } catch (const fb::Error&) {
        // Not found is all a caller can do with it.
    }
    return entry;
}

int TDM::CheckDataSet(const std::string& server, const std::string& folder, bool force,
                      bool quiet) {
    // Returns 1 (sound) without checking when checks are off and not forced, or when no hook is
    // set.
    if (!force && SysDef().DataCheckEnabled != 1) {
        return 1;
    }
    return DataCheckHook ? DataCheckHook(server, folder, quiet) : 1;
}

std::string TDM::ReadAccTotalName(const std::string& group, const std::string& column) {
    if (!IsColumnName(column)) {
        throw fb::Error("Not a column of ACCTOTALNAME: " + column);
    }
    // Substitutes the checked column for the %s placeholder in the query text.
    std::string sql = kTotalNameSelect;
    sql.replace(sql.find("%s"), 2, column);
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Query q(IBTransactionDAT);
    q.Prepare(sql);
    q.SetString("KGROUP", group);
    q.Open();
    std::string name;
    // The last matching row wins. With no row the name is empty.
    while (q.Next()) {
        name = q.Fields(0).AsString();
    }
    q.Close();
    scope.Commit();
    return name;
}

std::string TDM::fnGetAccTotalName(const std::string& group, const std::string& column) {
    try {
        return ReadAccTotalName(group, column);
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.fnGetAccTotalName", kTotalNameFailed);
    }
    return {};
}

// Throws on a database error. SetSystemCode reports it instead. A name without an ACCDEF2 row, or
// whose KCODE has no KAMOKUMST row, gives an empty account.
TSystemAccount TDM::ReadSystemCode(const std::string& name) {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Query q(IBTransactionDAT);
    q.Prepare(kSystemCodeSelect);
    q.SetString("NAME", name);
    q.Open();
    TSystemAccount account;
    if (q.Next()) {
        account = {q.FieldByName("KCODE").AsString(), q.FieldByName("USERCODE").AsString()};
    }
    q.Close();
    scope.Commit();
    return account;
}

TSystemAccount TDM::SetSystemCode(const std::string& name) {
    try {
        return ReadSystemCode(name);
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.SetSystemCode", kSystemCodeFailed);
    }
    return {};
}

} // namespace zr
