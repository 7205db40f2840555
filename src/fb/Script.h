#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr::fb {

class Connection;

// One statement of a script and the line it starts on (1-based).
struct ScriptStatement {
    std::string sql;
    int line = 0;
};

// Splits an isql script at its terminator (";" until "SET TERM" changes it), outside literals
// and comments. "SET TERM" itself does not appear in the result.
std::vector<ScriptStatement> SplitScript(std::string_view script);

// Runs an isql script (UTF-8) on the connection as isql with AUTODDL would: each DDL statement
// is committed at once, DML at COMMIT statements and at the end. isql's own settings (SET SQL
// DIALECT, SET NAMES, SET AUTODDL, ...) are skipped. On an error the open work is rolled back
// and the Error says on which line the failing statement starts.
void ExecuteScript(Connection& connection, std::string_view script);

} // namespace zr::fb
