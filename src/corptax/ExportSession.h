#pragma once

#include "acclib/TdmStatements.h"
#include "data/database/OperatorLogon.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"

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

// A data set the data page turns down. Question is what the wizard then asks: the refusal and
// whether to choose another data set.
class EDataSetRefused : public EExportSetupError {
public:
    EDataSetRefused(const std::string& refusal, const std::string& question)
        : EExportSetupError(refusal), Question(question) {}
    std::string Question;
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

// Reads AppInfo.ini in exeDir into context: the record, the partner edition and the constants
// copied from it. Throws EEnvironmentError with the text that ends the program.
void LoadAppInfoInto(AppContext& context, const std::filesystem::path& exeDir);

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
    // The operator has been logged on through Dm() by the logon dialog: the session removes
    // the registration when it ends.
    void AdoptLogon() { loggedOn_ = true; }
    bool LoggedOn() const { return loggedOn_; }

    // Opens the data set in folder (on the server in client/server work) and applies the data
    // page's checks: readable, the operator's rights, data version at least requiredVersion,
    // a corporation or a medical corporation. Then the statement side is set for it. A data set
    // that is turned down is closed again and EDataSetRefused thrown. The data set open before
    // is closed first.
    void OpenDataSet(const std::string& folder, const std::string& requiredVersion);
    // Closes the open data set, recording its use; nothing when none is open.
    void CloseDataSet();
    bool DataSetOpen() const { return dataOpen_; }

    TDM& Dm() { return *dm_; }
    TdmStatements& Statements() { return *statements_; }
    const TACCINF& AccInf() const { return context_.AccInf; }
    const std::string& DataFolder() const { return dataFolder_; }

    // Releases what is open, as the end of the session does: the data set is closed with its
    // use recorded (opened again first when its connection was lost), the logon registration
    // removed (through a new connection when that was lost) and the system database closed.
    // Safe to call more than once.
    void Release();

private:
    [[noreturn]] void Refuse(const std::string& refusal, const std::string& question);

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

// When the conditions page settles its period: on leaving it, or after the user selected a range
// on the period panel. Both say the same in different words.
enum class PeriodSettling { OnNext, OnSelection };

// The conditions page's period rule: the range always starts at the first period; a data set
// entered from the first month is computed as the first half (up to 7) or the whole year (up to
// 15); one entered later in the year only as the whole year, which is said through the message
// port when the choice was another.
PeriodRange SettlePeriodRange(const TACCINF& info, PeriodRange chosen,
                              PeriodSettling moment = PeriodSettling::OnNext);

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

// The equity statement's accounts and reasons of the session's data set with the assignments
// the work copy keeps; an item without one gets the automatic assignment. False when they could
// not be read (shown already).
bool LoadEquitySettings(ExportSession& session, THojinZeiDataExport& exportObject);

// Writes the intermediate file from the session's data set with the equity settings as they
// stand in exportObject: they are saved into the work copy first, which StoreWorkCopy then
// keeps in the data set. Returns RunExport's result; other errors pass on.
int RunPreparedExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui);

// The whole run over the session's data set as the command makes it: the work copy of the
// wizard settings is prepared from the data set, the equity statement's accounts and reasons
// are read with their stored assignments (unassigned ones get the automatic assignment) and
// written back to the work copy, the export runs, and the work copy is stored into the data
// set whatever the export's result. Returns RunExport's result; a failure to read the
// accounts or reasons (shown already) is kExportFailed. Settings-store errors and database
// errors that the builders do not turn into an export error (reading the notes, collecting the
// equity changes) pass on, with nothing written.
int RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject, UiPort& ui);

} // namespace zr
