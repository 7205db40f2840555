/*
 * Runs Query against a fresh TempDatabase through the fixture's Transaction. Each test starts that
 * transaction, prepares SQL with named parameters, binds values with the Set methods, then calls
 * Execute, or Open and Next, and reads columns through Field's conversions. The tests cover CP932
 * text, NUMERIC amounts, dates, procedure outputs, blobs, parameter length limits, and the refusal
 * of work once no transaction is active.
 */
#include "fb/Query.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Transaction.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace zr::fb {
namespace {

using test::TempDatabase;

// db is declared before tr, so it is built first and tr can take db.Db(); tr is not started until
// a test calls Start, and it is destroyed before db.
class QueryTest : public ::testing::Test {
protected:
    TempDatabase db;
    Transaction tr{db.Db()};
};

// Characters that glibc's SHIFT_JIS lacks, and IBM extension kanji from the 0xFA40 range.
const std::string kCompanyName = "株式会社～①㈱－";
// Built from CP932 bytes through Cp932ToUtf8, so the test holds it as UTF-8 just as it holds
// kCompanyName.
const std::string kIbmExtensions = Cp932ToUtf8("\xFA\x40\xFA\x55\xFA\x5C\xFB\x40\xFC\x4B");

// CHAR columns are left out of the round trip: the server cannot pad or measure NEC and IBM
// characters in a SJIS_0208 CHAR and fails reading them ("Cannot transliterate").
TEST_F(QueryTest, Cp932TextSurvivesVarcharAndTextBlobByteExact) {
    db.Run(
        "CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), CODE CHAR(20), MEMO BLOB SUB_TYPE TEXT);");
    tr.Start();
    Query insert(tr);
    insert.Prepare("INSERT INTO T (ID, NAME, CODE, MEMO) VALUES (:ID, :NAME, :CODE, :MEMO)");
    const std::string texts[] = {kCompanyName, kIbmExtensions};
    for (int id = 0; id < 2; ++id) {
        insert.SetInt("ID", id);
        insert.SetString("NAME", texts[id]);
        insert.SetString("CODE", "株式会社");
        // The text stands at both ends of a value over 40,000 bytes long, so a loss at the start,
        // at the end or in between shows in the comparison.
        insert.SetString("MEMO", texts[id] + std::string(40000, 'x') + texts[id]);
        EXPECT_EQ(insert.Execute(), 1);
    }
    // Text inside the SQL itself goes the same way.
    Query literal(tr);
    // Row 2 sets only ID and NAME, so CODE and MEMO stay null; that is why the read loop checks
    // them only for ids below 2 and takes texts[id % 2], which for id 2 is kCompanyName.
    literal.Prepare("INSERT INTO T (ID, NAME) VALUES (2, '" + kCompanyName + "')");
    literal.Execute();
    tr.Commit();

    tr.Start();
    Query select(tr);
    // RAW casts NAME to OCTETS so the stored bytes come back untranslated; comparing them with
    // Utf8ToCp932(text) shows the value was stored in its CP932 form.
    select.Prepare("SELECT NAME, CODE, MEMO, CAST(NAME AS VARCHAR(40) CHARACTER SET OCTETS) AS RAW "
                   "FROM T WHERE ID=:ID");
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        const std::string& text = texts[id % 2];
        select.SetInt("ID", id);
        // Each Open re-runs the select with the newly bound ID, and exactly one row must come
        // back.
        select.Open();
        ASSERT_TRUE(select.Next());
        EXPECT_EQ(select.FieldByName("NAME").AsString(), text);
        EXPECT_EQ(select.FieldByName("RAW").AsBytes(), Utf8ToCp932(text));
        if (id < 2) {
            EXPECT_EQ(select.FieldByName("CODE").AsString(), "株式会社"); // padding dropped
            EXPECT_EQ(select.FieldByName("MEMO").AsString(), text + std::string(40000, 'x') + text);
        }
        EXPECT_FALSE(select.Next());
    }
}

TEST_F(QueryTest, AmountsRoundTripExactlyThroughNumeric18_4) {
    db.Run("CREATE TABLE M (ID INTEGER, V NUMERIC(18,4));");
    // A raw value is the amount times 10,000 (the conversion cases give 1234.5 as 12345000), so
    // 5000 is 0.5 and the two extremes use all 18 digits of NUMERIC(18,4).
    const std::int64_t raws[] = {0, 1, -1, 5000, -12345, 123456789012345678, -999999999999999999};
    tr.Start();
    Query insert(tr);
    insert.Prepare("INSERT INTO M (ID, V) VALUES (:ID, :V)");
    for (int i = 0; i < std::ssize(raws); ++i) {
        insert.SetInt("ID", i);
        insert.SetAmount("V", Amount::FromRaw(raws[i]));
        insert.Execute();
    }
    Query select(tr);
    select.Prepare("SELECT V FROM M ORDER BY ID");
    select.Open();
    for (std::int64_t raw : raws) {
        ASSERT_TRUE(select.Next());
        EXPECT_EQ(select.Fields(0).AsAmount().Raw(), raw);
        // The column's text must be the same as Amount's own ToText for that raw value.
        EXPECT_EQ(select.Fields(0).AsString(), Amount::FromRaw(raw).ToText());
    }
    EXPECT_FALSE(select.Next());
}

struct ConversionCase {
    const char* expression;
    const char* asString;
    std::int64_t amountRaw;
    std::int64_t asInt64;
    double asDouble;
};

TEST_F(QueryTest, ColumnsConvertLikeDatasetFields) {
    // amountRaw is the value scaled by 10,000, and extra decimals are rounded: 0.123456 gives
    // 1235. asInt64 rounds halves away from zero: 1234.5 gives 1235, -2.5 gives -3, 0.5 gives 1
    // and -0.25 gives 0. ' 123 ' keeps its spaces as a string but converts to 123, and nulls read
    // as an empty string and zeros.
    const ConversionCase cases[] = {
        {"CAST(1234.5 AS NUMERIC(18,4))", "1234.5", 12345000, 1235, 1234.5},
        {"CAST(-0.25 AS NUMERIC(18,4))", "-0.25", -2500, 0, -0.25},
        {"CAST(-2.5 AS NUMERIC(18,4))", "-2.5", -25000, -3, -2.5},
        {"CAST(12.34 AS NUMERIC(9,2))", "12.34", 123400, 12, 12.34},
        {"CAST(0.123456 AS NUMERIC(18,6))", "0.123456", 1235, 0, 0.123456},
        {"CAST(100 AS NUMERIC(18,4))", "100", 1000000, 100, 100},
        {"CAST(42 AS INTEGER)", "42", 420000, 42, 42},
        {"CAST(-7 AS SMALLINT)", "-7", -70000, -7, -7},
        {"CAST(9000000000 AS BIGINT)", "9000000000", 90000000000000, 9000000000, 9e9},
        {"CAST(0.5 AS DOUBLE PRECISION)", "0.5", 5000, 1, 0.5},
        {"CAST(' 123 ' AS VARCHAR(10))", " 123 ", 1230000, 123, 123},
        {"CAST('-3.5' AS CHAR(8))", "-3.5", -35000, 0, -3.5},
        {"CAST(NULL AS NUMERIC(18,4))", "", 0, 0, 0},
        {"CAST(NULL AS VARCHAR(5))", "", 0, 0, 0},
    };
    tr.Start();
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.expression);
        Query q(tr);
        q.Prepare(std::string("SELECT ") + c.expression + " AS V FROM RDB$DATABASE");
        q.Open();
        ASSERT_TRUE(q.Next());
        // The alias is V, but the lookup uses "v", so names are matched without regard to case.
        const Field v = q.FieldByName("v");
        EXPECT_EQ(v.AsString(), c.asString);
        EXPECT_EQ(v.AsAmount().Raw(), c.amountRaw);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble);
        // The '-3.5' CHAR case is the only expression containing "-3.5": AsDouble and AsAmount
        // accept its text, while AsInt64 must throw.
        if (std::string(c.expression).find("-3.5") == std::string::npos) {
            EXPECT_EQ(v.AsInt64(), c.asInt64);
        } else {
            EXPECT_THROW(v.AsInt64(), Error); // text with decimals is no integer
        }
    }
    Query q(tr);
    q.Prepare("SELECT CAST(NULL AS INTEGER) AS N, 'abc' AS S, 3000000000 AS BIG FROM RDB$DATABASE");
    q.Open();
    ASSERT_TRUE(q.Next());
    EXPECT_TRUE(q.FieldByName("N").IsNull());
    EXPECT_FALSE(q.FieldByName("S").IsNull());
    EXPECT_THROW(q.FieldByName("S").AsAmount(), Error);
    // 3000000000 lies beyond the range AsInt accepts, so it throws instead of truncating the
    // value.
    EXPECT_THROW(q.FieldByName("BIG").AsInt(), Error);
    EXPECT_THROW(q.FieldByName("NO_SUCH_COLUMN"), Error);
}

TEST_F(QueryTest, DatesAndTimestampsRoundTrip) {
    db.Run("CREATE TABLE D (ID INTEGER, ON_DAY DATE, AT_TIME TIMESTAMP);");
    // The stamps include a leap day and a date before 1900, each with a nonzero or zero time part.
    const Timestamp stamps[] = {
        {Date::FromYmd(2024, 2, 29), 23, 59, 58, 9999},
        {Date::FromYmd(1899, 12, 30), 0, 0, 0, 0},
        {Date::FromYmd(1989, 1, 8), 12, 0, 1, 5},
    };
    tr.Start();
    Query insert(tr);
    insert.Prepare("INSERT INTO D (ID, ON_DAY, AT_TIME) VALUES (:ID, :ON_DAY, :AT_TIME)");
    for (int i = 0; i < std::ssize(stamps); ++i) {
        insert.SetInt("ID", i);
        insert.SetDate("ON_DAY", stamps[i].date);
        insert.SetTimestamp("AT_TIME", stamps[i]);
        insert.Execute();
    }
    Query select(tr);
    select.Prepare(
        "SELECT ON_DAY, AT_TIME, CAST(ON_DAY AS VARCHAR(10)) AS TEXT FROM D ORDER BY ID");
    select.Open();
    for (const Timestamp& stamp : stamps) {
        ASSERT_TRUE(select.Next());
        EXPECT_EQ(select.FieldByName("ON_DAY").AsDate(), stamp.date);
        EXPECT_EQ(select.FieldByName("AT_TIME").AsTimestamp(), stamp);
        EXPECT_EQ(select.FieldByName("AT_TIME").AsDate(), stamp.date);
        // TEXT is the date cast to VARCHAR, and AsDate must parse that text back to the same Date,
        // while AsString on a DATE column gives the FormatSlashed form.
        EXPECT_EQ(select.FieldByName("TEXT").AsDate(), stamp.date);
        EXPECT_EQ(select.FieldByName("ON_DAY").AsString(), stamp.date.FormatSlashed());
    }
}

TEST_F(QueryTest, NamedParametersBindByNameAtEveryPosition) {
    db.Run("CREATE TABLE P (A INTEGER, B INTEGER, S VARCHAR(10));"
           "INSERT INTO P VALUES (1, 5, 'x'); INSERT INTO P VALUES (5, 2, 'y');"
           "INSERT INTO P VALUES (3, 3, NULL);");
    tr.Start();
    Query q(tr);
    // ':A' inside the literal is no parameter, and :a and :A are one parameter bound at both
    // positions. With A=5 and S='x', row (1,5,'x') matches through B=5, while row (5,2,'y') fails
    // on S, so only A=1 comes back.
    q.Prepare("SELECT ':A' AS LIT, A FROM P WHERE (A=:a OR B=:A) AND S IS NOT DISTINCT FROM :S "
              "ORDER BY A");
    q.SetInt("A", 5);
    q.SetString("s", "x");
    q.Open();
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.FieldByName("LIT").AsString(), ":A");
    EXPECT_EQ(q.FieldByName("A").AsInt(), 1);
    EXPECT_FALSE(q.Next());

    // Values stay bound across executions; a null matches the row without S.
    q.SetInt("A", 3);
    // With A=3 and S null, row (3,3,NULL) matches through IS NOT DISTINCT FROM.
    q.SetNull("S");
    q.Open();
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.FieldByName("A").AsInt(), 3);

    EXPECT_THROW(q.SetInt("NOPE", 1), Error);
    // The refusal comes from SetString itself, before any Open.
    EXPECT_THROW(q.SetString("S", "\U0001F600"), Error); // no Shift_JIS form
}

TEST_F(QueryTest, SelectableProcedureAndExecuteProcedureOutputs) {
    db.Run(R"(
SET TERM ^ ;
CREATE PROCEDURE COUNT_UP (N INTEGER, LABEL VARCHAR(20))
RETURNS (I INTEGER, TOTAL NUMERIC(18,4), NAME VARCHAR(30))
AS
BEGIN
  I = 0;
  TOTAL = 0;
  WHILE (I < :N) DO
  BEGIN
    I = I + 1;
    TOTAL = TOTAL + I * 1.5;
    NAME = LABEL || I;
    SUSPEND;
  END
END^
SET TERM ; ^
)");
    tr.Start();
    Query q(tr);
    // TOTAL adds I*1.5 on each pass: 1.5, then 4.5, then 9, and NAME joins LABEL and I. SELECT *
    // yields the three outputs in order, with TOTAL at index 1, and AsString drops trailing zeros,
    // so 9.0000 reads as "9".
    q.Prepare("SELECT * FROM COUNT_UP(:N, :LABEL)");
    q.SetInt("N", 3);
    q.SetString("LABEL", "科目");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 3u);
    EXPECT_EQ(q.FieldName(1), "TOTAL");
    std::vector<std::string> totals;
    while (q.Next()) {
        totals.push_back(q.FieldByName("TOTAL").AsString() + "/" +
                         q.FieldByName("NAME").AsString());
    }
    EXPECT_EQ(totals, (std::vector<std::string>{"1.5/科目1", "4.5/科目2", "9/科目3"}));

    Query exec(tr);
    exec.Prepare("EXECUTE PROCEDURE COUNT_UP(:N, 'x')");
    exec.SetInt("N", 1);
    exec.Execute();
    EXPECT_EQ(exec.FieldByName("I").AsInt(), 1);
}

TEST_F(QueryTest, ExecuteCountsRowsAndBinaryBlobsKeepEveryByte) {
    db.Run("CREATE TABLE B (ID INTEGER, DATA BLOB SUB_TYPE BINARY);");
    std::string bytes;
    // The 70,000 bytes cycle through all 256 byte values, zero included.
    for (int i = 0; i < 70000; ++i) {
        bytes += static_cast<char>(i % 256);
    }
    tr.Start();
    Query insert(tr);
    insert.Prepare("INSERT INTO B (ID, DATA) VALUES (:ID, :DATA)");
    for (int id = 1; id <= 3; ++id) {
        insert.SetInt("ID", id);
        insert.SetBytes("DATA", id == 1 ? bytes : "");
        insert.Execute();
    }
    Query update(tr);
    update.Prepare("UPDATE B SET ID=ID+10 WHERE ID>=:FROM_ID");
    update.SetInt("FROM_ID", 2);
    // Rows 2 and 3, which hold empty blobs, satisfy ID>=2, so Execute reports 2 rows changed and
    // leaves row 1's blob in place for the check below.
    EXPECT_EQ(update.Execute(), 2);

    Query select(tr);
    select.Prepare("SELECT DATA FROM B WHERE ID=1");
    select.Open();
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(select.FieldByName("DATA").AsBytes(), bytes);
}

TEST_F(QueryTest, RefusesWorkWithoutAnActiveTransaction) {
    Query q(tr);
    // Prepare fails before Start, and after Commit the already prepared query can neither Open nor
    // Next.
    EXPECT_THROW(q.Prepare("SELECT 1 FROM RDB$DATABASE"), Error);
    tr.Start();
    q.Prepare("SELECT 1 FROM RDB$DATABASE");
    tr.Commit();
    EXPECT_THROW(q.Open(), Error);
    EXPECT_THROW(q.Next(), Error);
}

// The length of a text parameter travels in 16 bits: a text of 65,540 bytes would arrive as one
// of 4 and compare equal to it.
TEST_F(QueryTest, TextTooLongForAParameterIsRefusedNeverCut) {
    db.Run("CREATE TABLE L (T VARCHAR(32765) CHARACTER SET OCTETS);"
           "INSERT INTO L (T) VALUES ('demo');");
    tr.Start();
    // 32,765 bytes, the column's full width, still go through as a parameter; the loop below tries
    // one byte more, and a value whose first four bytes equal the stored row.
    const std::string longest(32765, 'a');
    Query insert(tr);
    insert.Prepare("INSERT INTO L (T) VALUES (:T)");
    insert.SetBytes("T", longest);
    insert.Execute();
    Query stored(tr);
    stored.Prepare("SELECT OCTET_LENGTH(T) AS N FROM L WHERE T STARTING WITH 'a'");
    stored.Open();
    ASSERT_TRUE(stored.Next());
    EXPECT_EQ(stored.FieldByName("N").AsInt(), 32765);

    const std::string secret = "demo" + std::string(65536, 'x');
    for (const std::string& text : {std::string(32766, 'a'), secret}) {
        Query match(tr);
        match.Prepare("SELECT COUNT(*) AS N FROM L WHERE T=:PASSWORD");
        match.SetString("PASSWORD", text);
        try {
            match.Open();
            ADD_FAILURE() << text.size() << " bytes were sent";
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("PASSWORD"), std::string::npos) << message;
            // The error names the parameter but must not echo any part of its value.
            EXPECT_EQ(message.find("xxxx"), std::string::npos) << "the value is shown";
        }
    }
}

} // namespace
} // namespace zr::fb
