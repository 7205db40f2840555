/*
 * Drives the wizard's start path from end to end. Each slot builds a throwaway installation,
 * queues the windows it expects on a ModalAnswerer before the run, then calls RunWizard or creates
 * a TForm1 directly. It then compares the exit code, the texts shown and what is left behind:
 * locks, the administrator logon and the shared data set's status. The helpers above the class
 * shape StartOptions, record what a registered process is handed, and photograph the progress
 * window through a UI port that is swapped in during the run.
 */
#include "ModalAnswerer.h"
#include "Screenshot.h"
#include "WizardInstallation.h"
#include "WizardSteps.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/database/DataInfoFile.h"
#include "data/database/TDM.h"
#include "data/install/AppInfo.h"
#include "data/install/RuntimeEnvironment.h"
#include "data/shared/SharedDataUse.h"
#include "gui/app/RunWizard.h"
#include "gui/app/WizardProcesses.h"
#include "gui/controls/TxProgressForm.h"
#include "gui/controls/TxWizard.h"
#include "gui/ui/QtUi.h"
#include "platform/InstanceLock.h"
#include "platform/ProcessRegistry.h"

#include <QLabel>
#include <QTest>
#include <fstream>
#include <memory>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

namespace fs = std::filesystem;

// Makes a failure text match what the message box records: each carriage return becomes a line
// feed, so "a\rb" is compared as "a\nb".
QString Shown(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Keeps every default option and only moves the AppInfo lookup, so a test can write the file into
// its scratch folder or leave it out.
StartOptions OptionsReadingAppInfoFrom(const fs::path& folder) {
    StartOptions options = DefaultStartOptions();
    options.AppInfoDir = folder;
    return options;
}

// A form made from a command line, as far as its creation goes.
struct CreatedForm {
    // Declared before form, so the installation exists when TForm1 is built and is destroyed after
    // it, since members are destroyed in reverse order.
    test::WizardInstallation installation;
    std::unique_ptr<TForm1> form;

    // Only constructs the form; calling Create is left to each test.
    explicit CreatedForm(StartOptions options = DefaultStartOptions())
        : form(std::make_unique<TForm1>(std::move(options))) {}
};

// One ready page per name, as the wizard's pages will fill Wizard1.
StartOptions WithPages(const QStringList& names) {
    StartOptions options = DefaultStartOptions();
    // The names are captured by value, so the callback stays valid after WithPages returns; pages
    // are added in list order.
    options.BuildPages = [names](TForm1& form) {
        for (const QString& name : names) {
            form.Wizard1->AddPage(name);
        }
    };
    return options;
}

// Remembers what the launcher handed to the data-set selection.
struct SelectionSpy {
    // made counts constructions; parameters holds only the last list given, replaced on each call
    // rather than appended to.
    int made = 0;
    std::vector<std::string> parameters;
};

class SpyingSelection final : public IRegisteredProcess {
public:
    // Counting here lets a test see whether RunProcess built an instance at all, even when it then
    // refuses to run it.
    explicit SpyingSelection(SelectionSpy& spy) : spy_(spy) { ++spy_.made; }
    // The two results, 1 when modal and 7 when not, let the test tell which way RunProcess ran the
    // form; nothing touches the object after the delete.
    std::int32_t Execute(bool modal) override {
        if (modal) {
            return 1;
        }
        // Shown without waiting, a form owns itself and goes when it is closed: this one now.
        delete this;
        return 7;
    }
    void SetParameters(const std::vector<std::string>& lines) override { spy_.parameters = lines; }

private:
    SelectionSpy& spy_;
};

// The wizard's port that also keeps a picture of the progress window at the first step of
// each copy, with its title and the text it shows then.
class ShootingUi final : public QtUi {
public:
    // Clearing the flag at each open means the first step of every new copy is captured again,
    // giving one picture per progress window.
    void OpenProgress(const std::string& caption, const std::string& text) override {
        QtUi::OpenProgress(caption, text);
        stepped = false;
    }
    // Every step still reaches QtUi; only the first step after an open records anything, and later
    // ones return at once.
    void ProgressStep() override {
        QtUi::ProgressStep();
        if (stepped) {
            return;
        }
        stepped = true;
        // Only a visible TxProgressForm counts; its title goes first, then each non-empty label
        // text in findChildren order, so a receive followed by a send-back yields title, text,
        // title, text.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<TxProgressForm*>(window);
                progress != nullptr && progress->isVisible()) {
                test::SaveScreenshot(progress, name);
                shown.append(progress->windowTitle());
                for (const QLabel* label : progress->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty()) {
                        shown.append(label->text());
                    }
                }
            }
        }
    }

    // name is the picture's file name, set before each copy; shown grows across copies and is
    // never cleared.
    QString name;
    QStringList shown;
    bool stepped = false;
};

} // namespace

class TestWizardStart : public QObject {
    Q_OBJECT

private slots:
    // Registers the wizard's processes once, before any slot, so that RunWizard and RunProcess in
    // every test find them.
    void initTestCase() { RegisterWizardProcesses({}); }

    void anotherRunningProgramRefusesTheStart_data() {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("says");
        const QString accounting =
            QStringLiteral("クエンダ財務が起動しています。同時に起動することは出来ません。");
        // The first lock in each row decides the message: the first row also holds the other two
        // locks and still expects the accounting text, so that check comes before the tools check
        // and the second-start check.
        QTest::newRow("accounting application, whatever else runs")
            << QStringList{kAccountingAppLock, kAccountingToolsLock, kZenomuRendoLock}
            << accounting;
        QTest::newRow("accounting tools")
            << QStringList{kAccountingToolsLock, kZenomuRendoLock}
            << QStringLiteral(
                   "クエンダ財務ツールが起動しています。同時に起動することは出来ません。");
        QTest::newRow("a second start") << QStringList{kZenomuRendoLock}
                                        << QStringLiteral("アプリケーションは既に起動しています。");
    }

    void anotherRunningProgramRefusesTheStart() {
        QFETCH(QStringList, held);
        QFETCH(QString, says);
        test::WizardInstallation installation;
        std::vector<std::unique_ptr<InstanceLock>> locks;
        for (const QString& name : held) {
            locks.push_back(std::make_unique<InstanceLock>(name.toStdString()));
            // Each lock must be held by this process before the run, or the refusal would not be
            // caused by it.
            QVERIFY(locks.back()->Held());
        }
        ModalAnswerer answers;
        // The picture is named after the first lock, which is the one whose message is expected.
        answers.Answer(QStringLiteral("OK"), QStringLiteral("start-refused-") + held.first());

        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Failed));
        // Exactly one message, and no window other than the one answered.
        QCOMPARE(answers.Texts(), QStringList{says});
        QCOMPARE(answers.Unexpected(), 0);
        // The lock of this program is released with its end: once nothing else runs, it starts.
        locks.clear();
        // Checks that, with the test's own locks cleared, no lock of this program is left behind
        // by the refused run.
        QVERIFY(!InstanceLock::HeldElsewhere(kZenomuRendoLock));
    }

    void badCommandLineEndsBeforeAnyWindow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        const QString badCount =
            QStringLiteral("不正な引数が渡されました。\n\nアプリケーションを強制終了します。");
        QTest::newRow("two arguments") << QStringList{"0,0,0,a.xml", "b"} << badCount;
        QTest::newRow("window not a number")
            << QStringList{"abc,1,2,a.xml"}
            << QStringLiteral(
                   "起動引数の「abc」は整数ではありません。\n\nアプリケーションを強制終了します。");
        // With only two fields the function id is read as an empty string, so the message quotes
        // nothing between the brackets.
        QTest::newRow("function id missing")
            << QStringList{"0,1"}
            << QStringLiteral(
                   "起動引数の「」は整数ではありません。\n\nアプリケーションを強制終了します。");
    }

    void badCommandLineEndsBeforeAnyWindow() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        test::WizardInstallation installation;
        std::vector<std::string> words;
        for (const QString& arg : args) {
            words.push_back(arg.toStdString());
        }
        ModalAnswerer answers;
        answers.Answer(QStringLiteral("OK"));
        // A bad command line fails the run with its one message and no other window.
        QCOMPARE(RunWizard(words), ExitCode(RunOutcome::Failed));
        QCOMPARE(answers.Texts(), QStringList{says});
        QCOMPARE(answers.Unexpected(), 0);
    }

    void appInfoThatCannotBeUsedEndsTheStart_data() {
        QTest::addColumn<QByteArray>("appInfo"); // empty: no file
        QTest::addColumn<int>("loadResult");
        // An empty array writes no file at all, which is the missing case.
        QTest::newRow("missing") << QByteArray() << kAppInfoMissing;
        QTest::newRow("without OEM")
            << QByteArray("[Application]\r\nOEM=\r\n[Zaimu]\r\nAppName=qdzaimu\r\n")
            << kAppInfoNoOem;
        // 0x85 0x40 is no character of code page 932.
        QTest::newRow("unreadable")
            << QByteArray("[Application]\r\nOEM=\x85\x40\r\n") << kAppInfoUnreadable;
    }

    void appInfoThatCannotBeUsedEndsTheStart() {
        QFETCH(QByteArray, appInfo);
        QFETCH(int, loadResult);
        test::WizardInstallation installation;
        if (!appInfo.isEmpty()) {
            // Written in binary, so the \r\n line ends reach the loader as given.
            std::ofstream(installation.Scratch() / kAppInfoFileName, std::ios::binary)
                << appInfo.toStdString();
        }
        ModalAnswerer answers;
        // The data tag names the picture, one per row.
        answers.Answer(QStringLiteral("OK"), QStringLiteral("appinfo-") + QTest::currentDataTag());
        QCOMPARE(RunWizard({}, OptionsReadingAppInfoFrom(installation.Scratch())),
                 ExitCode(RunOutcome::Failed));
        // The expected text is the loader's own failure text for that result, passed through
        // Shown.
        QCOMPARE(answers.Texts(), QStringList{Shown(AppInfoFailureText(loadResult))});
    }

    void installedAccountingVersionBelowTheRequiredEndsTheStart() {
        test::WizardInstallation installation;
        // Lowers the recorded version in this copy's registry only; the message then names the
        // required minimum.
        test::WizardInstallation::Rewrite(installation.Registry(), "Version=9.1.0",
                                          "Version=8.5.0");
        ModalAnswerer answers;
        answers.Answer(QStringLiteral("OK"), QStringLiteral("version-below-required"));
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Failed));
        QCOMPARE(
            answers.Texts(),
            QStringList{QStringLiteral(
                "このアプリケーションはインストールされている「クエンダ財務」のバージョンに対応"
                "していません。\nバージョン:9.0.0以降をインストールしてください。\n\n"
                "アプリケーションを強制終了します。")});
    }

    void hostArgumentRemovesTheFilePage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("filePage");
        QTest::newRow("no argument") << QStringList{} << true;
        // In both rows the host window is 0; only the argument carrying a file path drops the file
        // page.
        QTest::newRow("host 0 names the file") << QStringList{"0,0,0,/srv/zenomu/in.xml"} << false;
    }

    void hostArgumentRemovesTheFilePage() {
        QFETCH(QStringList, args);
        QFETCH(bool, filePage);
        // Creates the form without RunWizard, with four ready pages, so the page list can be
        // inspected right after Create.
        CreatedForm made(WithPages({"page1", "page3", "page4", "page5"}));
        std::vector<std::string> words;
        for (const QString& arg : args) {
            words.push_back(arg.toStdString());
        }
        ModalAnswerer answers;
        // Create must succeed without showing any window.
        QVERIFY(made.form->Create(words));
        QCOMPARE(answers.Texts(), QStringList{});
        TForm1& form = *made.form;
        QCOMPARE(form.Wizard1->Page(QStringLiteral("page4")) != nullptr, filePage);
        QCOMPARE(form.Wizard1->ActivePage(), QStringLiteral("page1"));
        QCOMPARE(form.HostNamedFile(), !filePage);
        QCOMPARE(form.Launch().HostWindow, 0u);
        // Before any step has run, the wizard's result is already Failed.
        QCOMPARE(ExitCode(form.WizardResult()), ExitCode(RunOutcome::Failed));
        QCOMPARE(form.windowTitle().toStdString(), form.Export().Caption);
    }

    void cancelConfirmedEndsWithResult1AndNoLogonLeft() {
        test::WizardInstallation installation;
        ModalAnswerer answers;
        // The scripted cancel is answered twice, and each time the same question is recorded.
        test::CancelTheWizard(answers);
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Stopped));
        QVERIFY(answers.AllAnswered());
        QCOMPARE(answers.Unexpected(), 0);
        const QString question = QStringLiteral("[キャンセル]ボタンが押されました。\n"
                                                "連動データの作成ウィザードを終了してもよろしい"
                                                "ですか？\n");
        // The first recorded text is skipped; the two after it must both be the cancel question.
        QCOMPARE(answers.Texts().mid(1), (QStringList{question, question}));
        QVERIFY(test::AdministratorFree());
    }

    void closeBoxEndsWithResult1WithoutAsking() {
        test::WizardInstallation installation;
        ModalAnswerer answers;
        bool sized = false;
        // The lambda checks the form's size and buttons while it is shown, then closes it through
        // the close box.
        test::LogOnAsAdministrator(answers, [&sized](TForm1& form) {
            sized = form.size() == QSize(TForm1::kClientWidth, TForm1::kClientHeight) &&
                    form.Button2->isVisible() && form.btnCancel->isVisible() &&
                    form.btnCancel->text() == QStringLiteral("ｷｬﾝｾﾙ");
            form.close();
        });
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Stopped));
        QCOMPARE(answers.Unexpected(), 0);
        // Only one text is recorded, so closing asked no question.
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(sized);
        QVERIFY(test::AdministratorFree());
    }

    void closingSendsASharedDataSetBack() {
        test::WizardInstallation installation;
        const fs::path share = installation.DataRoot() / "share" / "0006";
        const fs::path local = installation.SysDir() / "0006";
        ModalAnswerer answers;
        bool opened = false;
        test::LogOnAsAdministrator(answers, [&](TForm1& form) {
            // What the data page does with the shared data set the selection chose with
            // "共有データの自動保管" ticked: receive it, then open it.
            TSystemDef& def = form.Context().SystemDef;
            def.DataPath = local.string();
            def.ShareAutoKeep = 1;
            std::string saved = def.DataPath;
            // Receiving the shared set must return kShareDone before it is opened; PrepareForUse
            // is handed a copy of the path.
            opened = TSharedDataUse(form.Session().Dm()).PrepareForUse(saved) == kShareDone;
            if (opened) {
                form.Session().OpenDataSet(def.DataPath, form.Export().RequiredVersion);
                // While the set is in use the share's info file must mark it taken.
                opened = ReadDataInfoFile(share / "qdacc.ini").SHARE_STATUS == kShareStatusTaken;
            }
            form.close();
        });
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Stopped));
        QCOMPARE(answers.Unexpected(), 0);
        QVERIFY(opened);
        const TDataInfomationRec back = ReadDataInfoFile(share / "qdacc.ini");
        // After the run ends, the share's info file shows the set given back and closed, with no
        // step other than the close.
        QCOMPARE(int(back.SHARE_STATUS), int(kShareStatusNotTaken));
        QCOMPARE(int(back.STATUS), int(kDataStatusClosed));
        QVERIFY(test::AdministratorFree());
    }

    // The copy holds the window's thread: the progress window is painted before it starts and
    // again between its blocks, with its caption and text, for the receive and for the
    // send-back.
    void sharedDataProgressWindowsShowTheirTextWhileTheCopyRuns() {
        test::WizardInstallation installation;
        const fs::path local = installation.SysDir() / "0006";
        ModalAnswerer answers;
        ShootingUi shooting;
        bool received = false;
        int given = -1;
        test::LogOnAsAdministrator(answers, [&](TForm1& form) {
            TSystemDef& def = form.Context().SystemDef;
            def.DataPath = local.string();
            def.ShareAutoKeep = 1;
            // The wizard's own port is kept so that it can be put back before the form closes;
            // later windows then use it again.
            UiPort* wizardUi = &Ui();
            InstallUi(&shooting);
            std::string saved = def.DataPath;
            // The name is set before each copy, so each of the two pictures gets its own file.
            shooting.name = QStringLiteral("shared-data-receive-during-copy");
            received = TSharedDataUse(form.Session().Dm()).PrepareForUse(saved) == kShareDone;
            shooting.name = QStringLiteral("shared-data-send-back-during-copy");
            given = TSharedDataUse(form.Session().Dm()).GiveBack();
            InstallUi(wizardUi);
            form.close();
        });
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Stopped));
        QVERIFY(received);
        QCOMPARE(given, kShareDone);
        // Four entries: title and text of the receive, then of the send-back.
        QCOMPARE(shooting.shown, (QStringList{QStringLiteral("共有データ受信中"),
                                              QStringLiteral("共有データから受信中…"),
                                              QStringLiteral("共有データ送信中"),
                                              QStringLiteral("共有データへ送信中…")}));
    }

    void cancelledLogonEndsTheProgramAsFailed() {
        test::WizardInstallation installation;
        ModalAnswerer answers;
        // Cancelling the logon itself ends as Failed, not Stopped, and leaves no administrator
        // logon behind.
        answers.Answer(QStringLiteral("キャンセル"));
        QCOMPARE(RunWizard({}), ExitCode(RunOutcome::Failed));
        QCOMPARE(answers.Unexpected(), 0);
        QVERIFY(test::AdministratorFree());
    }

    void runProcessStartsTheRegisteredFormByNameIgnoringCase() {
        SelectionSpy spy;
        // The data selection's factory is replaced by one that builds the spy, so no real form is
        // made.
        QVERIFY(ReplaceProcess(kDataSelectionProcess,
                               [&spy] { return std::make_unique<SpyingSelection>(spy); }));
        QtUi ui;
        InstallUi(&ui);
        {
            CreatedForm made;
            QVERIFY(made.form->Create({}));
            TForm1& form = *made.form;

            // The name matches in lower case; when modal, only FormStyle=2 is passed.
            QCOMPARE(form.RunProcess("vqdatasenkaku", 1, ""), 1);
            QCOMPARE(spy.made, 1);
            QCOMPARE(spy.parameters, (std::vector<std::string>{"FormStyle=2"}));
            // Parameters separated by \r are split into lines, and FormStyle=0 is appended last
            // for a start that does not wait.
            QCOMPARE(form.RunProcess("VQDATASENKAKU", 0, "SyoriType=3\rJyokenSet=1"), 7);
            QCOMPARE(spy.parameters,
                     (std::vector<std::string>{"SyoriType=3", "JyokenSet=1", "FormStyle=0"}));
            QVERIFY(QApplication::overrideCursor() == nullptr);

            // Another start under way: nothing is made.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // While a wait cursor is set, the call returns -1; made stays 2, the count from the
            // two earlier calls.
            QCOMPARE(form.RunProcess("VqDataSenkaku", 1, ""), -1);
            QApplication::restoreOverrideCursor();
            QCOMPARE(spy.made, 2);

            ModalAnswerer answers;
            answers.Answer(QStringLiteral("OK"));
            // A process with no interface behind it returns -1 and shows the one message below.
            QCOMPARE(form.RunProcess("VqDataTusin", 1, ""), -1);
            QCOMPARE(answers.Texts(),
                     QStringList{QStringLiteral(
                         "処理を起動するためのインターフェースが実装されていません。\n"
                         "ライブラリのロードに失敗した可能性があります。")});
            QVERIFY(QApplication::overrideCursor() == nullptr);
            // While the form lives, the menu hook answers command 10 with 0.
            QCOMPARE(Hooks().MenuCommandHook(10, ""), 0);
        }
        // The hooks belong to the main form's lifetime.
        QVERIFY(!Hooks().RunProcessHook && !Hooks().MenuCommandHook);
        // The local port goes out of scope with this slot, so it is removed here.
        InstallUi(nullptr);
    }
};

QTEST_MAIN(TestWizardStart)
#include "TestWizardStart.moc"
