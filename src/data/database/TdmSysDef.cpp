/*
 * Loads and saves the current operator's SYSDEF row in the shared TSystemDef returned by SysDef,
 * and holds or removes the operator's LOGONUSERLIST entry. The column names are listed once, in
 * kTextColumns and kIntColumns. These tables drive reading through pointers to members, building
 * the UPDATE statement and binding its parameters, so all three stay in step. fnGetSysDef creates
 * a row with default colours for an operator who has none, unpacks the Reserve2 and Reserve4 bit
 * fields, and reads office details, rights and three SYSREG settings; fnPutSysDef packs the bits
 * back before it writes. HoldLogon keeps a row lock in its own transaction until DeleteLogonInfo
 * releases it and deletes the row.
 */
#include "data/database/LogonMark.h"
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "fb/Error.h"

#include <array>
#include <sstream>

namespace zr {
namespace {

constexpr const char* kSysDefSelect = "SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE";
// SankakuPlus is fixed at 1, and the twelve colour columns and three dictionary switches are bound
// from the arrays below; the other SYSDEF columns are not named.
constexpr const char* kSysDefInsert =
    "INSERT INTO "
    "SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2,"
    "ClientColor,ClientColor1,ClientColor2,TotalColor,ActiveColor,NetColor1,NetColor2,"
    "PLineColor1,PLineColor2,DICSWITCH,DicTekAuto,DicTorAuto)"
    "VALUES(:OPCODE,1,:ColHeaderColor,:ColHeaderGradColor1,:ColHeaderGradColor2,"
    ":ClientColor,:ClientColor1,:ClientColor2,:TotalColor,:ActiveColor,:NetColor1,:NetColor2,:"
    "PLineColor1,:PLineColor2,:DICSWITCH,:DicTekAuto,:DicTorAuto)";
constexpr const char* kDeleteLogon = "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE";
// WITH LOCK takes a row lock that lasts as long as the transaction that ran the select.
constexpr const char* kHoldLogon =
    "SELECT OPCODE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE WITH LOCK";

constexpr const char* kGetSysDefFailed =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
constexpr const char* kPutSysDefFailed = "システム情報の保存に失敗しました。";
constexpr const char* kDeleteLogonFailed = "ログイン情報の削除に失敗しました。";

// A new operator's colours in column order, ColHeaderColor to PLineColor2.
constexpr std::array<const char*, 12> kColourColumns = {
    "ColHeaderColor", "ColHeaderGradColor1", "ColHeaderGradColor2", "ClientColor",
    "ClientColor1",   "ClientColor2",        "TotalColor",          "ActiveColor",
    "NetColor1",      "NetColor2",           "PLineColor1",         "PLineColor2"};
// Same order as kColourColumns: kColours[i] is bound to kColourColumns[i].
constexpr std::array<std::int32_t, 12> kColours = {14408667, 16777215, 14408667, 16777215,
                                                   16777215, 14807295, 9357311,  2386943,
                                                   14155735, 14155735, 30976,    30976};
// The partner edition's ClientColor2, TotalColor and ActiveColor, and its dictionary switches.
constexpr std::array<std::int32_t, 3> kPartnerColours = {15925230, 14090184, 32768};
// The order is DICSWITCH, DicTekAuto, DicTorAuto, which is how fnGetSysDef binds them.
constexpr std::array<std::int32_t, 3> kSwitches = {0, 1, 1};
constexpr std::array<std::int32_t, 3> kPartnerSwitches = {2, 2, 0};

// The entry screens' dictionary settings a new operator starts with.
constexpr std::array<std::pair<const char*, int>, 8> kNewOperatorSettings = {{
    {"摘要＿辞書開く区分", 1},
    {"摘要＿連想開く区分", 0},
    {"摘要＿自動開く区分", 1},
    {"摘要＿入力なし区分", 0},
    {"取引先＿辞書開く区分", 1},
    {"取引先＿連想開く区分", 0},
    {"取引先＿自動開く区分", 1},
    {"取引先＿入力なし区分", 0},
}};

constexpr const char* kDataCheckKey = "データ破損チェック区";
constexpr const char* kServerDataPlaceKey = "サーバのデータの場所";
constexpr const char* kTegataSousaiKey = "決算書手形相殺区分";

// SYSTEMINI row numbers that fnGetSysDef reads for office details and for rights.
constexpr std::int32_t kOfficeRow = 10;
constexpr std::int32_t kRightsRow = 20;

// Stored in place of a zero gradient colour when a row is read.
constexpr std::int32_t kDefaultGradColour1 = 16777215;
constexpr std::int32_t kDefaultGradColour2 = 12303291;

// A pointer to member lets one table entry both fill and read the same TSysDefRow field.
struct TextColumn {
    const char* name;
    std::string TSysDefRow::*field;
};
struct IntColumn {
    const char* name;
    std::int32_t TSysDefRow::*field;
};

constexpr std::array<TextColumn, 5> kTextColumns = {{
    {"DataDir", &TSysDefRow::DataDir},
    {"PrinterName", &TSysDefRow::PrinterName},
    {"FontName", &TSysDefRow::FontName},
    {"ZenkaiDrive", &TSysDefRow::ZenkaiDrive},
    {"SSTR", &TSysDefRow::SSTR},
}};

// Adding an entry here adds the column to reading, to the UPDATE text and to its binding at once.
// The name must match both the SYSDEF column and the parameter.
constexpr std::array<IntColumn, 47> kIntColumns = {{
    {"MFLeft", &TSysDefRow::MFLeft},
    {"MFTop", &TSysDefRow::MFTop},
    {"MFWidth", &TSysDefRow::MFWidth},
    {"MFHeight", &TSysDefRow::MFHeight},
    {"LastMenu", &TSysDefRow::LastMenu},
    {"FontSize", &TSysDefRow::FontSize},
    {"FontStyle", &TSysDefRow::FontStyle},
    {"FontCharSet", &TSysDefRow::FontCharSet},
    {"FontHeight", &TSysDefRow::FontHeight},
    {"GridResize", &TSysDefRow::GridResize},
    {"ShowHint", &TSysDefRow::ShowHint},
    {"GridMaxRow", &TSysDefRow::GridMaxRow},
    {"GridRsiz", &TSysDefRow::GridRsiz},
    {"ColHeaderColor", &TSysDefRow::ColHeaderColor},
    {"ColHeaderGradColor1", &TSysDefRow::ColHeaderGradColor1},
    {"ColHeaderGradColor2", &TSysDefRow::ColHeaderGradColor2},
    {"ClientColor", &TSysDefRow::ClientColor},
    {"ClientColor1", &TSysDefRow::ClientColor1},
    {"ClientColor2", &TSysDefRow::ClientColor2},
    {"TotalColor", &TSysDefRow::TotalColor},
    {"ActiveColor", &TSysDefRow::ActiveColor},
    {"NetColor1", &TSysDefRow::NetColor1},
    {"NetColor2", &TSysDefRow::NetColor2},
    {"PLineColor1", &TSysDefRow::PLineColor1},
    {"PLineColor2", &TSysDefRow::PLineColor2},
    {"PreviewZOOM", &TSysDefRow::PreviewZOOM},
    {"PanelColor", &TSysDefRow::PanelColor},
    {"PanelBackColor", &TSysDefRow::PanelBackColor},
    {"MenuPrintSw", &TSysDefRow::MenuPrintSw},
    {"HojWait", &TSysDefRow::HojWait},
    {"DICSWITCH", &TSysDefRow::DICSWITCH},
    {"DicTekAuto", &TSysDefRow::DicTekAuto},
    {"DicTorAuto", &TSysDefRow::DicTorAuto},
    {"ShowDataSentaku", &TSysDefRow::ShowDataSentaku},
    {"UserPrint", &TSysDefRow::UserPrint},
    {"SwkTotal", &TSysDefRow::SwkTotal},
    {"SwkLine", &TSysDefRow::SwkLine},
    {"KingakuPlus", &TSysDefRow::KingakuPlus},
    {"ZeroPrint", &TSysDefRow::ZeroPrint},
    {"SankakuPlus", &TSysDefRow::SankakuPlus},
    {"TEK_AUTOUP", &TSysDefRow::TEK_AUTOUP},
    {"TOR_AUTOUP", &TSysDefRow::TOR_AUTOUP},
    {"Reserve1", &TSysDefRow::Reserve1},
    {"Reserve2", &TSysDefRow::Reserve2},
    {"Reserve3", &TSysDefRow::Reserve3},
    {"Reserve4", &TSysDefRow::Reserve4},
    {"Reserve5", &TSysDefRow::Reserve5},
}};

// "UPDATE SYSDEF SET DataDir=:DataDir, ... ,SSTR=:SSTR WHERE OPCODE=:OPCODE" over every column
// the row is read from.
const std::string& SysDefUpdateSql() {
    // Built once, on first use, as a function-local static.
    static const std::string sql = [] {
        std::string text = "UPDATE SYSDEF SET ";
        auto add = [&text](const char* name) {
            text += name;
            text += "=:";
            text += name;
            text += ',';
        };
        // SSTR, the last text column, is held back so that it ends the SET list after the
        // integers. Parameters are bound by name, so this order does not affect binding.
        for (std::size_t i = 0; i + 1 < kTextColumns.size(); ++i) {
            add(kTextColumns[i].name);
        }
        for (const IntColumn& column : kIntColumns) {
            add(column.name);
        }
        add(kTextColumns.back().name);
        // Turns the trailing comma into the space before WHERE.
        text.back() = ' ';
        return text + "WHERE OPCODE=:OPCODE";
    }();
    return sql;
}

// Bit positions count from 0; the trailing comments count from 1.
constexpr int kShareAutoKeepBit = 0; // bit 1
constexpr int kUseEraDatesBit = 9;   // bit 10
constexpr int kChoiceBit1 = 4;       // bit 5
constexpr int kChoiceBit2 = 5;       // bit 6

void SplitFlags(TSystemDef& def) {
    // The values are cast to unsigned so the shifts work on the bit pattern even when the stored
    // value is negative.
    const std::uint32_t r2 = static_cast<std::uint32_t>(def.SysDef.Reserve2);
    const std::uint32_t r4 = static_cast<std::uint32_t>(def.SysDef.Reserve4);
    for (std::size_t i = 0; i < def.Reserve2Flags.size(); ++i) {
        def.Reserve2Flags[i] = (r2 >> i) & 1u;
    }
    for (std::size_t i = 0; i < def.Reserve4Flags.size(); ++i) {
        def.Reserve4Flags[i] = (r4 >> i) & 1u;
    }
    def.ShareAutoKeep = def.Reserve4Flags[kShareAutoKeepBit] ? 1 : 0;
    def.UseEraDates = def.Reserve4Flags[kUseEraDatesBit] ? 1 : 0;
    // Bit 4 wins when bits 4 and 5 are both set. For example, Reserve4 0x210 (bits 4 and 9) gives
    // ShareAutoKeep 0, UseEraDates 1 and Reserve4Choice 1.
    def.Reserve4Choice = def.Reserve4Flags[kChoiceBit1]   ? 1
                         : def.Reserve4Flags[kChoiceBit2] ? 2
                                                          : 0;
}

// Bits above the flags are kept as they were read.
void PackFlags(TSystemDef& def) {
    // The named fields override their bits in the flag arrays, which SplitFlags filled when the
    // row was read.
    def.Reserve4Flags[kShareAutoKeepBit] = def.ShareAutoKeep != 0;
    def.Reserve4Flags[kUseEraDatesBit] = def.UseEraDates != 0;
    def.Reserve4Flags[kChoiceBit1] = def.Reserve4Choice == 1;
    def.Reserve4Flags[kChoiceBit2] = def.Reserve4Choice == 2;
    auto pack = [](std::int32_t stored, const auto& flags) {
        std::uint32_t value = static_cast<std::uint32_t>(stored);
        for (std::size_t i = 0; i < flags.size(); ++i) {
            // Each bit below flags.size() is set or cleared from the array, and higher bits keep
            // the stored value. For example, Reserve4 0x210 with Reserve4Choice changed to 2 packs
            // to 0x220.
            value = flags[i] ? (value | (1u << i)) : (value & ~(1u << i));
        }
        return static_cast<std::int32_t>(value);
    };
    def.SysDef.Reserve2 = pack(def.SysDef.Reserve2, def.Reserve2Flags);
    def.SysDef.Reserve4 = pack(def.SysDef.Reserve4, def.Reserve4Flags);
}

void ReadRow(const fb::Query& q, TSysDefRow& row) {
    for (const TextColumn& column : kTextColumns) {
        // Fields are read by name from SELECT *, so the column order in the table does not matter.
        row.*column.field = q.FieldByName(column.name).AsString();
    }
    for (const IntColumn& column : kIntColumns) {
        row.*column.field = q.FieldByName(column.name).AsInt();
    }
    // After this, a row handed to callers carries a default instead of a zero gradient colour.
    if (row.ColHeaderGradColor1 == 0) {
        row.ColHeaderGradColor1 = kDefaultGradColour1;
    }
    if (row.ColHeaderGradColor2 == 0) {
        row.ColHeaderGradColor2 = kDefaultGradColour2;
    }
}

// NAME, JYUSHO and TEL of a "key=value" list, one pair a line.
void ReadOfficeDetails(const std::string& list, TSystemDef& def) {
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        // Removes the carriage return at the end of a CRLF line so it does not end up in the
        // value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, eq);
        // The split is at the first '=', so a value may itself contain '='; lines without one were
        // skipped above.
        const std::string value = line.substr(eq + 1);
        // A field is filled only while it is empty, so the first line for each key wins;
        // fnGetSysDef clears the three fields before calling.
        if (key == "NAME" && def.OfficeName.empty()) {
            def.OfficeName = value;
        } else if (key == "JYUSHO" && def.OfficeAddress.empty()) {
            def.OfficeAddress = value;
        } else if (key == "TEL" && def.OfficeTel.empty()) {
            def.OfficeTel = value;
        }
    }
}

} // namespace

bool TDM::fnGetSysDef() {
    TSystemDef& def = SysDef();
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        // A new operator gets a row and is read again.
        for (int pass = 0; pass < 2; ++pass) {
            fb::Query q(IBTransactionDEF);
            q.Prepare(kSysDefSelect);
            q.SetInt("OPCODE", def.OpCode);
            q.Open();
            if (q.Next()) {
                ReadRow(q, def.SysDef);
                break;
            }
            if (pass == 1) {
                throw fb::Error("SYSDEF has no row for the operator after it was added");
            }
            q.Close();
            fb::Query insert(IBTransactionDEF);
            insert.Prepare(kSysDefInsert);
            insert.SetInt("OPCODE", def.OpCode);
            std::array<std::int32_t, 12> colours = kColours;
            std::array<std::int32_t, 3> switches = kSwitches;
            if (context_.PartnerEdition) {
                // Overwrites indices 5 to 7 of colours, which are ClientColor2, TotalColor and
                // ActiveColor, with the partner colours.
                std::copy(kPartnerColours.begin(), kPartnerColours.end(), colours.begin() + 5);
                switches = kPartnerSwitches;
            }
            for (std::size_t i = 0; i < colours.size(); ++i) {
                insert.SetInt(kColourColumns[i], colours[i]);
            }
            insert.SetInt("DICSWITCH", switches[0]);
            insert.SetInt("DicTekAuto", switches[1]);
            insert.SetInt("DicTorAuto", switches[2]);
            insert.Execute();
            for (const auto& [key, value] : kNewOperatorSettings) {
                // Each setting goes through funcPutSysReg for this operator. Its result is not
                // checked here, because it reports its own failure.
                funcPutSysReg(key, kSettingInt, std::int32_t{value}, def.OpCode);
            }
        }
        // DataPath is a working copy of DataDir, and fnPutSysDef copies it back before writing.
        def.DataPath = def.SysDef.DataDir;
        def.KingakuPlus = def.SysDef.KingakuPlus;
        SplitFlags(def);

        TSystemIniRec office;
        office.REC = kOfficeRow;
        // The office fields are replaced only when row 10 exists; otherwise the earlier values in
        // def stay.
        if (GetSysIni(office)) {
            def.OfficeName.clear();
            def.OfficeAddress.clear();
            def.OfficeTel.clear();
            ReadOfficeDetails(office.SSTR, def);
            def.OfficeReserve = {office.RESERVE1, office.RESERVE2, office.RESERVE3};
        }
        TSystemIniRec rights;
        rights.REC = kRightsRow;
        if (GetSysIni(rights)) {
            def.AllRights = rights.RESERVE1;
        }
        def.DataCheckEnabled =
            SettingInt(funcGetSysReg(kDataCheckKey, kSettingInt, def.GroupId * 10000 + 9999, "1"));
        def.ServerDataPlace = SettingInt(funcGetSysReg(kServerDataPlaceKey, kSettingInt, "0"));
        def.KessanTegataSousai = SettingInt(funcGetSysReg(kTegataSousaiKey, kSettingInt, "0"));
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.fnGetSysDef", kGetSysDefFailed);
    }
    return false; // the scope rolls back what it started
}

bool TDM::fnPutSysDef() {
    TSystemDef& def = SysDef();
    // Packing must come before binding so that Reserve2 and Reserve4 carry the named flags.
    PackFlags(def);
    def.SysDef.DataDir = def.DataPath;
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        fb::Query q(IBTransactionDEF);
        q.Prepare(SysDefUpdateSql());
        for (const TextColumn& column : kTextColumns) {
            q.SetString(column.name, def.SysDef.*column.field);
        }
        for (const IntColumn& column : kIntColumns) {
            q.SetInt(column.name, def.SysDef.*column.field);
        }
        q.SetInt("OPCODE", def.OpCode);
        q.Execute();
        scope.Commit();
        return true;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.fnPutSysDef", kPutSysDefFailed);
    }
    return false;
}

void TDM::HoldLogon() {
    // After the move, logonHold_ owns the transaction, so it stays open and keeps the row locked
    // until logonHold_ is reset or replaced.
    auto hold = std::make_unique<fb::Transaction>(IBDatabaseDEF);
    hold->Start();
    fb::Query q(*hold);
    q.Prepare(kHoldLogon);
    q.SetInt("OPCODE", SysDef().OpCode);
    q.Open();
    // When the operator has no row, nothing is locked and no error results.
    q.Next();
    q.Close();
    logonHold_ = std::move(hold);
}

void TDM::DeleteLogonInfo() {
    // The row's lock goes first: the removal is a write of the row.
    logonHold_.reset();
    fb::TransactionScope scope(IBTransactionDEF);
    try {
        fb::Query q(IBTransactionDEF);
        q.Prepare(kDeleteLogon);
        q.SetInt("OPCODE", SysDef().OpCode);
        q.Execute();
        scope.Commit();
        // The logon mark is removed only after the delete commits; on a database error it stays.
        if (logonMark_) {
            logonMark_->Remove();
            logonMark_.reset();
        }
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.DeleteLogonInfo", kDeleteLogonFailed);
    }
}

} // namespace zr
