#pragma once

#include "acclib/TdmStatements.h"
#include "data/AppContext.h"
#include "data/TDM.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zr {

class TComDataExport;
class THojinZeiDataExport;
class UiPort;

// Why an export cannot start: the operator, the data set or the output file was refused. The
// text is what the user is shown.
class EExportSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the data page says when it turns a data set down. The wizard asks its question below
// these texts; a program without a window stops with them.
inline constexpr const char* kDataConnectFailedMessage = "データの接続に失敗しました。";
inline constexpr const char* kNoDataRightsMessage = "このデータを扱う権限がありません。";
inline constexpr const char* kDataVersionTooLowMessage =
    "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:";
inline constexpr const char* kDataVersionTooLowTail = "以降のデータを選択して下さい。";
inline constexpr const char* kChooseAnotherDataQuestion =
    "データ選択画面を開き、別のデータを選択しますか？";
// The selection offers corporations and medical corporations only; a data set of another kind
// reaches the export only by naming its folder.
inline constexpr const char* kDataKindNotExportedMessage =
    "法人または医療法人のデータを選択して下さい。";

// What the logon says when it turns an operator down.
inline constexpr const char* kWrongLogonMessage =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
inline constexpr const char* kAlreadyLoggedOnMessage =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";

// Operator codes up to this one are refused without asking the database.
inline constexpr std::int32_t kHighestInvalidOpCode = 9;

// Reads AppInfo.ini beside the executable into context and sets up the runtime environment
// (folders, the local settings file) for stand-alone work. appName stands for the program in
// failure texts. Throws EEnvironmentError.
void LoadInstallation(AppContext& context, std::string_view appName);

// Fills the database account and the system database folder of context.SystemDef from the
// local settings file's section SERVER, and makes the context client/server through host.
// Without a SYSDIR there the system database is taken to lie where it lies in stand-alone
// work, which is the case for a server on this machine.
void UseDatabaseServer(AppContext& context, const std::string& host);

// One logged-on operator and one open data set of the installation the context describes,
// as the wizard holds them between its logon and its close. Whatever was opened is released
// when the session ends, on every path: the data set closed with its use recorded, the logon
// registration removed, the system database closed.
class ExportSession {
public:
    explicit ExportSession(AppContext& context);
    ~ExportSession();
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    // Connects the system database, checks the operator (LOGONUSERTEST) and reads the
    // operator's settings. Throws EExportSetupError; database failures have been reported.
    void LogOn(std::int32_t opCode, const std::string& password);

    // Opens the data set in folder (on the server in client/server work) and applies the data
    // page's checks: readable, the operator's rights, data version at least requiredVersion,
    // a corporation or a medical corporation. Then the statement side is set for it. Throws
    // EExportSetupError.
    void OpenDataSet(const std::string& folder, const std::string& requiredVersion);

    // Closes the open data set with its use recorded (nothing when none is open).
    void CloseDataSet();

    TDM& Dm() { return *dm_; }
    TdmStatements& Statements() { return *statements_; }
    const TACCINF& AccInf() const { return context_.AccInf; }
    const std::string& DataFolder() const { return dataFolder_; }

private:
    void Release();

    AppContext& context_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TdmStatements> statements_;
    std::string dataFolder_;
    bool loggedOn_ = false;
    bool dataOpen_ = false;
};

// Period numbers 0 to 15, as the period panel counts them.
struct PeriodRange {
    int Start = 0;
    int End = 15;
};

// The whole fiscal year of the open data set: from its first period to its last.
PeriodRange WholeYear(const TACCINF& info);

// The conditions page's rule when it is left: the range always starts at the first period; a
// data set entered from the first month is computed as the first half (up to 7) or the whole
// year (up to 15); one entered later in the year only as the whole year, which is said through
// the message port when the choice was another.
PeriodRange SettlePeriodRange(const TACCINF& info, PeriodRange chosen);

// The tax presentation the conditions page starts with: 1 tax-exclusive when the data set says
// so (TAXDEFUH 1), else 0 tax-inclusive.
int DefaultTaxMode(const TACCINF& info);

// What the wizard copies into the export object when its data page is accepted.
void CopyDataSetValues(const TACCINF& info, const std::string& dataPath,
                       TComDataExport& exportObject);

// The conditions the summary page commits: the settled range, the last period of the year and
// the tax presentation (non-zero tax-exclusive).
void CommitConditions(const TACCINF& info, PeriodRange range, int taxMode,
                      TComDataExport& exportObject);

// The run on the wizard's last page over the session's data set: the work copy of the
// wizard settings is prepared from the data set, the equity statement's accounts and reasons
// are read with their stored assignments (unassigned ones get the automatic assignment) and
// written back to the work copy, the export runs, and the work copy is stored into the data
// set whatever the export's result. Returns RunExport's result; a failure to read the
// accounts or reasons (shown already) is kExportFailed. Settings-store errors and database
// errors that the builders do not turn into an export error (reading the notes, collecting the
// equity changes) pass on, with nothing written.
int RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui);

} // namespace zr
