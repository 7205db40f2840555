/*
 * Tests the system database that CreateSystemDatabase makes from the sample operators and one
 * data-list entry. The fixture creates it in a test folder, attaches to it and keeps one
 * transaction open for the whole test. Logon calls LOGONUSERTEST and then commits, so each logon's
 * registration is visible to the calls after it. Single returns the first column of a query's
 * first row as text. The tests cover logon answers and registration, how passwords are stored, the
 * SHA256_HEX function, the data list row, the era table and the FILEOPERATION procedure.
 */
#include "sample/SystemDatabase.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace zr::sample {
namespace {

// The zero defaults are the LOGINCODE and JOBLEVEL values expected from a refused logon.
struct LogonResult {
    int num = 0;
    int loginCode = 0;
    int jobLevel = 0;
};

class SystemDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.Path() / "qdaccdef.fdb";
        DataListEntry entry;
        entry.rec = 1;
        // The folder name "0001" matches REC 1 in the four-digit form the programs use to find a
        // data set's list row.
        entry.folder = folder_.Path() / "data" / "0001";
        entry.summary.shougou = "株式会社ゼノム①";
        entry.summary.dataType = 1;
        entry.summary.codeType = 1;
        entry.summary.kishu = Date::FromYmd(2024, 4, 1);
        entry.summary.kimatu = Date::FromYmd(2025, 3, 31);
        entry.summary.verMajor = 9;
        // With verMajor 9 and verMinor1 3, the list's VER_TEXT reads "9.3.0", as
        // DataListRowLocatesTheDataSet checks.
        entry.summary.verMinor1 = 3;
        CreateSystemDatabase(file_, SampleOperators(), {entry});
        connection_.Attach(file_.string(), "SYSDBA", "");
        // transaction_ was built on connection_, so it can start only after the attach above.
        transaction_.Start();
    }

    // As the logon dialog calls it: one row read, then committed.
    LogonResult Logon(int opCode, const std::string& password) {
        fb::Query query(transaction_);
        query.Prepare("SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                      "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
        query.SetString("PCNAME", "testpc");
        query.SetInt("GROUPID", kSampleGroupId);
        query.SetInt("OPCODE", opCode);
        query.SetInt("APPVERSION", 2);
        query.SetString("PASWORD", password);
        query.Open();
        EXPECT_TRUE(query.Next());
        LogonResult result{query.FieldByName("NUM").AsInt(), query.FieldByName("LOGINCODE").AsInt(),
                           query.FieldByName("JOBLEVEL").AsInt()};
        query.Close();
        // Committing keeps the logon registered for later calls, and the new Start leaves the
        // fixture with an active transaction again.
        transaction_.Commit();
        transaction_.Start();
        return result;
    }

    std::string Single(const std::string& sql) {
        fb::Query query(transaction_);
        query.Prepare(sql);
        query.Open();
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(query.Next()) << sql;
        return query.Fields(0).AsString();
    }

    // Members are destroyed in reverse order, so folder_ outlives the transaction and connection
    // that use its file.
    test::TestFolder folder_;
    std::filesystem::path file_;
    fb::Connection connection_;
    // transaction_ is declared after connection_, so it is constructed after it and destroyed
    // before it.
    fb::Transaction transaction_{connection_};
};

TEST_F(SystemDatabaseTest, LogonChecksCodeAndPasswordAndRefusesASecondLogon) {
    struct Case {
        const char* what;
        int opCode;
        const char* password;
        LogonResult expected;
    };
    // The order matters because each Logon commits. The second administrator logon gets -3 because
    // the first is still registered. A wrong password while logged on still gets -1, so the
    // password is checked before the existing logon.
    const Case cases[] = {
        {"unknown operator", 13, "demo", {-1, 0, 0}},
        {"wrong password", 11, "Demo", {-1, 0, 0}},
        {"empty password", 11, "", {-1, 0, 0}},
        {"administrator", 11, "demo", {1, 11, 9}},
        {"administrator again", 11, "demo", {-3, 0, 0}},
        {"logged on, wrong password", 11, "x", {-1, 0, 0}},
        {"clerk", 12, "demo", {1, 12, 1}},
    };
    for (const Case& c : cases) {
        const LogonResult result = Logon(c.opCode, c.password);
        EXPECT_EQ(result.num, c.expected.num) << c.what;
        EXPECT_EQ(result.loginCode, c.expected.loginCode) << c.what;
        EXPECT_EQ(result.jobLevel, c.expected.jobLevel) << c.what;
    }
}

// The program removes its logon with the operator code it holds after the logon,
// GROUPID * 10000 + the login code; only then can the operator log on again.
TEST_F(SystemDatabaseTest, LogonIsRegisteredUnderTheProgramsOperatorCode) {
    ASSERT_EQ(Logon(11, "demo").num, 1);
    fb::Query remove(transaction_);
    remove.Prepare("DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
    remove.SetInt("OPCODE", kSampleGroupId * 10000 + 11);
    // Execute returns the number of rows deleted; exactly 1 shows the logon was stored under this
    // code, and removing it lets the same operator log on again.
    EXPECT_EQ(remove.Execute(), 1);
    transaction_.Commit();
    transaction_.Start();
    EXPECT_EQ(Logon(11, "demo").num, 1);
}

TEST_F(SystemDatabaseTest, PasswordsAreStoredSaltedAndHashed) {
    fb::Query query(transaction_);
    query.Prepare("SELECT OPCODE,PW_SALT,PW_HASH FROM OPERATOR ORDER BY OPCODE");
    query.Open();
    std::vector<std::string> hashes;
    while (query.Next()) {
        const std::string salt = query.FieldByName("PW_SALT").AsString();
        const std::string hash = query.FieldByName("PW_HASH").AsString();
        // Every operator has a 32-character salt and a 64-character hash, the length of a SHA-256
        // digest in hex, and the password text does not appear in the hash.
        EXPECT_EQ(salt.size(), 32u);
        EXPECT_EQ(hash.size(), 64u);
        EXPECT_EQ(hash.find("demo"), std::string::npos);
        hashes.push_back(hash);
    }
    ASSERT_EQ(hashes.size(), 2u);
    // Both have the password "demo"; their own salts keep the stored values apart.
    EXPECT_NE(hashes[0], hashes[1]);
}

TEST_F(SystemDatabaseTest, Sha256MatchesTheStandardTestVectors) {
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 112 bytes: message words in the second block too, as a logon's salt and hash give.
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // A password typed in Japanese: its CP932 bytes lie above 0x7F, as the padding's first.
        {"パスワード①", "fc8e65ccd6c154e9c21d8e3cb651d654183b6f349f1dc11cd83b41ee980b278e"},
    };
    for (const Case& c : cases) {
        fb::Query query(transaction_);
        // The cast to OCTETS passes the message's bytes to SHA256_HEX without character set
        // conversion, so non-ASCII input is hashed byte for byte.
        query.Prepare("SELECT SHA256_HEX(CAST(:MSG AS VARCHAR(1024) CHARACTER SET OCTETS)) "
                      "FROM RDB$DATABASE");
        query.SetString("MSG", c.message);
        query.Open();
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.Fields(0).AsString(), c.digest) << '"' << c.message << '"';
    }
}

TEST_F(SystemDatabaseTest, DataListRowLocatesTheDataSet) {
    EXPECT_EQ(Single("SELECT PASNAME FROM DATALIST WHERE REC=1 AND GROUPID=10000"),
              (folder_.Path() / "data" / "0001").string());
    EXPECT_EQ(Single("SELECT SHOUGOU FROM DATALIST WHERE REC=1"), "株式会社ゼノム①");
    EXPECT_EQ(Single("SELECT VER_TEXT FROM DATALIST WHERE REC=1"), "9.3.0");
    fb::Query dates(transaction_);
    dates.Prepare("SELECT KISHU,KIMATU FROM DATALIST WHERE REC=1");
    dates.Open();
    ASSERT_TRUE(dates.Next());
    EXPECT_EQ(dates.FieldByName("KISHU").AsDate(), Date::FromYmd(2024, 4, 1));
    EXPECT_EQ(dates.FieldByName("KIMATU").AsDate(), Date::FromYmd(2025, 3, 31));
}

TEST_F(SystemDatabaseTest, EraTableListsTheModernEras) {
    // LIST joins each era's name, sign and year offset, newest first by descending offset.
    EXPECT_EQ(Single("SELECT LIST(GNAME || GSIGN || YEAROFFSET, ',') FROM "
                     "(SELECT GNAME,GSIGN,YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC)"),
              "令和R2019,平成H1989,昭和S1926,大正T1912,明治M1868");
}

TEST_F(SystemDatabaseTest, ServerFileProceduresAnswerWhatTheyCan) {
    fb::Query exists(transaction_);
    // One statement is reused for each path: only FILEPATH1 changes, and Close is needed before
    // the next Open.
    exists.Prepare("SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)");
    exists.SetString("MODE", "FEXIST");
    exists.SetString("FILEPATH2", "");
    for (const auto& [path, expected] :
         {std::pair{file_.string(), 1}, std::pair{(folder_.Path() / "none.fdb").string(), 0}}) {
        exists.SetString("FILEPATH1", path);
        exists.Open();
        ASSERT_TRUE(exists.Next());
        EXPECT_EQ(exists.Fields(0).AsInt(), expected) << path;
        exists.Close();
    }
    exists.SetString("MODE", "FDEL");
    exists.SetString("FILEPATH1", file_.string());
    // FDEL is answered with an fb::Error, and the file must still exist afterwards.
    EXPECT_THROW(
        {
            exists.Open();
            exists.Next();
        },
        fb::Error);
    EXPECT_TRUE(std::filesystem::exists(file_));
}

} // namespace
} // namespace zr::sample
