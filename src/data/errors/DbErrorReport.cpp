#include "data/errors/DbErrorReport.h"

#include "data/errors/DbErrorExplanation.h"
#include "data/errors/DbErrorSource.h"
#include "data/errors/ErrorLogFile.h"
#include "data/install/AppContext.h"
#include "fb/Cancel.h"
#include "fb/Error.h"
#include "platform/StopRequest.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <utility>

namespace zr {
namespace {

constexpr const char* kLogStem = "ErrFbAccess";
constexpr const char* kDetailHeading = "[詳細情報]";
constexpr const char* kDetailCode = "IBXエラーコード:";
constexpr const char* kShutdownNotice =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示"
    "される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r";
constexpr const char* kConnectionLost = "何らかの原因でネットワークが物理的に切断されている か "
                                        "Firebirdサービス(RDBMS)との通信が切断されました。";
constexpr const char* kStandAloneNote =
    "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
// The connection to the server is gone. Besides the code that says so, the client on this
// platform reports a connection that broke under it by the failed read or write alone.
constexpr std::int64_t kConnectionLostCodes[] = {
    fb::codes::kConnectionLost,
    335544726, // isc_net_read_err "Error reading data from the connection"
    335544727, // isc_net_write_err "Error writing data to the connection"
    335544741, // isc_lost_db_connection "Connection lost to database"
    335544856, // isc_att_shutdown "connection shutdown"
};

// Set by whichever thread finds the failure that ends the application; read by all of them.
std::atomic<bool> shutdownStarted{false};
// Reopening a connection reports its own failure; that report must not reconnect again.
thread_local bool reconnecting = false;
std::function<void()> applicationEnd;

// The work under way is stopped, so that it unwinds through its release (the logon
// registration, the data set, temporary files); ending the process here would skip it.
void EndApplication() {
    RequestStop();
    if (applicationEnd) {
        applicationEnd();
    }
}

void ShowShutdown(DbErrorSource& source, std::string message) {
    if (source.Context().EnvKind == EnvKind::StandAlone) {
        message += kStandAloneNote;
    }
    Ui().ShowMessage(message, "", MessageIcon::Error, MessageButtons::Ok);
}

void WriteAccessLog(DbErrorSource& source, const fb::Error& error, const std::string& where,
                    const std::string& explanation) {
    const TSystemDef& sys = source.Context().SystemDef;
    // The two version texts stay empty: nothing here fills them.
    const std::vector<std::string> lines = {
        LogTimeText() + "," + sys.ComputerName + "," + std::to_string(sys.OpCode) + ",AppVer=" +
            ",DBName=" + sys.ServerName + ":" + source.DataDatabaseName() + ",DataVer=",
        "Error=" + where + " [" + std::to_string(error.ErrorCode()) + "] (" +
            std::to_string(error.SqlCode()) + ") " + explanation + "," + error.what(),
    };
    const std::filesystem::path folder = sys.LogDir;
    try {
        WriteLogLines(folder / (std::string(kLogStem) + ".log"), lines, true);
        WriteLogLines(folder / (std::string(kLogStem) + ".txt"), lines, false);
    } catch (const std::exception&) {
        // The report itself must reach the operator even when the log folder is gone.
    }
}

} // namespace

bool DbShutdownStarted() {
    return shutdownStarted;
}

void SetApplicationEnd(std::function<void()> end) {
    applicationEnd = std::move(end);
}

void ShowErrorDetail(const std::string& message, const std::string& detail, MessageIcon icon) {
    if (message.empty() && detail.empty()) {
        return;
    }
    std::string text = message;
    if (!detail.empty()) {
        text += std::string("\r\r") + kDetailHeading + "\r" + detail;
    }
    Ui().ShowMessage(text, "", icon, MessageButtons::Ok);
}

void ReportDbError(DbErrorSource& source, const fb::Error& error, const std::string& where,
                   const std::string& message, bool allowReconnect) {
    if (shutdownStarted) {
        return;
    }
    const std::int64_t code = error.ErrorCode();
    const std::string explanation = DbErrorExplanation(code, error.SqlCode());
    WriteAccessLog(source, error, where, explanation);

    // The code that matters may sit behind a more specific one in the status vector.
    const bool consistency =
        error.HasCode(fb::codes::kInternalConsistency) || code == fb::codes::kInternalConsistency;
    const bool connectionLost = std::any_of(
        std::begin(kConnectionLostCodes), std::end(kConnectionLostCodes),
        [&error](std::int64_t lost) { return error.HasCode(lost) || error.ErrorCode() == lost; });

    std::string text = message;
    if (fb::CancelledForStop(error)) {
        text.clear(); // the work was asked to stop; that is no failure to show
    }
    if (consistency) {
        shutdownStarted = true;
        text = explanation + kShutdownNotice;
    }
    if (!text.empty()) {
        if (shutdownStarted) {
            ShowShutdown(source, text);
        } else if (!connectionLost) {
            ShowErrorDetail(text, kDetailCode + std::to_string(code) + "\r" + error.what() + "\r" +
                                      explanation);
        }
    }
    if (shutdownStarted) {
        EndApplication();
        return;
    }
    if (!allowReconnect || !connectionLost || reconnecting) {
        return;
    }
    reconnecting = true;
    bool restored = false;
    try {
        restored = source.ReopenConnections();
    } catch (const std::exception&) {
    }
    reconnecting = false;
    if (!restored) {
        shutdownStarted = true;
        ShowShutdown(source, std::string(kConnectionLost) + kShutdownNotice);
        EndApplication();
    }
}

} // namespace zr
