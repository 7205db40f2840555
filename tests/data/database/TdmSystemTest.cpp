/*
 * Exercises TDM's system-database side: operator logon, per-operator settings in SYSDEF and
 * SYSREG, SYSINI rows and the era table. It also covers matching folders to DATALIST entries, file
 * operations, and keeping the database password out of messages and logs. Most tests run in both
 * modes through TdmTest and LogOn. Scalar checks stored values with direct SQL on the system
 * connection, apart from TDM's own transaction. TdmDataListEntry builds a TDM from a bare context
 * with no connection, since stand-alone matching uses only the path.
 */
#include "TdmFixture.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class TdmSystemTest : public TdmTest {
protected:
    // One value of the system database, read on a transaction of its own.
    std::string Scalar(const std::string& sql) {
        fb::Transaction transaction(dm->IBDatabaseDEF);
        transaction.Start();
        fb::Query q(transaction);
        q.Prepare(sql);
        q.Open();
        return q.Next() ? q.Fields(0).AsString() : "<no row>";
    }
};

TEST_P(TdmSystemTest, LogonRegistersTheOperatorOnce) {
    LogOn(11);
    const TSystemDef& def = context.SystemDef;
    // OpCode adds the login code to a fixed 10000 * 10000 part, giving 100000011 for operator 11.
    EXPECT_EQ(def.OpCode, 10000 * 10000 + 11);
    EXPECT_EQ(def.OpName, "管理者");
    EXPECT_EQ(def.JobLevel, 9);
    EXPECT_EQ(def.LoginCode, 11);
    // Logon must not leave a system transaction open.
    EXPECT_FALSE(dm->IBTransactionDEF.InTransaction());

    // −3 refuses a second logon of an operator that is still registered; a wrong password and an
    // unknown code both give −1.
    EXPECT_EQ(dm->LogonUserTest(11, "demo").NUM, -3);
    EXPECT_EQ(dm->LogonUserTest(12, "wrong").NUM, -1);
    EXPECT_EQ(dm->LogonUserTest(99, "demo").NUM, -1);

    context.SystemDef.OpCode = 10000 * 10000 + 11;
    dm->DeleteLogonInfo();
    // Once the registration is removed, the same operator logs on again with 1.
    EXPECT_EQ(dm->LogonUserTest(11, "demo").NUM, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmSystemTest, FirstStartGivesTheOperatorARowAndDefaultSettings) {
    // Operator 12 has no SYSDEF row yet, so fnGetSysDef must create one with default values.
    LogOn(12);
    const std::string op = std::to_string(context.SystemDef.OpCode);
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM SYSDEF WHERE OPCODE=" + op), "0");

    ASSERT_TRUE(dm->fnGetSysDef());

    const TSystemDef& def = context.SystemDef;
    // Defaults are checked both as stored in the row and as loaded into the context.
    EXPECT_EQ(Scalar("SELECT COLHEADERCOLOR FROM SYSDEF WHERE OPCODE=" + op), "14408667");
    EXPECT_EQ(Scalar("SELECT PLINECOLOR2 FROM SYSDEF WHERE OPCODE=" + op), "30976");
    EXPECT_EQ(def.SysDef.ClientColor2, 14807295);
    EXPECT_EQ(def.SysDef.DicTekAuto, 1);
    EXPECT_EQ(def.SysDef.SankakuPlus, 1);
    // The eight integer SYSREG settings are inserted for the operator together with the SYSDEF
    // row.
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM SYSREG WHERE OPCODE=" + op +
               " AND STYPE='整数'"
               " AND SCODE IN ('摘要＿辞書開く区分','摘要＿連想開く区分','摘要＿自動開く区分',"
               "'摘要＿入力なし区分','取引先＿辞書開く区分','取引先＿連想開く区分',"
               "'取引先＿自動開く区分','取引先＿入力なし区分')"),
        "8");
    // The stored values win over the default "9" passed here, showing that the first start wrote
    // them.
    EXPECT_EQ(SettingInt(dm->funcGetSysReg("取引先＿自動開く区分", kSettingInt, "9")), 1);
    EXPECT_EQ(SettingInt(dm->funcGetSysReg("取引先＿連想開く区分", kSettingInt, "9")), 0);
    EXPECT_EQ(def.DataCheckEnabled, 1);
    EXPECT_EQ(def.AllRights, 0);
    EXPECT_EQ(def.OfficeName, "ゼノム会計事務所");
    EXPECT_EQ(def.OfficeTel, "03-0000-0000");
    EXPECT_EQ(def.DataPath, "");
    EXPECT_FALSE(dm->IBTransactionDEF.InTransaction());

    // The second start finds the row and adds nothing.
    ASSERT_TRUE(dm->fnGetSysDef());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYSDEF WHERE OPCODE=" + op), "1");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmSystemTest, PutSysDefRemembersFolderAndFlags) {
    LogOn(11);
    ASSERT_TRUE(dm->fnGetSysDef());
    TSystemDef& def = context.SystemDef;
    // The folder and the flags set below must all survive a full reload.
    def.DataPath = copy->DataSet("0003").string();
    def.ShareAutoKeep = 1;
    def.UseEraDates = 1;
    def.Reserve4Choice = 2;
    def.SysDef.FontName = "ＭＳ ゴシック";
    ASSERT_TRUE(dm->fnPutSysDef());

    const std::string op = std::to_string(def.OpCode);
    // The three flags share RESERVE4 as bits, giving 1 + 32 + 512 = 545.
    EXPECT_EQ(Scalar("SELECT RESERVE4 FROM SYSDEF WHERE OPCODE=" + op),
              std::to_string(1 | (1 << 5) | (1 << 9)));
    // Clearing SystemDef and refilling it from the installation forces fnGetSysDef to restore
    // every value from the database; OpCode is put back first because the rows are kept per
    // operator.
    def = TSystemDef{};
    FillContext(context, copy->Root(), GetParam());
    def.OpCode = std::stoi(op);
    ASSERT_TRUE(dm->fnGetSysDef());
    EXPECT_EQ(def.DataPath, copy->DataSet("0003").string());
    EXPECT_EQ(def.ShareAutoKeep, 1);
    EXPECT_EQ(def.UseEraDates, 1);
    EXPECT_EQ(def.Reserve4Choice, 2);
    EXPECT_EQ(def.SysDef.FontName, "ＭＳ ゴシック");
}

TEST_P(TdmSystemTest, SystemSettingsByType) {
    LogOn(11);
    const std::int32_t op = context.SystemDef.OpCode;
    // A missing setting is created with its default; a later default changes nothing.
    EXPECT_EQ(SettingInt(dm->funcGetSysReg("新しい設定", kSettingInt, op, "7")), 7);
    EXPECT_EQ(SettingInt(dm->funcGetSysReg("新しい設定", kSettingInt, op, "8")), 7);
    // An empty text default is stored and read back as a single space.
    EXPECT_EQ(SettingString(dm->funcGetSysReg("空の設定", kSettingText, op, "")), " ");

    ASSERT_TRUE(dm->funcPutSysReg("論理設定", kSettingBool, true, op));
    // Booleans are stored as the text TRUE or FALSE.
    EXPECT_EQ(Scalar("SELECT STEXT FROM SYSREG WHERE SCODE='論理設定'"), "TRUE");
    EXPECT_TRUE(std::get<bool>(dm->funcGetSysReg("論理設定", kSettingBool, op, "FALSE")));
    ASSERT_TRUE(dm->funcPutSysReg("論理設定", kSettingBool, false, op));
    EXPECT_FALSE(std::get<bool>(dm->funcGetSysReg("論理設定", kSettingBool, op, "TRUE")));

    ASSERT_TRUE(dm->funcPutSysReg("日付設定", kSettingDate, Date::FromYmd(2019, 5, 1), op));
    EXPECT_EQ(std::get<Date>(dm->funcGetSysReg("日付設定", kSettingDate, op, "")),
              Date::FromYmd(2019, 5, 1));
    // Reading with an unknown type word gives kSettingTypeError even though the setting exists.
    EXPECT_EQ(std::get<std::string>(dm->funcGetSysReg("日付設定", "色", op, "")),
              kSettingTypeError);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmSystemTest, SystemIniRowsInsertedThenUpdated) {
    LogOn(11);
    TSystemIniRec row;
    row.REC = 77;
    // GetSysIni returns false for a REC that has no row.
    EXPECT_FALSE(dm->GetSysIni(row));
    row.RESERVE3 = 5;
    row.SSTR = "A=１";
    // The first SetSysIni inserts REC 77 and the second updates it; the read below sees RESERVE3 6
    // and SSTR unchanged.
    ASSERT_TRUE(dm->SetSysIni(row));
    row.RESERVE3 = 6;
    ASSERT_TRUE(dm->SetSysIni(row));
    TSystemIniRec read;
    read.REC = 77;
    ASSERT_TRUE(dm->GetSysIni(read));
    EXPECT_EQ(read.RESERVE3, 6);
    EXPECT_EQ(read.SSTR, "A=１");
}

TEST_P(TdmSystemTest, EraTableFromTheSystemDatabaseOrBuiltIn) {
    LogOn(11);
    dm->LoadEraTable();
    ASSERT_FALSE(dm->EraTable().Empty());
    // The installation's table lists the newest era first.
    EXPECT_EQ(dm->EraTable().Eras().front().Name, "令和");
    EXPECT_EQ(dm->EraTable().Format(Date::FromYmd(2019, 5, 1)), "令和 01/05/01");
    EXPECT_EQ(dm->EraTable().Format(Date::FromYmd(2019, 4, 30)), "平成 31/04/30");

    // Without the installation's table (here: not connected) the built-in eras serve.
    dm->CloseSystem();
    dm->LoadEraTable();
    EXPECT_EQ(dm->EraTable().Format(Date::FromYmd(2020, 1, 1)), "令和 02/01/01");
    // Falling back to the built-in eras shows no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TdmSystemTest, DataListEntryOnTheServerMatchesTheStoredFolderExactly) {
    if (!ClientServer()) {
        GTEST_SKIP() << "stand-alone work takes the entry from the path";
    }
    LogOn(11);
    // Starts from the server's own stored text for REC 3, so the variants below differ from it by
    // one character only.
    const std::string stored = Scalar("SELECT PASNAME FROM DATALIST WHERE REC=3");
    EXPECT_EQ(dm->FindDataListEntry(stored).REC, 3);
    // Upper-cased on both sides; trailing blanks never count in an SQL comparison, a
    // full-width space does.
    EXPECT_EQ(dm->FindDataListEntry(stored + " ").REC, 3);
    EXPECT_EQ(dm->FindDataListEntry(stored + "　").REC, 0);
    EXPECT_EQ(dm->FindDataListEntry(" " + stored).REC, 0);
    // An empty folder matches no entry, giving REC 0.
    EXPECT_EQ(dm->FindDataListEntry("").REC, 0);
}

// A local working folder lies in the installation's data folder (or in CB_DATA beside it):
// REC and ROWNO are the parts below it, wherever the installation is, whatever the folders
// above it are called.
TEST(TdmDataListEntry, StandAloneTakesRecAndRowFromThePartsBelowTheDataFolder) {
    // Roots containing data, DATA, blanks or non-ASCII text show that only the parts below SysDir
    // are read.
    for (const std::string root :
         {"/srv/data/inst", "/srv/share/inst", "/srv/DATA/inst", "/srv/顧問先 データ　２/inst"}) {
        SCOPED_TRACE(root);
        AppContext context;
        const std::string home = root + "/tavrel/quendazaimu";
        context.SystemDef.SysDir = home + "/data";
        TDM dm(context);
        struct Case {
            std::string folder;
            int rec, rowNo;
        };
        // The first part below the data folder is REC and the second ROWNO. ASCII and full-width
        // blanks around parts are trimmed and a trailing slash is ignored. A non-numeric part
        // gives 0, so CB_DATA/12/x has ROWNO 0. The data folder itself, or any folder outside it,
        // gives REC 0.
        const Case cases[] = {
            {home + "/data/0006", 6, 0},
            {home + "/data/0007/3", 7, 3},
            {home + "/data/0007/3/", 7, 3},
            {home + "/CB_DATA/12/x", 12, 0},
            {home + "/data/0003 /　2", 3, 2},
            {home + "/data", 0, 0},
            {home + "/other/0003", 0, 0},
            // A folder of the same name above the installation is not its data folder.
            {"/srv/data/0003", 0, 0},
            {root + "/data/0003", 0, 0},
            {"  ", 0, 0},
        };
        for (const Case& c : cases) {
            const TDataListEntry entry = dm.FindDataListEntry(c.folder);
            EXPECT_EQ(entry.REC, c.rec) << c.folder;
            EXPECT_EQ(entry.ROWNO, c.rowNo) << c.folder;
        }
    }
}

TEST_P(TdmSystemTest, FileOperationsLocallyOrThroughTheServer) {
    const fs::path database = copy->DataSet("0001") / "qdacc.fdb";
    const fs::path missing = copy->DataSet("0001") / "none.fdb";
    if (ClientServer()) {
        // The server answers whether a database is there; it refuses to touch files.
        EXPECT_TRUE(dm->FileExists(database.string()));
        EXPECT_FALSE(dm->FileExists(missing.string()));
        // FileExists opens the system connection when none is open and closes it again.
        EXPECT_FALSE(dm->IBDatabaseDEF.IsConnected()) << "a connection it opened is closed again";
        EXPECT_TRUE(ui.messages.empty());
        LogOn(11);
        // Copying is refused with one message, and the connection opened by LogOn stays up.
        EXPECT_FALSE(dm->CopyFile(database.string(), missing.string()));
        EXPECT_TRUE(dm->IBDatabaseDEF.IsConnected()) << "an open connection stays open";
        ASSERT_EQ(ui.messages.size(), 1u);
        // ShortFileName returns the path unchanged in both modes.
        EXPECT_EQ(dm->ShortFileName(database.string()), database.string());
        return;
    }
    const fs::path work = copy->Root() / "files";
    EXPECT_TRUE(dm->CreateDir(work.string()));
    EXPECT_TRUE(dm->DirectoryExists(work.string()));
    const std::string a = (work / "a.txt").string();
    const std::string b = (work / "b.txt").string();
    std::ofstream(a) << "one";
    EXPECT_TRUE(dm->CopyFile(a, b));
    EXPECT_TRUE(dm->FileExists(b));
    EXPECT_TRUE(dm->DeleteFile(b));
    EXPECT_FALSE(dm->FileExists(b));
    EXPECT_TRUE(dm->MoveFile(a, b));
    EXPECT_FALSE(dm->FileExists(a));
    // RemoveDir fails while the folder still holds a file, so b is deleted first.
    EXPECT_FALSE(dm->RemoveDir(work.string())) << "a folder with files stays";
    EXPECT_TRUE(dm->DeleteFile(b));
    EXPECT_TRUE(dm->RemoveDir(work.string()));
    EXPECT_EQ(dm->ShortFileName(a), a);
}

// Every way a failure reaches the user or a file leaves the database password out.
TEST_P(TdmSystemTest, NoMessageOrLogContainsThePassword) {
    LogOn(11);
    // Three failures are provoked: opening a folder with no database, asking for a total name with
    // an invalid column, and copying a missing file.
    EXPECT_FALSE(dm->fnAccDatConnected({}, (copy->SysDir() / "0009").string(), false));
    ASSERT_TRUE(dm->fnAccDatConnected({}, copy->DataSet("0001").string(), false));
    EXPECT_EQ(dm->fnGetAccTotalName("5880", "X;"), "");
    EXPECT_FALSE(dm->CopyFile("/nonexistent/a", "/nonexistent/b"));
    // At least two of the failures must reach the user as messages.
    ASSERT_GE(ui.messages.size(), 2u);
    const std::string password = context.SystemDef.DbPassword;
    for (const std::string& message : ui.Texts()) {
        EXPECT_EQ(message.find(password), std::string::npos) << message;
    }
    // The error logs and error files; the settings files are where the password belongs.
    int logs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(copy->Root())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("ErrFbAccess") && !name.starts_with("FB_ERROR")) {
            continue;
        }
        const std::string text = ReadBytes(entry.path());
        EXPECT_EQ(text.find(password), std::string::npos) << entry.path();
        ++logs;
    }
    // At least one log file must be found, otherwise the loop above checked nothing.
    EXPECT_GE(logs, 1) << "the failures were logged";
}

// Both modes; the stand-alone folder-matching test is a plain TEST outside this suite.
INSTANTIATE_TEST_SUITE_P(Modes, TdmSystemTest,
                         ::testing::Values(EnvKind::StandAlone, EnvKind::ClientServer), ModeName);

} // namespace
} // namespace zr::test
