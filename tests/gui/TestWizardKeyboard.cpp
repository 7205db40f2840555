// The wizard driven from the keyboard (and once the mouse), as a user drives it, on a real X
// server: from the logon to 完了, with the focus where the hands expect it at the start of every
// page and window, through the file page's refusals and questions, Enter and Esc on the window,
// and a failed run.
#include "ModalAnswerer.h"
#include "WizardInstallation.h"
#include "gui/app/RunWizard.h"
#include "gui/app/TForm1.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/controls/TxWizard.h"
#include "gui/dialogs/TDataSentakuBox.h"
#include "gui/dialogs/TLogonBox.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

namespace fs = std::filesystem;

// The widget the keys go to in window.
QWidget* Focused(QWidget* window) {
    return window->focusWidget();
}

fs::path Golden(const std::string& name) {
    return fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / (name + ".xml");
}

QString NameOf(const QWidget* widget) {
    return widget == nullptr ? QStringLiteral("(none)")
                             : widget->objectName() + QLatin1Char(' ') +
                                   QString::fromUtf8(widget->metaObject()->className());
}

} // namespace

class TestWizardKeyboard : public QObject {
    Q_OBJECT

private slots:
    void aRunFromLogonToFinishWithTheKeyboardAlone() {
        test::WizardInstallation installation;
        const fs::path folder = installation.Scratch() / "out";
        fs::create_directories(folder);
        // The previous client's file, and an earlier file of this company and year.
        const fs::path other = folder / "other.xml";
        const std::string otherBytes = test::ReadBytes(Golden("0002"));
        std::ofstream(other, std::ios::binary) << otherBytes;
        const fs::path same = folder / "same.xml";
        std::ofstream(same, std::ios::binary) << test::ReadBytes(Golden("0001-full-year"));
        QStringList wrongFocus; // "where: what had it"
        const auto expectFocus = [&wrongFocus](const QString& where, QWidget* window,
                                               const QWidget* expected) {
            if (Focused(window) != expected) {
                wrongFocus.append(where + QStringLiteral(": ") + NameOf(Focused(window)));
            }
        };
        ModalAnswerer answers;
        QString summary;
        QStringList pages;
        // The pages, once the logon has closed: Alt+N goes on, Alt+F finishes.
        const auto walk = [&](TForm1& form) {
            // Whatever happens on the way, the run ends; what went wrong is compared below.
            struct EndTheRun {
                TForm1& form;
                ~EndTheRun() {
                    if (form.isVisible()) {
                        form.close();
                    }
                }
            } end{form};
            // The logon has closed: the main window is the active one again.
            QApplication::setActiveWindow(&form);
            const auto page = [&form] { return form.Wizard1->ActivePage(); };
            // A button's mnemonic clicks it a moment later, as the button shows itself pressed.
            const auto next = [&form, &page] {
                const QString before = page();
                QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
                QVERIFY2(QTest::qWaitFor([&] { return page() != before; }, 10000),
                         qPrintable(QStringLiteral("Alt+N did not leave ") + before));
            };
            pages.append(page());
            expectFocus(QStringLiteral("page1"), &form, form.Button2);
            next();
            pages.append(page());
            auto* choose = form.findChild<QWidget*>(QStringLiteral("btnDataSentaku"));
            expectFocus(QStringLiteral("page2"), &form, choose);
            QTest::keyClick(Focused(&form), Qt::Key_Space); // the selection opens
            QApplication::setActiveWindow(&form);
            next();
            pages.append(page());
            expectFocus(QStringLiteral("page3"), &form,
                        form.findChild<TxKikanPanel16*>(QStringLiteral("xKikanPanel3a")));
            next();
            pages.append(page());
            expectFocus(QStringLiteral("page9"), &form,
                        form.findChild<QWidget*>(QStringLiteral("SakuseiCheck9")));
            next();
            pages.append(page());
            auto* file = form.findChild<QLineEdit*>(QStringLiteral("Edit4a"));
            expectFocus(QStringLiteral("page4"), &form, file);
            // A step the page refuses: a box comes up and is answered, the page stays.
            const auto refused = [&](const QString& where) {
                const qsizetype boxes = answers.Texts().size();
                QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
                QVERIFY2(QTest::qWaitFor(
                             [&] {
                                 return answers.Texts().size() > boxes &&
                                        QApplication::activeModalWidget() == nullptr;
                             },
                             10000),
                         qPrintable(where + QStringLiteral(": no box")));
                // No window manager gives the main window back its activation here.
                QApplication::setActiveWindow(&form);
                QCOMPARE(page(), QStringLiteral("page4"));
                // The box was about the name: the hands are back in it, the name selected.
                expectFocus(where, &form, file);
            };
            // The name shown is selected: typing replaces it.
            QTest::keyClicks(Focused(&form), QStringLiteral("/proc/keyboard.xml"));
            refused(QStringLiteral("unwritable folder"));
            QTest::keyClicks(Focused(&form), QString::fromStdString(other.string()));
            refused(QStringLiteral("another company's file"));
            // A bare name: the page adds .xml, and the file there is this company's. The name
            // does not take Enter: Enter is 次へ.
            QTest::keyClicks(Focused(&form), QString::fromStdString((folder / "same").string()));
            QTest::keyClick(Focused(&form), Qt::Key_Return);
            QVERIFY2(QTest::qWaitFor([&] { return page() == QStringLiteral("page5"); }, 10000),
                     "Enter in the file name did not go on");
            pages.append(page());
            QCOMPARE(file->text(), QString::fromStdString(same.string()));
            auto* summaryMemo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo5b"));
            expectFocus(QStringLiteral("page5"), &form, summaryMemo);
            summary = summaryMemo->toPlainText();
            QTest::keyClick(Focused(&form), Qt::Key_PageDown);
            test::SaveScreenshot(&form, QStringLiteral("keyboard-page5"));
            // Esc asks to cancel, as the cancel button does; いいえ stays.
            const qsizetype boxes = answers.Texts().size();
            QTest::keyClick(Focused(&form), Qt::Key_Escape);
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return answers.Texts().size() > boxes &&
                                    QApplication::activeModalWidget() == nullptr;
                         },
                         10000),
                     "Esc asked nothing");
            QApplication::setActiveWindow(&form);
            QCOMPARE(page(), QStringLiteral("page5"));
            // The folder goes away under the run: 完了 fails and the file page is back.
            fs::rename(folder, installation.Scratch() / "away");
            fs::create_directory_symlink("/proc", folder);
            QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
            QVERIFY2(QTest::qWaitFor([&] { return page() == QStringLiteral("page4"); }, 120000),
                     "a failed run did not return to the file page");
            pages.append(page());
            QApplication::setActiveWindow(&form);
            expectFocus(QStringLiteral("page4 after the failed run"), &form, file);
            QCOMPARE(file->text(), QString::fromStdString(same.string()));
            fs::remove(folder);
            fs::rename(installation.Scratch() / "away", folder);
            // The mouse this time.
            QTest::mouseClick(form.Button2, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return page() == QStringLiteral("page5"); }, 10000));
            pages.append(page());
            QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
            QVERIFY2(QTest::qWaitFor([&form] { return !form.isVisible(); }, 120000),
                     "Alt+F did not finish the run");
        };

        // The logon: the code box has the focus; Tab to the password, Enter moves on to OK and
        // a second Enter logs on.
        answers.Then([&](QWidget* window) {
            auto* logon = qobject_cast<TLogonBox*>(window);
            QVERIFY(logon != nullptr);
            auto* form = qobject_cast<TForm1*>(logon->parentWidget());
            QVERIFY(form != nullptr);
            connect(form, &TForm1::LogonDone, form,
                    [form, &walk] { QTimer::singleShot(0, form, [form, &walk] { walk(*form); }); });
            expectFocus(QStringLiteral("logon"), logon, logon->txtOpCode);
            QTest::keyClicks(Focused(logon), QStringLiteral("11"));
            QTest::keyClick(Focused(logon), Qt::Key_Tab);
            QTest::keyClicks(Focused(logon), QStringLiteral("demo"));
            test::SaveScreenshot(logon, QStringLiteral("keyboard-logon"));
            QTest::keyClick(Focused(logon), Qt::Key_Return);
            QTest::keyClick(Focused(logon), Qt::Key_Return);
        });
        // The selection: the search box has the focus, its arrows move in the list and F12
        // chooses. 0001 is found by its code.
        answers.Then([&](QWidget* window) {
            auto* box = qobject_cast<TDataSentakuBox*>(window);
            if (box == nullptr) {
                wrongFocus.append(QStringLiteral("not the selection: ") + test::ShownText(window));
                window->close();
                return;
            }
            expectFocus(QStringLiteral("selection"), box, box->NameSearch());
            const int before = box->Table()->currentRow();
            QTest::keyClick(Focused(box), Qt::Key_Down);
            if (box->Table()->currentRow() != before + 1) {
                wrongFocus.append(QStringLiteral("selection: Down did not move in the list"));
            }
            QTest::keyClick(Focused(box), Qt::Key_Tab);
            QTest::keyClicks(Focused(box), QStringLiteral("0001"));
            test::SaveScreenshot(box, QStringLiteral("keyboard-selection"));
            QTest::keyClick(Focused(box), Qt::Key_F12);
        });
        // The file page's boxes and the failed run's, each answered with Enter; the question
        // about another company's file answers No that way. Then the success box: Enter is OK.
        QStringList details; // what a box shows below its sentence
        // The question of Esc is answered いいえ.
        for (const char* shot :
             {"keyboard-unwritable-folder", "keyboard-another-company", "keyboard-cancel-question",
              "keyboard-failed-run", "keyboard-written"}) {
            answers.Then([shot, &details](QWidget* box) {
                test::SaveScreenshot(box, QString::fromLatin1(shot));
                if (auto* message = qobject_cast<QMessageBox*>(box)) {
                    details.append(message->informativeText());
                }
                if (QLatin1String(shot) == QLatin1String("keyboard-cancel-question")) {
                    test::Press(box, QStringLiteral("いいえ"));
                } else {
                    QTest::keyClick(box, Qt::Key_Return);
                }
            });
        }

        const int result = RunWizard({});
        QCOMPARE(pages, (QStringList{"page1", "page2", "page3", "page9", "page4", "page5", "page4",
                                     "page5"}));
        QCOMPARE(wrongFocus, QStringList{});
        QCOMPARE(answers.Unexpected(), 0);
        QVERIFY(answers.AllAnswered());
        QCOMPARE(result, ExitCode(RunOutcome::Written));
        const QStringList said = answers.Texts();
        QCOMPARE(said.size(), 7);
        QVERIFY2(said[2].startsWith(
                     QStringLiteral("中間ファイルの保存先のフォルダーに書き込めません。")),
                 qPrintable(said[2]));
        QCOMPARE(details.size(), 5);
        QVERIFY2(details[0].startsWith(QStringLiteral("/\u200Bproc\n")), qPrintable(details[0]));
        QCOMPARE(said[3],
                 QStringLiteral("医療法人社団ゼノム会（2018/04/01～2019/03/31）の中間ファイルが"
                                "あります。置き換えますか？"));
        QVERIFY(test::ReadBytes(other) == otherBytes);
        QVERIFY(summary.contains(QStringLiteral("（既存のファイルを置き換えます）")));
        QVERIFY2(said[4].startsWith(QStringLiteral("[キャンセル]ボタンが押されました。")),
                 qPrintable(said[4]));
        QVERIFY2(said[5].startsWith(QStringLiteral("中間ファイルの作成に失敗しました。")),
                 qPrintable(said[5]));
        QVERIFY2(!details[3].isEmpty(), "the failed run gave no reason");
        QCOMPARE(said[6], QStringLiteral("中間ファイルが作成されました。\n"));

        // What the command line writes with the same choices.
        const fs::path cli = installation.Scratch() / "cli.xml";
        QProcess command;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZENOMU_PASSWORD"), QStringLiteral("demo"));
        command.setProcessEnvironment(environment);
        command.start(QString::fromStdString((test::BinaryDir() / "zenomu-rendo-cli").string()),
                      {QStringLiteral("export"), QStringLiteral("--data"),
                       QString::fromStdString((installation.DataRoot() / "data" / "0001").string()),
                       QStringLiteral("--out"), QString::fromStdString(cli.string()),
                       QStringLiteral("--operator"), QStringLiteral("11")});
        QVERIFY(command.waitForFinished(120000));
        QCOMPARE(command.exitCode(), 0);
        QVERIFY(test::ReadBytes(same) == test::ReadBytes(cli));
    }
};

QTEST_MAIN(TestWizardKeyboard)
#include "TestWizardKeyboard.moc"
