#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::fb {

// SQL with ":NAME" parameters as the program writes it, turned into the "?" form the server
// takes. Names are upper-cased; a name used twice appears at each of its positions.
struct PositionalSql {
    std::string sql;
    std::vector<std::string> names;
};

// Rewrites ":NAME" outside string literals, quoted identifiers and comments. A PSQL body
// (procedure, trigger or function DDL, EXECUTE BLOCK, anything with BEGIN) is returned
// unchanged with no names: its ":NAME" are variables of the body.
PositionalSql ToPositional(std::string_view sql);

// True for text that holds PSQL, see above.
bool IsPsql(std::string_view sql);

// The words outside literals and comments, upper-cased, in order.
std::vector<std::string> SqlWords(std::string_view sql);

// Walks SQL text and reports each piece: code (outside literals and comments) or other.
// Shared by the parameter rewrite and the script splitter, which must agree on where a
// literal or comment ends.
enum class SqlPiece { Code, Literal, Comment };
void ScanSql(std::string_view sql,
             const std::function<void(SqlPiece, std::string_view piece)>& onPiece);

} // namespace zr::fb
