/*
 * Tests ToPositional, which turns named parameters such as :NAME into ? and lists their names in
 * order, in upper case and with repeats. It also tests IsPsql, which marks statements with PSQL
 * bodies that ToPositional passes through unchanged.
 */
#include "fb/SqlText.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

struct RewriteCase {
    const char* sql;
    const char* positional;
    std::vector<std::string> names;
};

TEST(SqlTextTest, RewritesNamedParametersOutsideLiteralsAndComments) {
    // Names are upper-cased (:a becomes A, :Id becomes ID) and may hold letters, digits, _ and $.
    // Colons inside quoted literals, q'{...}' literals, double-quoted identifiers and both kinds
    // of comment are left alone, and a non-ASCII name before = does no harm.
    const RewriteCase cases[] = {
        {"SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE",
         "SELECT * FROM SYSDEF WHERE OPCODE=?",
         {"OPCODE"}},
        {"UPDATE T SET A=:a, B=:B_2$ WHERE ID=:Id",
         "UPDATE T SET A=?, B=? WHERE ID=?",
         {"A", "B_2$", "ID"}},
        {"SELECT 1 FROM T WHERE A=:X OR B=:X", "SELECT 1 FROM T WHERE A=? OR B=?", {"X", "X"}},
        {"SELECT ':NOT', 'it''s :NOT' FROM T WHERE A=:A",
         "SELECT ':NOT', 'it''s :NOT' FROM T WHERE A=?",
         {"A"}},
        {"SELECT \"COL:NOT\" FROM T WHERE A=:A", "SELECT \"COL:NOT\" FROM T WHERE A=?", {"A"}},
        {"SELECT A -- :NOT\nFROM T WHERE A=:A", "SELECT A -- :NOT\nFROM T WHERE A=?", {"A"}},
        {"SELECT /* :NOT ' */ A FROM T WHERE A=:A",
         "SELECT /* :NOT ' */ A FROM T WHERE A=?",
         {"A"}},
        {"SELECT q'{:NOT '}' FROM T WHERE A=:A", "SELECT q'{:NOT '}' FROM T WHERE A=?", {"A"}},
        {"SELECT '株式会社:NOT' FROM T WHERE 名=:A",
         "SELECT '株式会社:NOT' FROM T WHERE 名=?",
         {"A"}},
        {"SELECT A FROM T WHERE B='12:30' AND C=:C",
         "SELECT A FROM T WHERE B='12:30' AND C=?",
         {"C"}},
        {"SELECT A FROM T", "SELECT A FROM T", {}},
        // Words that merely contain BEGIN are ordinary names.
        {"SELECT BEGIN_DATE FROM T WHERE BEGIN_DATE>=:FROM_DATE",
         "SELECT BEGIN_DATE FROM T WHERE BEGIN_DATE>=?",
         {"FROM_DATE"}},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const PositionalSql result = ToPositional(c.sql);
        EXPECT_EQ(result.sql, c.positional);
        EXPECT_EQ(result.names, c.names);
    }
}

TEST(SqlTextTest, LeavesPsqlBodiesUntouched) {
    // Procedures, triggers and functions made with CREATE, ALTER or RECREATE count, as does
    // EXECUTE BLOCK, in any case and after leading comments, and so does a bare BEGIN after an
    // earlier statement. Each one must come back unchanged and with no names.
    const char* psql[] = {
        "CREATE PROCEDURE SP(N INTEGER) RETURNS (V INTEGER) AS BEGIN V = :N; SUSPEND; END",
        "create or alter procedure SP returns (V integer) as begin select 1 from T into :V; end",
        "RECREATE TRIGGER TR FOR T BEFORE INSERT AS BEGIN NEW.ID = :X; END",
        "ALTER PROCEDURE SP AS DECLARE X INT; BEGIN X = 1; END",
        "EXECUTE BLOCK RETURNS (V INTEGER) AS BEGIN FOR SELECT A FROM T INTO :V DO SUSPEND; END",
        "/* comment first */ CREATE TRIGGER TR FOR T AS BEGIN END",
        "-- a note\nexecute block as begin end",
        "CREATE FUNCTION F RETURNS INT AS BEGIN RETURN 1; END",
        // A body held in a script variable or odd layout still counts by its BEGIN.
        "SELECT 1 FROM T; begin :X = 1; end",
    };
    for (const char* sql : psql) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(IsPsql(sql));
        const PositionalSql result = ToPositional(sql);
        EXPECT_EQ(result.sql, sql);
        EXPECT_TRUE(result.names.empty());
    }

    // BEGIN or PROCEDURE counts only as a keyword: not in a literal, a quoted identifier or a
    // comment, nor as part of a longer name.
    const char* notPsql[] = {
        "SELECT 'BEGIN' FROM T WHERE A=:A", "SELECT \"BEGIN\" FROM T",
        "SELECT A FROM T -- BEGIN\n",       "CREATE TABLE T (BEGIN_AT DATE)",
        "ALTER TABLE PROCEDURES ADD X INT", "INSERT INTO T (A) VALUES (:A)",
    };
    for (const char* sql : notPsql) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(IsPsql(sql));
    }
}

} // namespace
} // namespace zr::fb
