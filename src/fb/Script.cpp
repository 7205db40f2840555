/*
 * Splits an isql-style script into statements and runs them one after another in a single
 * transaction on the connection. SplitScript feeds the pieces ScanSql finds to a Splitter, which
 * cuts code at the current terminator, ";" until a SET TERM changes it, and records the line where
 * each statement's code starts. ExecuteScript splits the whole script before running anything,
 * then hands each statement to Run. Run skips isql-only settings, turns COMMIT and ROLLBACK into
 * calls on the transaction, and prepares and executes the rest, committing after DDL; a failure is
 * rethrown with the statement's line.
 */
#include "fb/Script.h"

#include "fb/Cancel.h"
#include "fb/Connection.h"
#include "fb/SqlText.h"
#include "fb/Status.h"
#include "fb/Text.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ibase.h>

namespace zr::fb {
namespace {

// Settings of isql itself that mean nothing to the server.
constexpr std::array<std::string_view, 24> kIsqlSettings = {
    "SQL",
    "NAMES",
    "AUTODDL",
    "ECHO",
    "LIST",
    "BAIL",
    "STATS",
    "PLAN",
    "PLANONLY",
    "COUNT",
    "WARNINGS",
    "WNG",
    "HEADING",
    "BLOBDISPLAY",
    "BLOB",
    "TIME",
    "ROWCOUNT",
    "SQLDA_DISPLAY",
    "EXPLAIN",
    "MAXROWS",
    "KEEP_TRAN_PARAMS",
    "PER_TABLE_STATS",
    "EXEC_PATH_DISPLAY",
    "TERM",
};

// "SET NAMES" or "SET TERM" are dropped, but other SET statements, such as SET TRANSACTION, go to
// the server; the second word is compared exactly.
bool IsIsqlSetting(const std::vector<std::string>& words) {
    return words.size() >= 2 && words[0] == "SET" &&
           std::find(kIsqlSettings.begin(), kIsqlSettings.end(), words[1]) != kIsqlSettings.end();
}

std::string Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)); };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// The text after "SET TERM", comments left out.
std::string NewTerminator(std::string_view statement) {
    std::string code;
    ScanSql(statement, [&](SqlPiece kind, std::string_view piece) {
        if (kind != SqlPiece::Comment) {
            code += piece;
        }
    });
    // The upper-case copy only finds TERM whatever its case; the cut is taken from the original at
    // the same offset, since toupper keeps the length: "set term ^" gives "^".
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Trimmed(std::string_view(code).substr(upper.find("TERM") + 4));
}

// Splits while scanning, since "SET TERM" changes the terminator for the text after it.
class Splitter {
public:
    // Comments and literals are appended whole, so a terminator inside them never splits a
    // statement; only literals count as code, so a run of comments alone makes no statement.
    void Add(SqlPiece kind, std::string_view piece) {
        if (kind != SqlPiece::Code) {
            Append(piece, kind == SqlPiece::Literal);
            return;
        }
        // A code piece may hold several terminators: with ";", "A; B;" finishes "A" and then " B",
        // and each search uses the terminator Finish may have just set.
        while (!piece.empty()) {
            const std::size_t end = piece.find(terminator_);
            if (end == std::string_view::npos) {
                Append(piece, true);
                return;
            }
            Append(piece.substr(0, end), true);
            piece.remove_prefix(end + terminator_.size());
            Finish(); // may change the terminator
        }
    }

    std::vector<ScriptStatement> Done() {
        Finish();
        return std::move(statements_);
    }

private:
    void Append(std::string_view text, bool isCode) {
        for (char c : text) {
            // Newlines are counted in every piece, comments too, so line numbers match the script;
            // a statement's line is that of its first non-space code character.
            if (isCode && !hasCode_ && !std::isspace(static_cast<unsigned char>(c))) {
                hasCode_ = true;
                startLine_ = line_;
            }
            if (c == '\n') {
                ++line_;
            }
        }
        current_ += text;
    }

    void Finish() {
        if (hasCode_) {
            const std::vector<std::string> words = SqlWords(current_);
            // SET TERM is consumed here and never reaches Run.
            if (words.size() >= 2 && words[0] == "SET" && words[1] == "TERM") {
                terminator_ = NewTerminator(current_);
                if (terminator_.empty()) {
                    throw Error("Line " + std::to_string(startLine_) +
                                ": SET TERM without a terminator.");
                }
            } else {
                statements_.push_back({Trimmed(current_), startLine_});
            }
        }
        current_.clear();
        hasCode_ = false;
    }

    std::string terminator_ = ";";
    std::string current_;
    bool hasCode_ = false;
    int line_ = 1;
    int startLine_ = 1;
    std::vector<ScriptStatement> statements_;
};

void Run(Connection& connection, Transaction& transaction, const std::string& sql) {
    const std::vector<std::string> words = SqlWords(sql);
    if (IsIsqlSetting(words)) {
        return;
    }
    // With no active transaction these do nothing; the next statement starts a new one below.
    if (!words.empty() && (words[0] == "COMMIT" || words[0] == "ROLLBACK")) {
        if (transaction.InTransaction()) {
            words[0] == "COMMIT" ? transaction.Commit() : transaction.Rollback();
        }
        return;
    }
    RefuseWorkAfterStopRequest();
    if (!transaction.InTransaction()) {
        transaction.Start();
    }
    const std::string text = EncodeForServer(sql);
    Status status;
    Firebird::IStatement* statement = connection.Handle()->prepare(
        &status, transaction.Handle(), static_cast<unsigned>(text.size()), text.c_str(), 3,
        Firebird::IStatement::PREPARE_PREFETCH_TYPE);
    try {
        const unsigned type = statement->getType(&status);
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            throw Error("A script cannot show the rows of a SELECT.");
        }
        statement->execute(&status, transaction.Handle(), nullptr, nullptr, nullptr, nullptr);
        statement->free(&status);
        // Cleared after the free, so the handler below does not release a freed statement.
        statement = nullptr;
        if (type == isc_info_sql_stmt_ddl) {
            // DDL is committed at once, so the next statement runs in a new transaction started
            // above.
            transaction.Commit();
        }
    } catch (...) {
        if (statement != nullptr) {
            statement->release();
        }
        throw;
    }
}

} // namespace

std::vector<ScriptStatement> SplitScript(std::string_view script) {
    Splitter splitter;
    ScanSql(script, [&](SqlPiece kind, std::string_view piece) { splitter.Add(kind, piece); });
    return splitter.Done();
}

void ExecuteScript(Connection& connection, std::string_view script) {
    Transaction transaction(connection);
    // Splitting ends before the first run, so a SET TERM without a terminator anywhere stops the
    // script before any statement runs.
    for (const ScriptStatement& statement : SplitScript(script)) {
        try {
            Run(connection, transaction, statement.sql);
        } catch (const Error& error) {
            throw Error("Line " + std::to_string(statement.line) + ": " + error.what(),
                        error.Codes(), error.SqlCode());
        }
    }
    if (transaction.InTransaction()) {
        transaction.Commit();
    }
}

} // namespace zr::fb
