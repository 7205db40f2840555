/*
 * Checks how Error picks its main code from a list of codes, and what a failed attach or prepare
 * reports: the chosen code, the SQL code, the names in the message, and that the password given to
 * Attach stays out of it.
 */
#include "fb/Error.h"

#include "TempDatabase.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

TEST(ErrorTest, ChoosesTheFirstCodeThatSaysWhatWentWrong) {
    struct Case {
        std::vector<std::int64_t> codes;
        std::int64_t expected;
    };
    // The cases show that the first code is not always the one chosen: in the first case 335544569
    // and 335544436 are passed over for 335544580, while a list of one gives that code and an
    // empty list gives 0.
    const Case cases[] = {
        {{335544569, 335544436, 335544580}, 335544580},
        {{335544345, 335544878}, 335544345},
        {{335544569}, 335544569},
        {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Error("x", c.codes).ErrorCode(), c.expected);
    }
}

TEST(ErrorTest, MissingDatabaseGivesIoErrorWithoutThePassword) {
    test::TempDatabase db;
    const std::string password = "Pw-s3cr3t-7731";
    Connection connection;
    try {
        connection.Attach((db.Folder() / "missing.fdb").string(), "SYSDBA", password);
        FAIL() << "attached a missing file";
    } catch (const Error& error) {
        EXPECT_EQ(error.ErrorCode(), codes::kIoError) << error.what();
        EXPECT_EQ(error.SqlCode(), -902);
        EXPECT_NE(std::string(error.what()).find("missing.fdb"), std::string::npos);
        // The message names the missing file, yet the password passed to Attach must not appear
        // anywhere in it.
        EXPECT_EQ(std::string(error.what()).find(password), std::string::npos);
    }
    EXPECT_FALSE(connection.IsConnected());
}

TEST(ErrorTest, SqlErrorCarriesTheSpecificCodeAndSqlCode) {
    test::TempDatabase db;
    Transaction tr(db.Db());
    TransactionScope scope(tr);
    Query q(tr);
    try {
        q.Prepare("SELECT * FROM NO_SUCH_TABLE");
        FAIL() << "prepared a query on a missing table";
    } catch (const Error& error) {
        EXPECT_TRUE(error.HasCode(335544569)) << error.what(); // Dynamic SQL Error comes first
        EXPECT_EQ(error.ErrorCode(), 335544580);               // table unknown
        EXPECT_EQ(error.SqlCode(), -204);
        EXPECT_NE(std::string(error.what()).find("NO_SUCH_TABLE"), std::string::npos);
    }
}

} // namespace
} // namespace zr::fb
