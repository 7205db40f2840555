/*
 * Checks the table of database error explanations and the lookup that picks a text by error code
 * and SQL code. The first test walks every row to confirm the codes rise strictly and that each
 * text sits in full-width parentheses, then probes codes that have no row. The second test pins
 * single lookups, including codes whose text depends on the SQL code, and the fallback of a single
 * space.
 */
#include "data/errors/DbErrorExplanation.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(DbErrorExplanationTest, TableHoldsEveryCodeOnceInFullWidthParentheses) {
    const auto rows = DbErrorExplanationRows();
    EXPECT_EQ(rows.size(), 368u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].errorCode);
        if (i > 0) {
            // A strict less-than against the previous row proves both the sort order and that no
            // code appears twice, since equal neighbours would fail.
            EXPECT_LT(rows[i - 1].errorCode, rows[i].errorCode);
        }
        const std::string text = rows[i].text;
        EXPECT_TRUE(text.starts_with("（") && text.ends_with("）"));
    }
    // The ranges that have no explanation.
    for (std::int64_t code : {335544379, 335544385, 335544387, 335544398, 335544417, 335544440,
                              335544468, 335544505, 335544702, 335544787}) {
        // A code without a row yields a single space, not an empty string.
        EXPECT_EQ(DbErrorExplanation(code, -901), " ") << code;
    }
}

TEST(DbErrorExplanationTest, RowsByCodeAndBySqlCode) {
    struct Case {
        std::int64_t code;
        int sqlCode;
        const char* text;
    };
    // The SQL code is part of the match: 335544788 has text with -901 but falls back with -902,
    // and 336330817 is the reverse; 336330766 matches with SQL code 0, and code 0 falls back.
    const Case cases[] = {
        {335544321, -802,
         "（算術式の例外，数値のオーバーフロー，文字列の切り捨てのいずれかが発生しました）"},
        {335544344, -902, "（ファイルの入出力エラーが発生しました）"},
        {335544345, -901, "（NO WAIT トランザクションのロックが衝突しています）"},
        {335544580, -204, "（未知のテーブルです）"},
        {335544788, -901,
         "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりま"
         "せん。）"},
        {335544788, -902, " "},
        {336330817, -902, "（ディレクトリ名・データーベスに全角文字は使用できません。）"},
        {336330817, -901, " "},
        {336330766, 0, "（データベースの上書きはできません。）"},
        {0, 0, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DbErrorExplanation(c.code, c.sqlCode), c.text) << c.code << " " << c.sqlCode;
    }
}

} // namespace
} // namespace zr
