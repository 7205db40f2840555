/*
 * Exercises how database errors are reported against a stand-alone store fixture with a recording
 * UI. ReportDbError appends each report to a running ErrFbAccess log and rewrites a text file with
 * only the latest report. It shows a message only when a message text is given, reopens the
 * connections silently on a lost-connection error, and starts a process-wide shutdown on a
 * consistency-check error. ShowDbError shows the error and writes FB_ERROR files. The shutdown
 * case runs in a death-test child because the shutdown state, once started, stays for the whole
 * process.
 */
#include "data/errors/DbErrorReport.h"

#include "StoreFixture.h"
#include "data/errors/ShowDbError.h"
#include "fb/Error.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// Two status codes and SQL code -901; the expected output shows and explains only the first,
// 335544345.
const fb::Error kLockConflict("lock conflict on no wait transaction\ndeadlock",
                              {335544345, 335544336}, -901);

// Splits on CRLF only, so a lone "\n" inside a database message stays within one line, as the log
// checks expect. For example, "a\r\nb\nc\r\n" gives "a" and "b\nc", with no empty last line
// because start then equals the size.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    const std::string text = ReadText(file);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        // When no CRLF is left, end is npos, so end - start is larger than what remains and substr
        // takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

class DbErrorReportTest : public StoreTest {
protected:
    fs::path LogFile(const char* extension) const {
        return fs::path(context.SystemDef.LogDir) / (std::string("ErrFbAccess") + extension);
    }
};

// Each report writes a header line, which ends with the op code, the server and the data file, and
// then an Error= line holding the source, the first code, the SQL code, the explanation and the
// message. Two reports therefore give four lines.
TEST_P(DbErrorReportTest, LogsTwoLinesAndShowsTheDetails) {
    context.SystemDef.OpCode = 100011;
    context.SystemDef.ServerName = "acct-server";
    ReportDbError(*dm, kLockConflict, "TDM.funcPutSysReg",
                  "システム共通変数の保存に失敗しました。");
    ReportDbError(*dm, kLockConflict, "TDM.fnGetSysDef", "");

    const std::vector<std::string> log = Lines(LogFile(".log"));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].ends_with(
        ",tdm-test,100011,AppVer=,DBName=acct-server:" + DataFile().string() + ",DataVer="))
        << log[0];
    EXPECT_EQ(log[1], "Error=TDM.funcPutSysReg [335544345] (-901) "
                      "（NO WAIT トランザクションのロックが衝突しています）,lock conflict on no "
                      "wait transaction\ndeadlock");
    EXPECT_TRUE(log[3].starts_with("Error=TDM.fnGetSysDef [335544345]"));
    // The text file holds the last report only.
    EXPECT_EQ(Lines(LogFile(".txt")), std::vector<std::string>(log.begin() + 2, log.end()));

    // An empty message logs only.
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message joins its parts with "\r" and adds a [詳細情報] block with the code, the database
    // message and the explanation.
    EXPECT_EQ(ui.messages[0].text, "システム共通変数の保存に失敗しました。\r\r[詳細情報]\r"
                                   "IBXエラーコード:335544345\r"
                                   "lock conflict on no wait transaction\ndeadlock\r"
                                   "（NO WAIT トランザクションのロックが衝突しています）");
}

// Code 335544726 with -902 counts as a lost connection. No message is shown and no shutdown
// starts, and both the DEF and the DAT connections are reopened on the same data file. The report
// is still written to the text file as two lines.
TEST_P(DbErrorReportTest, LostConnectionIsReopenedWithoutAMessage) {
    ASSERT_TRUE(dm->fnAccDefConnected());
    const fb::Error lost("Unable to complete network request to host", {335544726, 335544721},
                         -902);
    ReportDbError(*dm, lost, "TDM.fnGetDataBaseVer",
                  "データベースのバージョンの取得に失敗しました。");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(DbShutdownStarted());
    ASSERT_TRUE(dm->IBDatabaseDEF.IsConnected());
    ASSERT_TRUE(dm->IBDatabaseDAT.IsConnected());
    EXPECT_EQ(dm->IBDatabaseDAT.DatabaseName(), DataFile().string());
    EXPECT_EQ(dm->fnGetDataBaseVer(), "9.3.0");
    EXPECT_EQ(Lines(LogFile(".txt")).size(), 2u);
}

// The death tests run in a fresh copy of the test program, which lets the process-wide shutdown
// happen there and ends it.
class ShutdownTest : public DbErrorReportTest {
protected:
    // The threadsafe style runs the child as a fresh copy of the program, so the child makes its
    // own fixture set-up and connections.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        DbErrorReportTest::SetUp();
    }
};

// What the child shows goes to stderr, where the parent looks for it.
class StderrUi : public RecordingUi {
public:
    // Writes the text between [box] markers to stderr so the parent's pattern can match it, then
    // records it as RecordingUi does.
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        std::fprintf(stderr, "[box]%s[/box]\n", text.c_str());
        return RecordingUi::ShowMessage(text, caption, icon, buttons);
    }
};

// Code 335544333 shows one box with the shutdown text, calls the application-end callback and sets
// the shutdown flag. The later report neither shows a box nor logs (more=0). With the callback
// cleared, a report does nothing, so exit code 3 proves that the child ended by its own std::exit.
TEST_P(ShutdownTest, ConsistencyCheckEndsTheApplicationAndSilencesLaterReports) {
    const fb::Error bug("internal Firebird consistency check (decompression overran buffer (179))",
                        {335544333}, -902);
    EXPECT_EXIT(
        {
            StderrUi ui;
            InstallUi(&ui);
            bool ended = false;
            SetApplicationEnd([&ended] { ended = true; });
            ReportDbError(*dm, bug, "TDM.fnGetAccInfo", "基本情報の取得に失敗しました。\r");
            const std::size_t logged = Lines(LogFile(".log")).size();
            ReportDbError(*dm, kLockConflict, "TDM.fnGetSysDef", "later");
            std::fprintf(stderr, "ended=%d shutdown=%d boxes=%zu more=%zu\n", ended,
                         DbShutdownStarted(), ui.messages.size(),
                         Lines(LogFile(".log")).size() - logged);
            SetApplicationEnd(nullptr);
            ReportDbError(*dm, bug, "TDM.fnGetAccInfo", "x"); // does nothing, not even exit
            std::exit(3);
        },
        ::testing::ExitedWithCode(3),
        "\\[box\\]（Firebird内部の整合性チェックでエラーが発生しました）\r\r\\[OK\\]ボタンを押すと"
        "アプリケーションの終了処理に入ります。（\\[OK\\]後、何回かメッセージが表示される場合があり"
        "ます）\rアプリケーションが終了しましたら再起動して下さい。\r\r※注意 "
        "共有サーバーのデータ利用時は自動保管されません。\r\\[/box\\]\n"
        "ended=1 shutdown=1 boxes=1 more=0");
}

// The password must not appear in any shown message or in any of the four files written for the
// two failures.
TEST_P(DbErrorReportTest, NoReportOrErrorFileHoldsTheDatabasePassword) {
    const std::string password = "pw-7f3a91";
    context.SystemDef.DbPassword = password;
    context.SystemDef.DataPath = (Folder().parent_path() / "missing").string();
    // The data folder does not exist, so this connection fails and reports its error, giving the
    // first of the two messages.
    EXPECT_FALSE(dm->fnAccDatConnected("", context.SystemDef.DataPath, false));
    try {
        fb::Connection connection;
        connection.Attach(context.SystemDef.DataPath + "/qdacc.fdb", context.SystemDef.DbUser,
                          password);
    } catch (const fb::Error& error) {
        ShowDbError(*dm, error, "接続");
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const std::string& message : ui.Texts()) {
        EXPECT_EQ(message.find(password), std::string::npos) << message;
    }
    for (const fs::path& file :
         {LogFile(".log"), LogFile(".txt"), fs::path(context.SystemDef.InstallDir) / "FB_ERROR.TXT",
          fs::path(context.SystemDef.InstallDir) / "FB_ERROR.LOG"}) {
        const std::string text = ReadText(file);
        // Each file must be non-empty, or the absence of the password would prove nothing.
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find(password), std::string::npos) << file;
    }
}

// The same error shown twice gives the same message twice. FB_ERROR.TXT holds twelve lines for the
// latest error, while FB_ERROR.LOG gathers 24 lines, twelve for each of the two calls.
TEST_P(DbErrorReportTest, ShowDbErrorShowsAndKeepsTheErrorWithItsSurroundings) {
    context.SystemDef.OpCode = 100012;
    context.DataVersion = "9.3.0";
    ShowDbError(*dm, kLockConflict, "設定の保存");
    ShowDbError(*dm, kLockConflict, "設定の保存");
    const std::string message = "設定の保存\r\nErrCode<335544345>  SQLCODE<-901>\r\n"
                                "lock conflict on no wait transaction\ndeadlock\r\r\n"
                                "（NO WAIT トランザクションのロックが衝突しています）\r\n";
    EXPECT_EQ(ui.Texts(), std::vector<std::string>(2, message));

    const std::vector<std::string> text =
        Lines(fs::path(context.SystemDef.InstallDir) / "FB_ERROR.TXT");
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text[0], "設定の保存");
    EXPECT_EQ(text[3], "（NO WAIT トランザクションのロックが衝突しています）");
    EXPECT_TRUE(text[5].starts_with("PG_VERSION["));
    EXPECT_EQ(text[6], "DB_VERSION[9.3.0]");
    EXPECT_EQ(text[7], "Server[]");
    EXPECT_EQ(text[8], "DatabaseName[" + DataFile().string() + "]");
    EXPECT_EQ(text[10], "tdm-test");
    EXPECT_EQ(text[11], "100012");
    EXPECT_EQ(Lines(fs::path(context.SystemDef.InstallDir) / "FB_ERROR.LOG").size(), 24u);
}

// Both suites run in stand-alone mode only.
INSTANTIATE_TEST_SUITE_P(Store, DbErrorReportTest, ::testing::Values(EnvKind::StandAlone),
                         ModeName);
INSTANTIATE_TEST_SUITE_P(Store, ShutdownTest, ::testing::Values(EnvKind::StandAlone), ModeName);

} // namespace
} // namespace zr::test
