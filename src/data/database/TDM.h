#pragma once

#include "data/database/DataInfoFile.h"
#include "data/database/EraTable.h"
#include "data/errors/DbErrorSource.h"
#include "data/install/AccInfo.h"
#include "data/install/AppContext.h"
#include "data/settings/SettingValue.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zr {

class BackgroundJournalCount;
class LogonMark;

// One row of SYSTEMINI.
struct TSystemIniRec {
    std::int32_t REC = 0;
    std::int32_t RESERVE1 = 0, RESERVE2 = 0, RESERVE3 = 0, RESERVE4 = 0, RESERVE5 = 0;
    std::string SSTR;
};

// Where a data set stands in the data list: REC, and ROWNO for a child of a merged data set.
struct TDataListEntry {
    std::int32_t REC = 0;
    std::int32_t ROWNO = 0;
};

// What LOGONUSERTEST answers: NUM 1 (or 0) logged on, -1 unknown operator or wrong password,
// -3 logged on already.
struct TLogonTestResult {
    std::int32_t NUM = 0;
    std::int32_t LOGINCODE = 0;
    std::int32_t JOBLEVEL = 0;
};

// Whether building a usage record counts the journal or keeps the counts the record holds.
enum class JournalCounts { Count, Keep };

// The host's data verification routine: (server, data folder, quiet) -> 1 sound, 0 damaged.
using TDataCheckHook =
    std::function<int(const std::string& server, const std::string& folder, bool quiet)>;

// The database module: owns the connections to the system database and to the open data set,
// their transactions and the working queries, and fills the descriptor records of the context.
//
// Failures are reported where they happen, through ReportDbError and ShowErrorDetail
// (DbErrorReport.h), which reach the module back as its DbErrorSource; opening and closing a
// data set with "register use" records it in the data set's information file (DataInfoFile.h);
// fnGetAccInfo reads the data set's settings store (GetAccReg, AccReg.h).
class TDM : public DbErrorSource {
public:
    explicit TDM(AppContext& context);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    AppContext& Context() const override { return context_; }
    TSystemDef& SysDef() const { return context_.SystemDef; }

    // The system database and its transaction (read_committed, rec_version, nowait).
    fb::Connection IBDatabaseDEF;
    fb::Transaction IBTransactionDEF{IBDatabaseDEF, fb::TransactionKind::ReadCommitted};
    // The open data set and its transactions: the default one (read_committed, rec_version,
    // nowait), the snapshot (concurrency, nowait) and the table-stable one (write, consistency).
    fb::Connection IBDatabaseDAT;
    fb::Transaction IBTransactionDAT{IBDatabaseDAT, fb::TransactionKind::ReadCommitted};
    fb::Transaction IBTransactionDATSS{IBDatabaseDAT, fb::TransactionKind::Concurrency};
    fb::Transaction IBTransactionDATStable{IBDatabaseDAT, fb::TransactionKind::Consistency};
    // Working queries the other parts of the program share.
    fb::Query IBQSysDefGet{IBTransactionDEF};
    fb::Query IBQSysDefPut{IBTransactionDEF};
    fb::Query QueryDef{IBTransactionDEF};
    fb::Query IBQACC1{IBTransactionDAT};
    fb::Query IBQACC2{IBTransactionDAT};
    fb::Query IBQACC3{IBTransactionDAT};

    // Set by the wizard while its main form exists; CheckDataSet runs it.
    TDataCheckHook DataCheckHook;

    // File names of a data-set database and of the system database.
    std::string DataFileName() const;
    std::string SysFileName() const;
    // How a database file in folder on server is named to the client (server empty:
    // ServerName).
    std::string DatabaseName(const std::string& server, const std::string& folder,
                             const std::string& file) const;

    // Opens the system database (already open: true). quiet: failures are reported and give
    // false instead of being passed on.
    bool fnAccDefConnected(const std::string& server = {}, bool quiet = false);
    // Opens a data set (server empty: ServerName, folder empty: DataPath); false on failure,
    // which has been reported.
    bool fnAccDatConnected(const std::string& server, const std::string& folder, bool registerUse);
    // Records the close (when recordUse) and disconnects the data set. Always true.
    bool CloseDataSet(const std::string& folder, bool recordUse);
    // Closes the system database.
    void CloseSystem();
    // The database name of the data connection (empty while none has been opened).
    std::string DataDatabaseName() const override { return IBDatabaseDAT.DatabaseName(); }
    // After a lost connection: both connections forced closed and opened again (the data set
    // only when one is open, without register use), and the logon's registration locked again
    // when this object held it; false when that failed.
    bool ReopenConnections() override;
    // The usage record of the open data set (connected first when needed), STATUS left 1.
    // A database failure is reported and gives false.
    bool GetDataInfoRec(TDataInfomationRec& record, JournalCounts counts = JournalCounts::Count);
    // Starts counting the journal of the open data set in folder beside the work that follows,
    // unless the data set keeps the count itself (then read at the closing); TakeJournalCount
    // waits for it (empty when no count of that folder ran or it failed).
    // StopJournalCount waits for a running count and forgets it: the data set is then free
    // of the count's own attachment.
    void StartJournalCount(const std::string& folder);
    std::optional<std::int64_t> TakeJournalCount(const std::string& folder);
    void StopJournalCount();

    // Checks an operator's code and password against the system database and registers the
    // logon (LOGONUSERTEST). NUM 0 or 1 also fills OpCode, OpName, JobLevel, LoginCode,
    // OfficeStaff and MyNumberAdmin. Database errors are passed on; a transaction it did not
    // start is left as found. A password longer than the logon takes is refused (-1) without
    // asking the database. A registration this user's program made from this computer and
    // left behind when it ended without removing it (LogonMark) is removed and the logon run
    // again; every other registration still refuses (-3).
    //
    // The registration row stays locked (SELECT ... WITH LOCK in a transaction of its own) until
    // DeleteLogonInfo: the server drops the lock with the attachment however the run ends, so
    // whether a run that registered an operator still lives is read from the row (the data
    // list's holds are judged by it: TDataSentakuListCtl::TakeDataLock).
    TLogonTestResult LogonUserTest(std::int32_t opCode, const std::string& password);
    // The version this program announces to the logon registration (APPVERSION).
    static constexpr std::int32_t kLogonAppVersion = 2;

    bool fnGetSysDef();
    bool fnPutSysDef();
    // Removes the operator's logon registration, and this process's mark on it.
    void DeleteLogonInfo();
    bool fnGetAccInfo();
    bool HasDataRights();
    std::string fnGetDataBaseVer();

    SettingValue funcGetSysReg(const std::string& key, const std::string& type, std::int32_t opKey,
                               const std::string& defaultText);
    SettingValue funcGetSysReg(const std::string& key, const std::string& type,
                               const std::string& defaultText);
    bool funcPutSysReg(const std::string& key, const std::string& type, const SettingValue& value,
                       std::int32_t opKey);
    bool GetSysIni(TSystemIniRec& row);
    bool SetSysIni(const TSystemIniRec& row);

    void LoadEraTable();
    const TEraTable& EraTable() const { return eras_; }

    TDataListEntry FindDataListEntry(const std::string& folder);
    int CheckDataSet(const std::string& server, const std::string& folder, bool force, bool quiet);
    std::string fnGetAccTotalName(const std::string& group, const std::string& column);
    // The account playing the fixed part name in the open data set (empty when none).
    TSystemAccount SetSystemCode(const std::string& name);

    // File operations: on this machine in stand-alone work, through the system database's
    // procedures in client/server work.
    bool FileExists(const std::string& path);
    bool CopyFile(const std::string& from, const std::string& to);
    bool DeleteFile(const std::string& path);
    bool MoveFile(const std::string& from, const std::string& to);
    bool DirectoryExists(const std::string& path);
    bool CreateDir(const std::string& path);
    bool RemoveDir(const std::string& path);
    std::string ShortFileName(const std::string& path);

private:
    // Records the use of the data set just opened (or about to be closed) in folder: its usage
    // record with status and this session's operator, written to the information file in
    // stand-alone work (in client/server work there is nothing to record).
    void RegisterDataSetUse(const std::string& folder, std::uint8_t status);
    TLogonTestResult RunLogonTest(std::int32_t opCode, const std::string& password);
    bool TakeOverAbandonedLogon(std::int32_t opCode);
    void MarkLogon(fb::Transaction& transaction);
    void HoldLogon();
    std::string ReadAccTotalName(const std::string& group, const std::string& column);
    TSystemAccount ReadSystemCode(const std::string& name);
    void ReadAccDef1(TACCINF& info);
    void ReadAccRegValues(TACCINF& info);
    void ReadSystemAccounts(TACCINF& info);
    // Runs one of the system database's file procedures (sql with :MODE, :FILEPATH1 and, when
    // path2 is given, :FILEPATH2) and answers its WBOOL; failures are reported and give false.
    bool ServerFileProcedure(const char* sql, const char* mode, const std::string& path1,
                             const std::string* path2);

    AppContext& context_;
    TEraTable eras_;
    std::unique_ptr<LogonMark> logonMark_;
    // Keeps the logon registration's row locked for the logon's life; before the connections.
    std::unique_ptr<fb::Transaction> logonHold_;
    // Destroyed first: waits for its count before the connections go.
    std::unique_ptr<BackgroundJournalCount> journalCount_;
};

} // namespace zr
