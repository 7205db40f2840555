/*
 * Splits SQL text into code, literal and comment pieces and builds on that split. ScanSql walks
 * the text, and SpecialLength decides where each quoted string, quoted identifier, comment or
 * Q-literal ends. SqlWords collects upper-cased words from the code pieces only, and IsPsql judges
 * from those words whether the text is PSQL. ToPositional replaces ":NAME" in code pieces with "?"
 * unless IsPsql says the text is PSQL. The public functions all go through ScanSql, so they agree
 * on where a literal or comment ends.
 */
#include "fb/SqlText.h"

#include "platform/AsciiCase.h"

#include <cctype>

namespace zr::fb {
namespace {

// A word begins with an ASCII letter or underscore, so a digit or "$" can only continue one. The
// char is cast to unsigned char because a negative value from a non-ASCII byte is undefined for
// isalpha.
bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Closing delimiter of a Q-literal: the four bracket kinds map to their partner and any other
// character closes itself, so q'!abc!' ends at "!'".
char ClosingOf(char open) {
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return open;
    }
}

// Length of the literal, identifier or comment starting at pos, 0 when none starts there.
std::size_t SpecialLength(std::string_view sql, std::size_t pos) {
    // next is '\0' past the end, so the two-character checks below fail on the last character.
    const char c = sql[pos];
    const char next = pos + 1 < sql.size() ? sql[pos + 1] : '\0';
    // Strings and quoted identifiers share one rule: a doubled quote stays inside, so 'it''s' has
    // length 7. An unclosed one runs to the end of the text.
    if (c == '\'' || c == '"') {
        std::size_t i = pos + 1;
        while (i < sql.size()) {
            if (sql[i] == c) {
                if (i + 1 < sql.size() && sql[i + 1] == c) {
                    i += 2; // doubled quote inside
                    continue;
                }
                return i + 1 - pos;
            }
            ++i;
        }
        return sql.size() - pos;
    }
    // A line comment stops before its newline, so the newline goes to the following code piece;
    // without a newline the comment runs to the end.
    if (c == '-' && next == '-') {
        const std::size_t end = sql.find('\n', pos);
        return (end == std::string_view::npos ? sql.size() : end) - pos;
    }
    if (c == '/' && next == '*') {
        const std::size_t end = sql.find("*/", pos + 2);
        return end == std::string_view::npos ? sql.size() - pos : end + 2 - pos;
    }
    // Q'{...}': a literal whose closing is the delimiter followed by a quote.
    if ((c == 'q' || c == 'Q') && next == '\'' && pos + 2 < sql.size() &&
        (pos == 0 || !IsWordChar(sql[pos - 1]))) {
        // The character after q' opens the literal and the search starts after it: in q'{a}' the
        // close is '}' at pos + 4, giving length 6. The check on the preceding character keeps a
        // word ending in q from starting a Q-literal.
        const char close = ClosingOf(sql[pos + 2]);
        for (std::size_t i = pos + 3; i + 1 < sql.size(); ++i) {
            if (sql[i] == close && sql[i + 1] == '\'') {
                return i + 2 - pos;
            }
        }
        return sql.size() - pos;
    }
    return 0;
}

bool IsRoutineKind(const std::string& word) {
    return word == "PROCEDURE" || word == "TRIGGER" || word == "FUNCTION" || word == "PACKAGE";
}

} // namespace

// Only positions where SpecialLength returns 0 are stepped over one by one. Code from codeStart is
// reported just before the next special piece, so pieces arrive in text order and each character
// is covered once.
void ScanSql(std::string_view sql,
             const std::function<void(SqlPiece, std::string_view piece)>& onPiece) {
    std::size_t codeStart = 0;
    std::size_t pos = 0;
    while (pos < sql.size()) {
        const std::size_t length = SpecialLength(sql, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        if (pos > codeStart) {
            onPiece(SqlPiece::Code, sql.substr(codeStart, pos - codeStart));
        }
        const bool comment = sql[pos] == '-' || sql[pos] == '/';
        onPiece(comment ? SqlPiece::Comment : SqlPiece::Literal, sql.substr(pos, length));
        pos += length;
        codeStart = pos;
    }
    // Code left after the last special piece; empty input reports nothing.
    if (pos > codeStart) {
        onPiece(SqlPiece::Code, sql.substr(codeStart, pos - codeStart));
    }
}

std::vector<std::string> SqlWords(std::string_view sql) {
    std::vector<std::string> words;
    ScanSql(sql, [&](SqlPiece kind, std::string_view piece) {
        if (kind != SqlPiece::Code) {
            return;
        }
        for (std::size_t i = 0; i < piece.size();) {
            // A word starts only where the previous character in the piece is not a word
            // character, so "1abc" yields no word at all. A word right after a literal starts at
            // index 0 of its own piece.
            if (!IsWordStart(piece[i]) || (i > 0 && IsWordChar(piece[i - 1]))) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < piece.size() && IsWordChar(piece[end])) {
                ++end;
            }
            words.push_back(AsciiUpper(std::string(piece.substr(i, end - i))));
            i = end;
        }
    });
    return words;
}

bool IsPsql(std::string_view sql) {
    // A BEGIN anywhere in the code marks PSQL, which catches routine bodies and EXECUTE BLOCK; the
    // checks below catch routine headers that have no body yet.
    const std::vector<std::string> words = SqlWords(sql);
    for (const std::string& word : words) {
        if (word == "BEGIN") {
            return true;
        }
    }
    if (words.size() >= 2 && words[0] == "EXECUTE" && words[1] == "BLOCK") {
        return true;
    }
    // CREATE / ALTER / RECREATE / CREATE OR ALTER of a routine, with or without a body yet.
    std::size_t kindAt = 1;
    // kindAt points at the word after the verb: "CREATE OR ALTER TRIGGER" has it at 3 and
    // "RECREATE PROCEDURE" at 1, while "CREATE TABLE" fails IsRoutineKind.
    if (words.size() >= 3 && words[0] == "CREATE" && words[1] == "OR" && words[2] == "ALTER") {
        kindAt = 3;
    } else if (words.empty() ||
               (words[0] != "CREATE" && words[0] != "ALTER" && words[0] != "RECREATE")) {
        return false;
    }
    return words.size() > kindAt && IsRoutineKind(words[kindAt]);
}

PositionalSql ToPositional(std::string_view sql) {
    PositionalSql result;
    // PSQL is returned untouched because its ":NAME" are variables of the body.
    if (IsPsql(sql)) {
        result.sql = sql;
        return result;
    }
    // The result is never longer than the input, since each name shrinks to a single '?'.
    result.sql.reserve(sql.size());
    ScanSql(sql, [&](SqlPiece kind, std::string_view piece) {
        if (kind != SqlPiece::Code) {
            result.sql += piece;
            return;
        }
        for (std::size_t i = 0; i < piece.size();) {
            // Non-code pieces are copied verbatim. In code, "WHERE ID = :id OR X = :Id" gives two
            // '?' and the names ID, ID; a ':' before a digit or space is copied as it is.
            if (piece[i] == ':' && i + 1 < piece.size() && IsWordStart(piece[i + 1])) {
                std::size_t end = i + 1;
                while (end < piece.size() && IsWordChar(piece[end])) {
                    ++end;
                }
                result.names.push_back(AsciiUpper(std::string(piece.substr(i + 1, end - i - 1))));
                result.sql += '?';
                i = end;
                continue;
            }
            result.sql += piece[i++];
        }
    });
    return result;
}

} // namespace zr::fb
