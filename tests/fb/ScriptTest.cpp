/*
 * Tests SplitScript, which cuts a script into statements, each with the line it starts on, and the
 * script runner behind TempDatabase::Run. The runner executes statements on the connection,
 * follows SET TERM and COMMIT, and on failure names the line and undoes work not yet committed.
 */
#include "fb/Script.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

TEST(ScriptTest, SplitsAtTheCurrentTerminatorOutsideLiteralsAndComments) {
    const char* script = "SET SQL DIALECT 3;\n"
                         "/* a; comment */ CREATE TABLE T (A VARCHAR(5));\n"
                         "INSERT INTO T VALUES (';^');  -- trailing; comment\n"
                         "/* TERMINATOR */ SET TERM ^ ;\n"
                         "CREATE PROCEDURE P AS BEGIN\n  INSERT INTO T VALUES ('x');\nEND^\n"
                         "set term ; ^\n"
                         "COMMIT;\n";
    const std::vector<ScriptStatement> statements = SplitScript(script);
    std::vector<std::pair<std::string, int>> got;
    for (const ScriptStatement& s : statements) {
        got.emplace_back(s.sql, s.line);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"SET SQL DIALECT 3", 1},
        {"/* a; comment */ CREATE TABLE T (A VARCHAR(5))", 2},
        {"INSERT INTO T VALUES (';^')", 3},
        {"CREATE PROCEDURE P AS BEGIN\n  INSERT INTO T VALUES ('x');\nEND", 5},
        {"COMMIT", 9},
    };
    EXPECT_EQ(got, expected);
}

TEST(ScriptTest, RunsTablesProceduresAndInsertsLikeIsql) {
    test::TempDatabase db;
    db.Run(R"(SET SQL DIALECT 3;
SET NAMES SJIS_0208;
CREATE TABLE KAMOKU (KCODE INTEGER NOT NULL PRIMARY KEY, KNAME VARCHAR(30), ZAN NUMERIC(18,4));
INSERT INTO KAMOKU VALUES (100, '現金', 1500.25);
INSERT INTO KAMOKU VALUES (200, '株式会社～①㈱', -3);

SET TERM ^ ;
CREATE PROCEDURE SP_TOTAL RETURNS (TOTAL NUMERIC(18,4))
AS
BEGIN
  SELECT SUM(ZAN) FROM KAMOKU INTO :TOTAL;
  SUSPEND;
END^
SET TERM ; ^
COMMIT;
INSERT INTO KAMOKU VALUES (300, 'x', 0.75);
)");
    Transaction tr(db.Db());
    TransactionScope scope(tr);
    Query q(tr);
    q.Prepare("SELECT TOTAL, (SELECT KNAME FROM KAMOKU WHERE KCODE=200) AS NAME FROM SP_TOTAL");
    q.Open();
    ASSERT_TRUE(q.Next());
    // 1500.25 - 3 + 0.75 = 1498, so the insert after the last COMMIT was also kept when the script
    // ended without error, and a separate transaction sees it.
    EXPECT_EQ(q.FieldByName("TOTAL").AsString(), "1498");
    EXPECT_EQ(q.FieldByName("NAME").AsString(), "株式会社～①㈱");
}

TEST(ScriptTest, FailingStatementNamesItsLineAndRollsBackUncommittedWork) {
    test::TempDatabase db;
    try {
        db.Run("CREATE TABLE T (A INTEGER);\n"
               "INSERT INTO T VALUES (1);\n"
               "\n"
               "INSERT INTO NOPE VALUES (2);\n");
        FAIL() << "script ran";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Line 4: ", 0), 0u) << error.what();
        EXPECT_EQ(error.ErrorCode(), 335544580);
    }
    Transaction tr(db.Db());
    TransactionScope scope(tr);
    Query q(tr);
    q.Prepare("SELECT COUNT(*) AS N FROM T"); // the table was committed, the insert was not
    q.Open();
    ASSERT_TRUE(q.Next());
    // T exists but is empty, so the insert of row 1 was undone along with the failing statement.
    EXPECT_EQ(q.FieldByName("N").AsInt(), 0);
}

} // namespace
} // namespace zr::fb
