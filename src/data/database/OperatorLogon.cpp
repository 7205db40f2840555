/*
 * Handles the parts of an operator logon that touch no database session. LoadConnectionSettings
 * fills the context's TSystemDef and must run first, because LogonInputRefusal reads ServerName
 * and SysDir from it, and CompleteLogon derives the server work folder from SysDir.
 * SystemConnectFailureLines turns an error code into the lines shown to the user, and LogonRefusal
 * turns LOGONUSERTEST's NUM into a message.
 */
#include "data/database/OperatorLogon.h"

#include "data/errors/DbErrorExplanation.h"
#include "data/install/DbCredentials.h"
#include "data/install/EnvironmentError.h"
#include "data/install/LocalSettings.h"
#include "fb/ConnectWait.h"
#include "fb/Error.h"
#include "platform/MessageCatalogue.h"

#include <exception>
#include <filesystem>

namespace zr {
namespace {

constexpr const char* kSettingsUnreadable = "iniファイルよりデータベース情報の取得に失敗しました。";
constexpr const char* kNoServerName = "データサーバーのコンピュータ名が設定されていません。\r";
constexpr const char* kNoServerPath = "データサーバー上のデータパスが設定されていません。\r";
constexpr const char* kUseServerSettings =
    "[サーバー設定]ボタンを押して正しい情報を入力して下さい。";

constexpr const char* kConnectFailed = "財務システムデータベースの接続処理に失敗しました。";
constexpr const char* kExceptionHeading = "[例外内容]";
constexpr const char* kLikelyReasons = "ログイン処理に失敗しました。以下の理由が考えられます。";
constexpr const char* kStandAloneReasons[] = {
    "１）データファイルが見つからない。",
    "２）別のプロセスがデータファイルを使用中。",
};
constexpr const char* kServerReasons[] = {
    "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
    "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
    "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
    "このアプリケーションがサーバーと通信できる状態か確認して下さい。",
};

// An empty string counts as blank, as does one made only of spaces and tabs.
bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

void LoadConnectionSettings(AppContext& context, EnvKind kind) {
    ConnectionSettings settings;
    try {
        settings = ReadConnectionSettings(context.SystemDef, kind);
    } catch (const std::exception&) {
        // Any failure while reading becomes one fixed message; the original exception's text is
        // not kept.
        throw EEnvironmentError(kSettingsUnreadable);
    }
    TSystemDef& def = context.SystemDef;
    context.EnvKind = kind;
    def.ServerName = settings.HostName;
    def.GoGlobal = settings.GoGlobal;
    // The Windows product upper-cases this folder; here a path's case is part of its name.
    def.SysDir = settings.SysDir;
    // An empty user or password in the settings falls back to the built-in account.
    def.DbUser = settings.DbUser.empty() ? kDefaultDbUser : settings.DbUser;
    def.DbPassword = settings.DbPassword.empty() ? kDefaultDbPassword : settings.DbPassword;
    // Each load resets GroupFlag, whatever an earlier logon left in it.
    def.GroupFlag = 0;
    // The timeout applies to every later connection made through fb, not only the system
    // database's.
    fb::SetConnectTimeout(settings.ConnectTimeout);
}

std::string LogonInputRefusal(const AppContext& context, std::int32_t opCode) {
    // Example: code 9 is refused here with the wrong-code text; code 10 goes on to the settings
    // checks.
    if (opCode <= kHighestInvalidOpCode) {
        return kWrongLogonMessage;
    }
    // Stand-alone work needs neither a server name nor a server path.
    if (context.EnvKind == EnvKind::ClientServer) {
        if (Blank(context.SystemDef.ServerName)) {
            return std::string(kNoServerName) + kUseServerSettings;
        }
        if (Blank(context.SystemDef.SysDir)) {
            return std::string(kNoServerPath) + kUseServerSettings;
        }
    }
    return {};
}

std::vector<std::string> SystemConnectFailureLines(EnvKind kind, std::int64_t errorCode,
                                                   int sqlCode, const std::string& message) {
    // No answer gets the server reasons whatever the kind, after the catalogue's sentence.
    if (errorCode == fb::codes::kNoAnswer) {
        std::vector<std::string> lines{kConnectFailed,
                                       Message(messages::kServerDidNotAnswer).Sentence()};
        lines.insert(lines.end(), std::begin(kServerReasons), std::end(kServerReasons));
        return lines;
    }
    // Only these two codes depend on the kind: the network reasons for client/server, missing or
    // busy file for stand-alone.
    if (errorCode == fb::codes::kIoError || errorCode == fb::codes::kConnectionLost) {
        std::vector<std::string> lines{kLikelyReasons};
        if (kind == EnvKind::ClientServer) {
            lines.insert(lines.end(), std::begin(kServerReasons), std::end(kServerReasons));
        } else {
            lines.insert(lines.end(), std::begin(kStandAloneReasons), std::end(kStandAloneReasons));
        }
        return lines;
    }
    // A code without an explanation is shown with the database's own message instead.
    std::string explanation = DbErrorExplanation(errorCode, sqlCode);
    // Example: an explanation of only spaces is replaced by the database's message.
    if (Blank(explanation)) {
        explanation = message;
    }
    // Example: error code 123 gives the line "(IBXエラーコード:123) " followed by the explanation.
    return {kConnectFailed, kExceptionHeading,
            "(IBXエラーコード:" + std::to_string(errorCode) + ") " + explanation};
}

std::vector<std::string> SystemConnectFailureLines(const std::string& message) {
    return {kConnectFailed, kExceptionHeading, message};
}

std::string LogonRefusal(const TLogonTestResult& result) {
    // NUM 0 and 1 both mean a logon; RunLogonTest treats the same two values as success.
    switch (result.NUM) {
    case 0:
    case 1:
        return {};
    case -3:
        return kAlreadyLoggedOnMessage;
    default:
        // -1 and whatever else the procedure may answer: no logon.
        return kWrongLogonMessage;
    }
}

void CompleteLogon(AppContext& context, EnvKind kind) {
    TSystemDef& def = context.SystemDef;
    // Cleared first, so stand-alone work is left with no server work folder.
    def.ServerWorkDir.clear();
    if (kind == EnvKind::ClientServer) {
        // The drive of the server's data folder is its root here.
        def.ServerWorkDir =
            (std::filesystem::path(def.SysDir).root_path() / context.AppInfo.Zaimu.ServerTempDir)
                .string();
    }
    // Runs after the work folder is set; when it throws, the folder has already changed.
    WriteConnectKind(def, kind);
}

} // namespace zr
