/*
 * Drives the logon dialog over a private copy of the demo installation and checks what a logon
 * leaves behind. Each case builds a LogonFixture, which loads the application info and environment
 * into an AppContext before building the data module the dialog is given. A case may change the
 * local settings file first, then shows the dialog and logs on, with a ModalAnswerer queued to
 * answer each message box that comes up. The case then checks the dialog's result, whether the
 * system database is connected, the context's SystemDef fields and what was written back to the
 * settings file. The QtUi installed in initTestCase carries every message box shown here.
 */
#include "ModalAnswerer.h"
#include "Screenshot.h"
#include "WizardInstallation.h"
#include "corptax/ExportSession.h"
#include "corptax/InstallationSetup.h"
#include "data/database/TDM.h"
#include "data/install/LocalSettings.h"
#include "data/install/RuntimeEnvironment.h"
#include "fb/ConnectWait.h"
#include "gui/dialogs/TAppIniCreateBox.h"
#include "gui/dialogs/TLogonBox.h"
#include "gui/dialogs/TMessageBox2.h"
#include "gui/ui/QtUi.h"
#include "platform/IniFile.h"
#include "support/ServerListening.h"
#include "support/SilentServer.h"

#include <QTest>
#include <filesystem>
#include <memory>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

namespace fs = std::filesystem;

// What a refused-logon row arranges before the dialog is shown: nothing, an emptied server host
// name in the settings, or a second data module already logged on as operator 11.
enum class Before { Nothing, ServerWithoutHost, OperatorElsewhere };

// A logon dialog over a private copy of the demo installation, as the wizard shows it.
struct LogonFixture {
    test::WizardInstallation installation;
    // The same context is given to TDM and TLogonBox by reference, so cases read the logon's
    // results (LoginCode, OpName, EnvKind, ServerName) back from it.
    AppContext context;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TLogonBox> box;

    LogonFixture() {
        // Both loads must come before the data module is built, because TDM takes the context at
        // construction.
        LoadAppInfoInto(context, test::BinaryDir());
        SetupEnvironment(context, "test");
        // Label1's text is built from this name, as operatorLogsOnStandAlone checks.
        context.SystemDef.AppDisplayName = "ゼノム連動コンポーネント";
        dm = std::make_unique<TDM>(context);
    }
    // Destroys the dialog, which holds the data module by reference, before the data module, and
    // both before context and installation go.
    ~LogonFixture() {
        box.reset();
        dm.reset();
    }
    // Opens the settings file afresh on each call, so a case sees what the dialog has written to
    // disk, not a cached copy.
    IniFile Settings() const { return IniFile(installation.LocalSettings()); }
    void SetSetting(const char* section, const char* key, const std::string& value) {
        IniFile ini = Settings();
        ini.WriteString(section, key, value);
        // Written to disk at once, so a dialog built after this reads the changed value.
        ini.UpdateFile();
    }
    bool Show() {
        box = std::make_unique<TLogonBox>(context, *dm);
        // A dialog that is not Prepared is never shown, and Show reports false so the case stops
        // at its QVERIFY.
        if (!box->Prepared()) {
            return false;
        }
        box->show();
        box->activateWindow();
        // Waits until the dialog is the active window, so focus checks and key clicks that follow
        // reach it.
        return QTest::qWaitForWindowActive(box.get());
    }
    // Types code and password and presses OK.
    void LogOn(const QString& code, const QString& password, bool clientServer = false) {
        (clientServer ? box->btnCS : box->btnSA)->click();
        box->txtOpCode->setText(code);
        box->txtPassword->setText(password);
        QTest::mouseClick(box->OKBtn, Qt::LeftButton);
    }
};

} // namespace

// Lets Before be a QTest data column through addColumn<Before> and QFETCH.
Q_DECLARE_METATYPE(Before)

class TestLogonBox : public QObject {
    Q_OBJECT

private slots:
    // Every case in this class shows its message boxes through ui_; cleanupTestCase removes it
    // before ui_ is destroyed.
    void initTestCase() { InstallUi(&ui_); }
    void cleanupTestCase() { InstallUi(nullptr); }

    void operatorLogsOnStandAlone() {
        LogonFixture f;
        QVERIFY(f.Show());
        QCOMPARE(f.box->windowTitle(), QStringLiteral("ログイン"));
        QCOMPARE(f.box->Label1->text(),
                 QStringLiteral("ゼノム連動コンポーネント を利用するには、"));
        QVERIFY(f.box->btnSA->isChecked());
        QVERIFY(!f.box->btnServerSettei->isEnabled());
        // A fresh dialog starts stand-alone, with the server settings button disabled and the code
        // box focused.
        QVERIFY(f.box->txtOpCode->hasFocus());
        QVERIFY(f.box->txtGroupID->isHidden());
        f.box->txtOpCode->setText(QStringLiteral("11"));
        f.box->txtPassword->setText(QStringLiteral("demo"));
        QVERIFY(test::SaveScreenshot(f.box.get(), QStringLiteral("logon-dialog")));

        // Enter in the password box goes to OK rather than logging on at once.
        QTest::keyClick(f.box->txtPassword, Qt::Key_Return);
        QVERIFY(f.box->OKBtn->hasFocus());
        QVERIFY(f.box->isVisible());
        QTest::keyClick(f.box->OKBtn, Qt::Key_Return);

        // The second Return, on the focused OK button, is what logs on and accepts the dialog.
        QCOMPARE(f.box->result(), int(QDialog::Accepted));
        QVERIFY(f.dm->IBDatabaseDEF.IsConnected());
        QCOMPARE(f.context.SystemDef.LoginCode, 11);
        QCOMPARE(f.context.SystemDef.OpName, std::string("管理者"));
        // CONNECT records the kind of the last logon: "0" after stand-alone, "1" after
        // client-server as the loopback case checks.
        QCOMPARE(f.Settings().ReadString("APPLICATION", "CONNECT"), std::string("0"));
        // Clears the logon record this case made.
        f.dm->DeleteLogonInfo();
    }

    void refusedLogonKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("clientServer");
        QTest::addColumn<Before>("before");
        QTest::addColumn<QString>("says");
        // databaseTouched is whether the system database is still connected after the refusal; a
        // code of 9 or an empty code is refused without it.
        QTest::addColumn<bool>("databaseTouched");

        // The catalogue text with each carriage return turned into a line feed, the form the box's
        // text is expected in.
        const QString wrong = QString::fromUtf8(kWrongLogonMessage).replace('\r', '\n');
        QTest::newRow("code 9") << "9"
                                << "demo" << false << Before::Nothing << wrong << false;
        QTest::newRow("no code") << ""
                                 << "demo" << false << Before::Nothing << wrong << false;
        QTest::newRow("wrong password") << "11"
                                        << "wrong" << false << Before::Nothing << wrong << true;
        QTest::newRow("logged on elsewhere") << "11"
                                             << "demo" << false << Before::OperatorElsewhere
                                             << QString::fromUtf8(kAlreadyLoggedOnMessage) << true;
        QTest::newRow("server without computer name")
            << "11"
            << "demo" << true << Before::ServerWithoutHost
            << QStringLiteral("データサーバーのコンピュータ名が設定されていません。\n"
                              "[サーバー設定]ボタンを押して正しい情報を入力して下さい。")
            << false;
    }

    void refusedLogonKeepsTheDialogOpen() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, clientServer);
        QFETCH(Before, before);
        QFETCH(QString, says);
        QFETCH(bool, databaseTouched);

        LogonFixture f;
        std::unique_ptr<TDM> elsewhere;
        // Only these two rows need setup: an emptied HOSTNAME, or operator 11 logged on through a
        // second data module that stays alive until the case ends.
        if (before == Before::ServerWithoutHost) {
            f.SetSetting("SERVER", "HOSTNAME", "");
        } else if (before == Before::OperatorElsewhere) {
            elsewhere = std::make_unique<TDM>(f.context);
            QVERIFY(elsewhere->fnAccDefConnected());
            // NUM of 1 confirms the second module's logon of 11 succeeded, so the dialog's logon
            // of 11 meets an operator already logged on.
            QCOMPARE(elsewhere->LogonUserTest(11, "demo").NUM, 1);
        }
        QVERIFY(f.Show());
        ModalAnswerer answers;
        // One OK answer is queued: AllAnswered and the one-entry Texts() then prove that exactly
        // one box came up.
        answers.Answer(QStringLiteral("OK"));
        f.LogOn(code, password, clientServer);

        QVERIFY(answers.AllAnswered());
        QCOMPARE(answers.Texts(), QStringList{says});
        QVERIFY(f.box->isVisible());
        // Zero is neither Accepted nor a closed dialog's result: the dialog stays open and
        // unanswered.
        QCOMPARE(f.box->result(), 0);
        QCOMPARE(f.dm->IBDatabaseDEF.IsConnected(), databaseTouched);
        QCOMPARE(f.context.SystemDef.OpCode, 0);
        // Only messages that begin with コード must send the focus back to the code box.
        if (says.startsWith(QStringLiteral("コード"))) {
            QCOMPARE(f.box->focusWidget(), f.box->txtOpCode);
        }
    }

    void missingSystemDatabaseIsExplained() {
        LogonFixture f;
        // Moving the system database file away makes the logon fail, with an explanation rather
        // than a connection.
        fs::rename(f.installation.SysDir() / "qdaccdef.fdb",
                   f.installation.SysDir() / "qdaccdef.fdb.away");
        QVERIFY(f.Show());
        ModalAnswerer answers;
        answers.Then([](QWidget* window) {
            auto* box = qobject_cast<TMessageBox2*>(window);
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QStringLiteral("情報"));
            // One line label for each of the three lines of the expected text below.
            QCOMPARE(box->LineLabels().size(), 3);
            test::SaveScreenshot(box, QStringLiteral("message-box2-missing-system-database"));
            test::Press(box, QStringLiteral("OK"));
        });
        f.LogOn(QStringLiteral("11"), QStringLiteral("demo"));
        QVERIFY(answers.AllAnswered());
        QCOMPARE(answers.Texts(), QStringList{QStringLiteral(
                                      "ログイン処理に失敗しました。以下の理由が考えられます。\n"
                                      "１）データファイルが見つからない。\n"
                                      "２）別のプロセスがデータファイルを使用中。")});
        QVERIFY(f.box->isVisible());
    }

    void clientServerLogonThroughTheLoopbackServer() {
        // Without a server listening on the loopback port, a run with CI set to "true" fails and
        // any other run skips.
        if (!test::ServerListening()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true")) {
                QFAIL("no Firebird server on 127.0.0.1:3050");
            }
            QSKIP("no Firebird server on 127.0.0.1:3050 (scripts/firebird-server.sh start)");
        }
        LogonFixture f;
        f.SetSetting("SERVER", "HOSTNAME", "localhost");
        // SYSDIR points the server at this installation's copy of the system files.
        f.SetSetting("SERVER", "SYSDIR", f.installation.SysDir().string());
        QVERIFY(f.Show());
        ModalAnswerer answers;
        f.LogOn(QStringLiteral("11"), QStringLiteral("demo"), true);
        // Nothing to answer; the window that says it waits for the server may have been seen.
        QStringList said = answers.Texts();
        // The waiting message may or may not have been seen, depending on how fast the connection
        // is; any other box fails the case.
        said.removeAll(QStringLiteral("データサーバーに接続中です…"));
        QCOMPARE(said, QStringList{});
        QCOMPARE(f.box->result(), int(QDialog::Accepted));
        QCOMPARE(f.context.EnvKind, EnvKind::ClientServer);
        QCOMPARE(f.context.SystemDef.ServerName, std::string("localhost"));
        QVERIFY(f.dm->IBDatabaseDEF.IsConnected());
        QCOMPARE(f.Settings().ReadString("APPLICATION", "CONNECT"), std::string("1"));
        f.dm->DeleteLogonInfo();
        // The system is closed before the next dialog is built, so that dialog starts from the
        // saved settings alone.
        f.dm->CloseSystem();

        // The next logon starts with the kind this one used.
        TLogonBox again(f.context, *f.dm);
        QVERIFY(again.btnCS->isChecked());
    }

    // A server that accepts the connection and never answers: the dialog shows that it waits,
    // can give up, and says after the connect timeout that the server did not answer.
    void aServerThatNeverAnswers_data() {
        // Whether the case presses キャンセル in the waiting window or lets the connect time out.
        QTest::addColumn<bool>("giveUp");
        QTest::newRow("waited for") << false;
        QTest::newRow("given up") << true;
    }

    void aServerThatNeverAnswers() {
        QFETCH(bool, giveUp);
        test::SilentServer server;
        LogonFixture f;
        f.SetSetting("SERVER", "HOSTNAME", server.HostAndPort());
        f.SetSetting("SERVER", "SYSDIR", "/srv/quenda/data");
        // A long timeout when giving up, so only キャンセル ends the wait; a short one, so the wait
        // ends by itself.
        f.SetSetting("SERVER", "CONNECTTIMEOUT", giveUp ? "600" : "1");
        QVERIFY(f.Show());
        ModalAnswerer answers;
        QString waiting;
        // The first step always gets the waiting window: it keeps its title and shown text as
        // "title|text" for the comparison below.
        answers.Then([&waiting, giveUp](QWidget* window) {
            waiting = window->windowTitle() + QLatin1Char('|') + test::ShownText(window);
            test::SaveScreenshot(window, QStringLiteral("logon-waiting-for-the-server"));
            if (giveUp) {
                test::Press(window, QStringLiteral("キャンセル"));
            }
        });
        if (!giveUp) {
            // Queued only when waiting, so the second box, the server's failure to answer, is
            // answered OK and is Texts() entry 1.
            answers.Answer(QStringLiteral("OK"), QStringLiteral("logon-server-did-not-answer"));
        }
        f.LogOn(QStringLiteral("11"), QStringLiteral("demo"), true);
        QVERIFY(answers.AllAnswered());
        QCOMPARE(answers.Unexpected(), 0);
        QCOMPARE(waiting, QStringLiteral("接続中|データサーバーに接続中です…"));
        if (!giveUp) {
            QVERIFY2(answers.Texts().value(1).contains(
                         QStringLiteral("データサーバーから応答がありませんでした。")),
                     qPrintable(answers.Texts().value(1)));
        }
        QVERIFY(f.box->isVisible());
        QVERIFY(f.box->isEnabled());
        QVERIFY(!f.dm->IBDatabaseDEF.IsConnected());
        // At least one accepted connection shows the dialog did reach the silent server rather
        // than failing before it.
        QVERIFY(server.Accepted() >= 1);
        // Puts the connect timeout back to its default so the value this case configured does not
        // carry into later cases.
        fb::SetConnectTimeout(fb::kDefaultConnectTimeout);
    }

    void serverSettingsAreKeptForTheServerConnection() {
        LogonFixture f;
        QVERIFY(f.Show());
        f.box->btnCS->click();
        QVERIFY(f.box->btnServerSettei->isEnabled());
        // Fetched before the click so the step can check that the window it gets is this dialog.
        TAppIniCreateBox* settings = f.box->ServerSettings();
        ModalAnswerer answers;
        // The settings dialog is the first window answered; clearing the host name and pressing OK
        // must be refused with the box answered by the OK queued below, and the dialog stays up.
        answers.Then([&](QWidget* window) {
            QCOMPARE(window, settings);
            settings->txtHostName->setText(QString());
            test::SaveScreenshot(settings, QStringLiteral("server-settings-dialog"));
            QVERIFY(settings->txtDataPath->isReadOnly() && settings->txtUserName->isReadOnly());
            QCOMPARE(settings->txtPassWord->echoMode(), QLineEdit::Password);
            settings->OKBtn->click(); // no computer name: refused below
            QVERIFY(settings->isVisible());
            settings->txtHostName->setText(QStringLiteral("DBSERVER"));
            settings->OKBtn->click();
        });
        answers.Answer(QStringLiteral("OK"));
        QTest::mouseClick(f.box->btnServerSettei, Qt::LeftButton);

        QVERIFY(answers.AllAnswered());
        // Two texts: the settings dialog's own and the refusal of an empty computer name.
        QCOMPARE(answers.Texts().size(), 2);
        QCOMPARE(answers.Texts().at(1),
                 QStringLiteral("コンピュータ名が指定されていません。\n入力してください。"));
        QCOMPARE(settings->result(), int(QDialog::Accepted));
        const IniFile ini = f.Settings();
        // The name is typed as DBSERVER and stored lowercased.
        QCOMPARE(ini.ReadString("SERVER", "HOSTNAME"), std::string("dbserver"));
        QCOMPARE(ini.ReadString("SERVER", "SYSDIR"), f.installation.SysDir().string());
        // SYSDIR and USER were never typed: their values here are what the dialog stored without
        // being edited.
        QCOMPARE(ini.ReadString("SERVER", "USER"), std::string("QUENDA"));
        // Stand-alone work keeps its own connection.
        QCOMPARE(ini.ReadString("LOCAL", "HOSTNAME"), std::string());
    }

private:
    QtUi ui_;
};

// Creates the application and runs the private slots as test functions in declaration order; the
// moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestLogonBox)
#include "TestLogonBox.moc"
