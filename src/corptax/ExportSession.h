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

// A step of releasing what a run held failed: the data set's closing could not be recorded, it
// could not be sent back. The text names the folder or file.
class EReleaseFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows that releasing what a run held failed, with the system's words for it (they name the
// file): for the steps that run where nothing can be thrown any more.
void ReportReleaseFailure(const std::exception& failure) noexcept;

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
    // Closes the open data set, recording its use; nothing when none is open. The data set
    // counts as closed even when recording its use fails (its folder moved or deleted meanwhile):
    // EReleaseFailed then says which folder.
    void CloseDataSet();
    bool DataSetOpen() const { return dataOpen_; }

    TDM& Dm() { return *dm_; }
    TdmStatements& Statements() { return *statements_; }
    const TACCINF& AccInf() const { return context_.AccInf; }
    const std::string& DataFolder() const { return dataFolder_; }

    // Releases what is open, as the end of the session does: the data set is closed with its
    // use recorded (opened again first when its connection was lost), the logon registration
    // removed (through a new connection when that was lost) and the system database closed.
    // Every step runs, whichever failed before it; each failure is shown (ReportReleaseFailure).
    // False when one failed. Safe to call more than once.
    bool Release();

private:
    [[noreturn]] void Refuse(const std::string& refusal, const std::string& question);

    AppContext& context_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TdmStatements> statements_;
    std::string dataFolder_;
    bool loggedOn_ = false;
    bool dataOpen_ = false;
};

} // namespace zr
