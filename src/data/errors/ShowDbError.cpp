/*
 * Shows a database error to the operator and keeps a copy in two files in the installation folder,
 * together with the program, data and connection details. The text built for the message box is
 * also the first log line, so the box and the log carry the same codes, server message and
 * explanation. A statement cancelled for a requested stop is logged but not shown. A failed log
 * write is swallowed after the box has been shown.
 */
#include "data/errors/ShowDbError.h"

#include "data/errors/DbErrorExplanation.h"
#include "data/errors/DbErrorSource.h"
#include "data/errors/ErrorLogFile.h"
#include "data/install/AppContext.h"
#include "fb/Cancel.h"
#include "fb/Error.h"
#include "platform/UiPort.h"

#include <filesystem>
#include <vector>

namespace zr {
namespace {

constexpr const char* kErrorText = "FB_ERROR.TXT";
constexpr const char* kErrorLog = "FB_ERROR.LOG";

} // namespace

void ShowDbError(DbErrorSource& source, const fb::Error& error, const std::string& title) {
    // The mixed CR and CRLF breaks go into the log unchanged, and the writer then adds one more
    // CRLF after the whole block.
    const std::string message = title + "\r\n" + "ErrCode<" + std::to_string(error.ErrorCode()) +
                                ">  SQLCODE<" + std::to_string(error.SqlCode()) + ">" + "\r\n" +
                                error.what() + "\r" + "\r\n" +
                                DbErrorExplanation(error.ErrorCode(), error.SqlCode()) + "\r\n";
    if (!fb::CancelledForStop(error)) {
        Ui().ShowMessage(message, "", MessageIcon::Error, MessageButtons::Ok);
    }

    const TSystemDef& sys = source.Context().SystemDef;
    const std::vector<std::string> lines = {
        message,
        std::string("PG_VERSION[") + ZR_PROGRAM_VERSION + "]",
        "DB_VERSION[" + source.Context().DataVersion + "]",
        "Server[" + sys.ServerName + "]",
        "DatabaseName[" + source.DataDatabaseName() + "]",
        LogTimeText(),
        sys.ComputerName,
        std::to_string(sys.OpCode),
    };
    const std::filesystem::path folder = sys.InstallDir;
    try {
        // The TXT file is replaced, so it holds only the latest error, while the LOG file is
        // appended as a history; a throw on the first write skips the second.
        WriteLogLines(folder / kErrorText, lines, false);
        WriteLogLines(folder / kErrorLog, lines, true);
    } catch (const std::exception&) {
        // The operator has seen the error; a read-only installation folder keeps no copy.
    }
}

} // namespace zr
