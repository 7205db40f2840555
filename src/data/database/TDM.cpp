#include "data/database/TDM.h"

#include "data/database/JournalCount.h"
#include "data/database/LogonMark.h"
#include "data/errors/DbErrorReport.h"
#include "fb/DatabaseName.h"
#include "fb/Error.h"

#include <system_error>

namespace zr {
namespace {

constexpr const char* kDefaultDataFile = "qdacc.fdb";
constexpr const char* kDefaultSysFile = "qdaccdef.fdb";

constexpr const char* kDefConnectFailed = "システムデータベースの接続処理に失敗しました。";
constexpr const char* kDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";

constexpr const char* kLogonSql =
    "SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:"
    "PASWORD)";
constexpr const char* kOperatorSql = "SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR"
                                     " WHERE GROUPID=:GROUPID"
                                     " AND OPCODE=:OPCODE";
constexpr const char* kMyNumberSql = "SELECT MYNUMBER_ADM FROM OPERATOR"
                                     " WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)";
// The logon takes no longer password; the registration procedure would cut or refuse it.
constexpr std::size_t kMaxPasswordCharacters = 16;
constexpr std::int32_t kLogonAlreadyRegistered = -3;
constexpr std::int32_t kLogonRefused = -1;
// The registration row as this program marks it, and its removal once it is known to be
// abandoned: only the row of the computer and time the mark names.
constexpr const char* kRegistrationSql =
    "SELECT PCNAME,CAST(LOGONTIME AS VARCHAR(24)) AS LOGONTIME FROM LOGONUSERLIST"
    " WHERE OPCODE=:OPCODE";
constexpr const char* kDeleteAbandonedLogon =
    "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE AND PCNAME=:PCNAME"
    " AND CAST(LOGONTIME AS VARCHAR(24))=:LOGONTIME";

// How often a connection that still says it is connected is closed again after a lost
// connection before the reconnect gives up.
constexpr int kCloseAttempts = 5;
// The system database as its server knows it: the file where the server finds it and when it
// was made, the same however the server was reached.
constexpr const char* kSystemDatabaseIdentity =
    "SELECT MON$DATABASE_NAME AS NAME, CAST(MON$CREATION_DATE AS VARCHAR(32)) AS MADE\n"
    "FROM MON$DATABASE";

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Closes a connection that still says it is connected, at most kCloseAttempts times; true when
// it is closed.
bool ForceClosed(fb::Connection& connection) {
    for (int attempt = 0; attempt < kCloseAttempts && connection.IsConnected(); ++attempt) {
        try {
            connection.Detach();
        } catch (const fb::Error&) {
        }
    }
    return !connection.IsConnected();
}

// What names the system database in the marks of logons: the server's own name of its file and
// when it was made, so that a run reaching it by another spelling of the server (localhost,
// 127.0.0.1, the host's name) finds the marks of the others.
std::string SystemDatabaseIdentity(TDM& dm) {
    try {
        fb::TransactionScope scope(dm.IBTransactionDEF);
        fb::Query q(dm.IBTransactionDEF);
        q.Prepare(kSystemDatabaseIdentity);
        q.Open();
        std::string identity;
        if (q.Next()) {
            identity = q.FieldByName("NAME").AsString() + "|" + q.FieldByName("MADE").AsString();
        }
        q.Close();
        scope.Commit();
        if (!identity.empty()) {
            return identity;
        }
    } catch (const fb::Error&) {
        // A server that does not tell: the name it was reached by is all there is.
    }
    return dm.IBDatabaseDEF.DatabaseName();
}

} // namespace

TDM::TDM(AppContext& context) : context_(context) {}

TDM::~TDM() = default;

std::string TDM::DataFileName() const {
    const std::string& name = context_.Constants.DataFile;
    return name.empty() ? kDefaultDataFile : name;
}

std::string TDM::SysFileName() const {
    const std::string& name = context_.Constants.DataDefFile;
    return name.empty() ? kDefaultSysFile : name;
}

std::string TDM::DatabaseName(const std::string& server, const std::string& folder,
                              const std::string& file) const {
    return fb::MakeDatabaseName(static_cast<int>(context_.EnvKind),
                                server.empty() ? SysDef().ServerName : server, folder, file);
}

bool TDM::fnAccDefConnected(const std::string& server, bool quiet) {
    if (IBDatabaseDEF.IsConnected()) {
        return true;
    }
    try {
        const TSystemDef& def = SysDef();
        IBDatabaseDEF.Attach(DatabaseName(server, def.SysDir, SysFileName()), def.DbUser,
                             def.DbPassword);
        return IBDatabaseDEF.IsConnected();
    } catch (const fb::Error& error) {
        if (!quiet) {
            throw;
        }
        // The report's own reconnect would come back here.
        ReportDbError(*this, error, "TDM.fnAccDefConnected", kDefConnectFailed, false);
    } catch (const std::exception& error) {
        if (!quiet) {
            throw;
        }
        ShowErrorDetail(kDefConnectFailed, error.what());
    }
    return false;
}

bool TDM::fnAccDatConnected(const std::string& server, const std::string& folder,
                            bool registerUse) {
    const std::string dataFolder = folder.empty() ? SysDef().DataPath : folder;
    try {
        StopJournalCount();
        IBDatabaseDAT.Detach();
        const TSystemDef& def = SysDef();
        IBDatabaseDAT.Attach(DatabaseName(server, dataFolder, DataFileName()), def.DbUser,
                             def.DbPassword);
        if (registerUse) {
            RegisterDataSetUse(dataFolder, kDataStatusOpen);
        }
        return IBDatabaseDAT.IsConnected();
    } catch (const EDataInfoNameRefused&) {
        // The database is sound: a name of it is what cannot be recorded.
        IBDatabaseDAT.Detach();
        throw;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.fnAccDatConnected", kDatConnectFailed, false);
        // A file that cannot be read at all tells nothing about damage.
        if (error.ErrorCode() != fb::codes::kIoError) {
            CheckDataSet(server, dataFolder, false, true);
        }
    } catch (const std::exception& error) {
        ShowErrorDetail(kDatConnectFailed, error.what());
    }
    return false;
}

bool TDM::CloseDataSet(const std::string& folder, bool recordUse) {
    const std::string dataFolder = folder.empty() ? SysDef().DataPath : folder;
    struct Disconnect {
        TDM& dm;
        ~Disconnect() {
            try {
                dm.StopJournalCount();
                dm.IBDatabaseDAT.Detach();
            } catch (const std::exception&) {
                // Nothing more can be done about a database that went away.
            }
        }
    } disconnect{*this};
    if (recordUse) {
        RegisterDataSetUse(dataFolder, kDataStatusClosed);
    }
    return true;
}

void TDM::StartJournalCount(const std::string& folder) {
    const TSystemDef& def = SysDef();
    try {
        fb::TransactionScope scope(IBTransactionDAT);
        const bool kept = KeepsJournalCount(IBTransactionDAT);
        scope.Commit();
        if (kept) {
            return; // read at the closing, as cheaply as a row
        }
    } catch (const fb::Error&) {
        // Not known: counted beside the work as for a data set that keeps no count.
    }
    try {
        journalCount_ = std::make_unique<BackgroundJournalCount>(
            folder, IBDatabaseDAT.DatabaseName(), def.DbUser, def.DbPassword);
    } catch (const std::system_error&) {
        journalCount_.reset(); // no thread to spare: counted at the closing instead
    }
}

std::optional<std::int64_t> TDM::TakeJournalCount(const std::string& folder) {
    std::unique_ptr<BackgroundJournalCount> count = std::move(journalCount_);
    if (!count || count->Folder() != folder) {
        return std::nullopt;
    }
    return count->Result();
}

void TDM::StopJournalCount() {
    journalCount_.reset();
}

void TDM::CloseSystem() {
    IBDatabaseDEF.Detach();
}

bool TDM::ReopenConnections() {
    const TSystemDef& sys = SysDef();
    const bool heldLogon = logonHold_ != nullptr;
    logonHold_.reset();
    if (!ForceClosed(IBDatabaseDEF) || !fnAccDefConnected(sys.ServerName, true)) {
        return false;
    }
    if (heldLogon) {
        // The registration's lock went with the old connection: without it the run looks gone
        // to the others.
        try {
            HoldLogon();
        } catch (const fb::Error&) {
            return false;
        }
    }
    if (!IBDatabaseDAT.IsConnected()) {
        return true; // no data set open, nothing to restore
    }
    return ForceClosed(IBDatabaseDAT) && fnAccDatConnected(sys.ServerName, sys.DataPath, false);
}

TLogonTestResult TDM::LogonUserTest(std::int32_t opCode, const std::string& password) {
    SysDef().OpCode = 0;
    if (CharacterCount(password) > kMaxPasswordCharacters) {
        return TLogonTestResult{kLogonRefused, 0, 0};
    }
    TLogonTestResult result = RunLogonTest(opCode, password);
    if (result.NUM == kLogonAlreadyRegistered && TakeOverAbandonedLogon(opCode)) {
        result = RunLogonTest(opCode, password);
    }
    if (result.NUM == 0 || result.NUM == 1) {
        HoldLogon();
    }
    return result;
}

bool TDM::TakeOverAbandonedLogon(std::int32_t opCode) {
    const TSystemDef& def = SysDef();
    auto mark =
        std::make_unique<LogonMark>(SystemDatabaseIdentity(*this), def.GroupId * 10000 + opCode);
    const auto abandoned = mark->LockAbandoned();
    if (!abandoned || abandoned->Computer != def.ComputerName) {
        return false;
    }
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Query q(IBTransactionDEF);
    q.Prepare(kDeleteAbandonedLogon);
    q.SetInt("OPCODE", def.GroupId * 10000 + opCode);
    q.SetString("PCNAME", abandoned->Computer);
    q.SetString("LOGONTIME", abandoned->LogonTime);
    const bool removed = q.Execute() == 1;
    scope.Commit();
    if (removed) {
        logonMark_ = std::move(mark);
    }
    return removed;
}

void TDM::MarkLogon(fb::Transaction& transaction) {
    const TSystemDef& def = SysDef();
    if (!logonMark_) {
        logonMark_ = std::make_unique<LogonMark>(SystemDatabaseIdentity(*this), def.OpCode);
    }
    try {
        fb::Query q(transaction);
        q.Prepare(kRegistrationSql);
        q.SetInt("OPCODE", def.OpCode);
        q.Open();
        if (q.Next() && q.FieldByName("PCNAME").AsString() == def.ComputerName) {
            logonMark_->Hold({def.ComputerName, q.FieldByName("LOGONTIME").AsString()});
        }
    } catch (const fb::Error&) {
        // A registration list without the computer or the time: nothing to mark, and a later
        // run cannot take it over either.
    }
}

TLogonTestResult TDM::RunLogonTest(std::int32_t opCode, const std::string& password) {
    TSystemDef& def = SysDef();
    TLogonTestResult result;
    fb::TransactionScope scope(IBTransactionDEF);
    {
        fb::Query q(IBTransactionDEF);
        q.Prepare(kLogonSql);
        q.SetString("PCNAME", def.ComputerName);
        q.SetInt("GROUPID", def.GroupId);
        q.SetInt("OPCODE", opCode);
        q.SetInt("APPVERSION", kLogonAppVersion);
        q.SetString("PASWORD", password);
        q.Open();
        if (q.Next()) {
            result.NUM = q.FieldByName("NUM").AsInt();
            result.LOGINCODE = q.FieldByName("LOGINCODE").AsInt();
            result.JOBLEVEL = q.FieldByName("JOBLEVEL").AsInt();
        }
    }
    if (result.NUM == 0 || result.NUM == 1) {
        def.OpCode = def.GroupId * 10000 + result.LOGINCODE;
        def.JobLevel = result.JOBLEVEL;
        def.LoginCode = result.LOGINCODE;
        fb::Query q(IBTransactionDEF);
        q.Prepare(kOperatorSql);
        q.SetInt("GROUPID", def.GroupId);
        q.SetInt("OPCODE", result.LOGINCODE);
        q.Open();
        if (q.Next()) {
            def.OpName = q.FieldByName("OPNAME").AsString();
            def.OfficeStaff = q.FieldByName("JIMUSHO").AsInt() == 1 ? 1 : 0;
        }
        q.Close();
        def.MyNumberAdmin = 0;
        try {
            fb::Query m(IBTransactionDEF);
            m.Prepare(kMyNumberSql);
            m.SetInt("GROUPID", def.GroupId);
            m.SetInt("OPCODE", result.LOGINCODE);
            m.Open();
            def.MyNumberAdmin = m.Next() && m.FieldByName("MYNUMBER_ADM").AsInt() == 1 ? 1 : 0;
        } catch (const fb::Error&) {
            // An installation without the column: not an administrator.
        }
        MarkLogon(IBTransactionDEF);
    }
    scope.Commit();
    return result;
}

} // namespace zr
