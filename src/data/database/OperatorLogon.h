#pragma once

#include "data/database/TDM.h"
#include "data/install/AppContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

// The logon of an operator to the accounting installation, as the logon dialog and the command
// line both make it: the connection settings of the chosen kind, the checks made before the
// system database is touched, the explanation of a failed connection, LOGONUSERTEST's verdict
// and what a successful logon leaves behind.

inline constexpr const char* kWrongLogonMessage =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
inline constexpr const char* kAlreadyLoggedOnMessage =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";

// Operator codes up to this one are refused without asking the database.
inline constexpr std::int32_t kHighestInvalidOpCode = 9;

// Makes the context work in kind, with the connection of its section of the local settings
// file: the server, the system database's folder, the database account (QUENDA/lomvat when the
// section names none). Throws EEnvironmentError when the file cannot be read.
void LoadConnectionSettings(AppContext& context, EnvKind kind);

// Why the logon must not even try the database: an operator code of 9 or less, or client/server
// work without a server or without its data folder. Empty when it may try.
std::string LogonInputRefusal(const AppContext& context, std::int32_t opCode);

// The lines that explain a failed connection to the system database. For the codes of a file
// that cannot be reached (I/O or network) the likely reasons of the connection kind; for
// another database error its code and explanation; otherwise the failure's own text.
std::vector<std::string> SystemConnectFailureLines(EnvKind kind, std::int64_t errorCode,
                                                   int sqlCode, const std::string& message);
std::vector<std::string> SystemConnectFailureLines(const std::string& message);

// What LOGONUSERTEST's NUM means: empty for a logon, else the text that refuses it.
std::string LogonRefusal(const TLogonTestResult& result);

// After a successful logon in kind: the server's work folder (client/server only) and the
// kind remembered in the local settings file for the next logon. Throws when the file cannot
// be written.
void CompleteLogon(AppContext& context, EnvKind kind);

} // namespace zr
