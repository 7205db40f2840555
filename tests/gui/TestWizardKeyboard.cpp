// The wizard driven from the keyboard alone, as a user without a mouse drives it: from the logon
// to 完了, with the focus where the hands expect it at the start of every page and window.
#include "ModalAnswerer.h"
#include "WizardInstallation.h"
#include "gui/app/RunWizard.h"
#include "gui/app/TForm1.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/controls/TxWizard.h"
#include "gui/dialogs/TDataSentakuBox.h"
#include "gui/dialogs/TLogonBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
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
        const fs::path out = installation.Scratch() / "keyboard.xml";
        fs::create_directories(out.parent_path());
        QStringList wrongFocus; // "where: what had it"
        const auto expectFocus = [&wrongFocus](const QString& where, QWidget* window,
                                               const QWidget* expected) {
            if (Focused(window) != expected) {
                wrongFocus.append(where + QStringLiteral(": ") + NameOf(Focused(window)));
            }
        };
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
            // The name shown is selected: typing replaces it.
            QTest::keyClicks(Focused(&form), QString::fromStdString(out.string()));
            next();
            pages.append(page());
            auto* summary = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo5b"));
            expectFocus(QStringLiteral("page5"), &form, summary);
            QTest::keyClick(Focused(&form), Qt::Key_PageDown);
            test::SaveScreenshot(&form, QStringLiteral("keyboard-page5"));
            QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
            QVERIFY2(QTest::qWaitFor([&form] { return !form.isVisible(); }, 120000),
                     "Alt+F did not finish the run");
        };

        ModalAnswerer answers;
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
        // The success box: Enter is OK.
        answers.Then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });

        const int result = RunWizard({});
        QCOMPARE(pages, (QStringList{"page1", "page2", "page3", "page9", "page4", "page5"}));
        QCOMPARE(wrongFocus, QStringList{});
        QCOMPARE(answers.Unexpected(), 0);
        QVERIFY(answers.AllAnswered());
        QCOMPARE(result, ExitCode(RunOutcome::Written));
        QVERIFY(fs::exists(out));
    }
};

QTEST_MAIN(TestWizardKeyboard)
#include "TestWizardKeyboard.moc"
