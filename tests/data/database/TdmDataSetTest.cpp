/*
 * Opens each sample data set of an installation copy through TDM, as an operator logged on by the
 * fixture. It checks the account information fnGetAccInfo derives, the database version, operator
 * rights and the messages shown on failure. Every test runs in both stand-alone and client-server
 * mode. Open takes the folder from the copy and the server name from the context, so one call
 * serves both modes. Tests that alter a data set do so with RunSqlAsOwner before LogOn, and
 * several check that no transaction is left open after an operation.
 */
#include "TdmFixture.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class TdmDataSetTest : public TdmTest {
protected:
    bool Open(const std::string& code) {
        return dm->fnAccDatConnected(context.SystemDef.ServerName, copy->DataSet(code).string(),
                                     false);
    }
};

TEST_P(TdmDataSetTest, EachSampleDataSetOpensWithItsDerivedValues) {
    LogOn(11);
    struct Case {
        const char* code;
        int dataType, codeType;
        const char* dataTypeName;
        const char* codeTypeName;
        int startPeriod, endPeriod;
        const char* version;
    };
    // Only data type 2 has a code-type name; the fixed-account checks below derive which accounts
    // each set has from dataType alone.
    const Case cases[] = {
        {"0001", 1, 1, "法人", "", 0, 15, "9.3.0"}, {"0002", 3, 1, "医療法人", "", 0, 15, "9.3.0"},
        {"0003", 1, 1, "法人", "", 8, 15, "9.3.0"}, {"0004", 2, 1, "個人", "一般", 0, 15, "9.3.0"},
        {"0005", 1, 1, "法人", "", 0, 15, "8.5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Open(c.code));
        ASSERT_TRUE(dm->fnGetAccInfo());
        const TACCINF& info = context.AccInf;
        EXPECT_EQ(info.DATATYPE, c.dataType);
        EXPECT_EQ(info.CODETYPE, c.codeType);
        EXPECT_EQ(info.DataTypeName, c.dataTypeName);
        EXPECT_EQ(info.CodeTypeName, c.codeTypeName);
        EXPECT_EQ(info.StartPeriodNo, c.startPeriod);
        EXPECT_EQ(info.EndPeriodNo, c.endPeriod);
        // Only data type 3 sets MedicalGeneral.
        EXPECT_EQ(info.MedicalGeneral, c.dataType == 3);
        EXPECT_FALSE(info.SHOUGOU.empty());
        EXPECT_FALSE(info.SystemAccounts.Genkin.KCODE.empty());
        // Each fixed account exists for some data types only: KurikosiRieki for all but type 2,
        // UketoriTegata for type 1 only, Motoirekin for type 2 only.
        EXPECT_EQ(info.SystemAccounts.KurikosiRieki.KCODE.empty(), c.dataType == 2);
        EXPECT_EQ(info.SystemAccounts.UketoriTegata.KCODE.empty(), c.dataType != 1);
        EXPECT_EQ(info.SystemAccounts.Motoirekin.KCODE.empty(), c.dataType != 2);
        // The version returned is the same one kept in context.DataVersion after the call.
        EXPECT_EQ(dm->fnGetDataBaseVer(), c.version);
        EXPECT_EQ(context.DataVersion, c.version);
        EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
        // The data connection must be dropped so that the next case opens a different set.
        EXPECT_TRUE(dm->CloseDataSet(copy->DataSet(c.code).string(), false));
        EXPECT_FALSE(dm->IBDatabaseDAT.IsConnected());
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmDataSetTest, CorporationWithAnotherAccountSchemeIsRefused) {
    // Data type 1 with code type 2 is a combination SetTypeLabels refuses, so fnGetAccInfo fails
    // and shows the refusal as the detail of its own message.
    RunSqlAsOwner(copy->DataSet("0001") / "qdacc.fdb", "UPDATE ACCDEF1 SET CODETYPE=2");
    LogOn(11);
    ASSERT_TRUE(Open("0001"));
    EXPECT_FALSE(dm->fnGetAccInfo());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
              "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)");
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

TEST_P(TdmDataSetTest, VersionOfADataSetWithoutVersionRowOne) {
    // Without the REC 1 row, fnGetDataBaseVer falls back to 0.0.0 without showing anything.
    RunSqlAsOwner(copy->DataSet("0001") / "qdacc.fdb", "DELETE FROM ACCVERSION WHERE REC=1");
    LogOn(11);
    ASSERT_TRUE(Open("0001"));
    EXPECT_EQ(dm->fnGetDataBaseVer(), "0.0.0");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmDataSetTest, OperatorRightsPerDataSet) {
    struct Case {
        int op;
        const char* code;
        bool allowed;
    };
    // 11 is the administrator (job level 9); 12 a clerk with rights on 0001 only.
    const Case cases[] = {{12, "0001", true}, {12, "0002", false}, {12, "0005", false},
                          {11, "0001", true}, {11, "0002", true},  {11, "0005", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + c.code);
        LogOn(c.op);
        ASSERT_TRUE(Open(c.code));
        EXPECT_EQ(dm->HasDataRights(), c.allowed);
        // Logging off after each case lets the next LogOn register again; a second logon while
        // still registered is refused.
        dm->CloseDataSet({}, false);
        dm->DeleteLogonInfo();
    }
}

TEST_P(TdmDataSetTest, AllRightsSettingOpensEveryDataSet) {
    LogOn(12);
    // AllRights overrides the per-set rights that refuse 0002 to operator 12.
    context.SystemDef.AllRights = 1;
    ASSERT_TRUE(Open("0002"));
    EXPECT_TRUE(dm->HasDataRights());
}

TEST_P(TdmDataSetTest, MissingDataSetFileFailsWithTheConnectionMessage) {
    LogOn(11);
    // 0009 is a folder with no database file; OpenToEveryone runs after it is made so the new
    // folder is covered too.
    const fs::path empty = copy->SysDir() / "0009";
    fs::create_directories(empty);
    copy->OpenToEveryone();
    // DataPath holds the set chosen before; the failed open must leave it as it is.
    context.SystemDef.DataPath = copy->DataSet("0001").string();

    EXPECT_FALSE(dm->fnAccDatConnected({}, empty.string(), true));

    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind from position 0 checks that the text begins with this prefix; detail may follow it.
    EXPECT_EQ(ui.messages[0].text.rfind(
                  "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、"
                  "破損 または 使用中の可能性がありますので接続パスを確認して下さい。",
                  0),
              0u)
        << ui.messages[0].text;
    EXPECT_FALSE(dm->IBDatabaseDAT.IsConnected());
    // The failed open must create no database or information file in the missing set's folder.
    EXPECT_TRUE(fs::is_empty(empty)) << "nothing may be created beside a missing database";
    EXPECT_EQ(context.SystemDef.DataPath, copy->DataSet("0001").string());
    EXPECT_TRUE(dm->IBDatabaseDEF.IsConnected());
    // The data set the user chose before is untouched and still opens.
    EXPECT_TRUE(Open("0001"));
    EXPECT_TRUE(dm->fnGetAccInfo());
}

TEST_P(TdmDataSetTest, OperationsLeaveACallersTransactionOpen) {
    LogOn(11);
    ASSERT_TRUE(Open("0001"));
    // A transaction started by the caller must survive the calls below and still be open for the
    // caller's Commit; when none was open, fnGetAccInfo leaves none behind.
    dm->IBTransactionDAT.Start();
    ASSERT_TRUE(dm->fnGetAccInfo());
    EXPECT_TRUE(dm->HasDataRights());
    EXPECT_EQ(dm->fnGetAccTotalName("5880", "PLUSNAME"), context.AccInf.TotalNames.G5880);
    EXPECT_TRUE(dm->IBTransactionDAT.InTransaction());
    dm->IBTransactionDAT.Commit();

    ASSERT_TRUE(dm->fnGetAccInfo());
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

TEST_P(TdmDataSetTest, TotalNamesAndFixedAccounts) {
    LogOn(11);
    ASSERT_TRUE(Open("0001"));
    ASSERT_TRUE(dm->fnGetAccInfo());
    const TACCINF& info = context.AccInf;
    EXPECT_FALSE(info.TotalNames.G5880.empty());
    EXPECT_EQ(dm->fnGetAccTotalName("5880", "PLUSNAME"), info.TotalNames.G5880);
    // An unknown total code gives an empty name and no message.
    EXPECT_EQ(dm->fnGetAccTotalName("9999", "PLUSNAME"), "");
    const TSystemAccount cash = dm->SetSystemCode("現金");
    EXPECT_EQ(cash.KCODE, info.SystemAccounts.Genkin.KCODE);
    EXPECT_FALSE(cash.USERCODE.empty());
    // An unknown fixed-account name gives an empty KCODE, also without a message.
    EXPECT_EQ(dm->SetSystemCode("存在しない科目").KCODE, "");
    EXPECT_TRUE(ui.messages.empty());

    // The column is named by the caller; anything but a column name is refused, not run.
    EXPECT_EQ(dm->fnGetAccTotalName("5880", "PLUSNAME FROM ACCDEF1 --"), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("集計名称の取得に失敗しました。"), std::string::npos);
}

TEST_P(TdmDataSetTest, OpeningRegistersUseInTheInformationFile) {
    if (ClientServer()) {
        GTEST_SKIP() << "the information file is kept in stand-alone work only";
    }
    LogOn(11);
    const fs::path ini = copy->DataSet("0001") / "qdacc.ini";
    // Removing the file first shows that opening writes it instead of finding a copy already
    // there.
    fs::remove(ini);
    ASSERT_TRUE(dm->fnAccDatConnected({}, copy->DataSet("0001").string(), true));
    const std::string opened = ReadBytes(ini);
    // STATUS=2 is written while the set is open, STATUS=1 once it is closed.
    EXPECT_NE(opened.find("STATUS=2"), std::string::npos) << opened;
    dm->CloseDataSet(copy->DataSet("0001").string(), true);
    const std::string text = ReadBytes(ini);
    EXPECT_NE(text.find("STATUS=1"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Modes, TdmDataSetTest,
                         ::testing::Values(EnvKind::StandAlone, EnvKind::ClientServer), ModeName);

} // namespace
} // namespace zr::test
