#pragma once

#include "platform/UiPort.h"

#include <functional>
#include <string>

namespace zr {

class DbErrorSource;
namespace fb {
class Error;
}

// Reports a failed database operation where it happened: two lines to the log files
// "ErrFbAccess.log" (appended) and "ErrFbAccess.txt" (replaced) in the log folder, then message
// with the error's details. An internal consistency check (335544333) starts the shutdown: the
// message says so and the application ends. A lost connection (335544721) shows nothing; when
// allowReconnect, the system and the data connection are closed and opened again, and when that
// fails the shutdown starts. Once the shutdown has started every report does nothing.
// An empty message logs only, and so does a statement cancelled because a stop was requested.
void ReportDbError(DbErrorSource& source, const fb::Error& error, const std::string& where,
                   const std::string& message, bool allowReconnect = true);

// message, and below it "[詳細情報]" and detail when there is one, in a box with an OK button.
// Nothing when both are empty.
void ShowErrorDetail(const std::string& message, const std::string& detail,
                     MessageIcon icon = MessageIcon::Error);

// True once a database error report has started the shutdown.
bool DbShutdownStarted();

// What ending the application means for the program running the core besides stopping the work
// under way (RequestStop, platform/StopRequest.h), which it always does: the wizard closes its
// main window. The process is never ended from here: the stopped work releases what it holds
// first.
void SetApplicationEnd(std::function<void()> end);

} // namespace zr
