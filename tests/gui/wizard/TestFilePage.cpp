// The file page and the run that follows it: nothing is replaced unasked, a file is named as
// the filing application lists it, a folder that cannot be written is said at once, and a
// failed run keeps the user's work.
#include "WizardTestForm.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/wizard/Page3Conditions.h"
#include "gui/wizard/Page4FileName.h"
#include "gui/wizard/Page5Summary.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

const std::string kWritten = "中間ファイルが作成されました。\r";
const QString kReplaced = QStringLiteral(" （既存のファイルを置き換えます）");

std::string Golden(const std::string& name) {
    return ReadBytes(fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / (name + ".xml"));
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

class TestFilePage : public QObject {
    Q_OBJECT

private slots:
    // The page opens with the last file written: a clerk going from client to client would
    // write over the previous client's statements with Next, Next, 完了.
    void anotherCompanysFileIsReplacedOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<QString>("existing"); // the reviewed file that is there; "" none
        QTest::addColumn<QString>("asked");    // the question; "" none
        QTest::addColumn<bool>("replaced");    // the summary says the file is replaced
        QTest::newRow("another-company")
            << "0002"
            << "医療法人社団ゼノム会（2018/04/01～2019/03/31）の中間ファイルがあります。"
               "置き換えますか？"
            << true;
        // The same company's file of the same year (an earlier run of it) is replaced as ever.
        QTest::newRow("same-company-and-year") << "0001-first-half-tax-excluded"
                                               << "" << true;
        QTest::newRow("no-file") << ""
                                 << "" << false;
    }

    void anotherCompanysFileIsReplacedOnlyWhenTheUserSaysSo() {
        QFETCH(QString, existing);
        QFETCH(QString, asked);
        QFETCH(bool, replaced);
        WizardTestForm form;
        const fs::path file = form.Out("kessan.xml");
        const std::string before = existing.isEmpty() ? "" : Golden(existing.toStdString());
        if (!before.empty()) {
            WriteBytes(file, before);
        }
        form.WalkTo(QStringLiteral("page4"), "0001");
        form.pages->page4->Edit4a->setText(Q(file));
        if (!asked.isEmpty()) {
            // Enter answers No: the file stays, and so does the page, the name in hand.
            form.ui.answers = {MessageAnswer::No};
            form.Next();
            QCOMPARE(form.ui.Texts(), Texts{asked.toStdString() + "\r" + file.string()});
            QCOMPARE(form.ui.messages[0].buttons, MessageButtons::YesNoDefaultNo);
            QCOMPARE(form.ui.messages[0].icon, MessageIcon::Question);
            QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.pages->page4->Edit4a));
            QVERIFY(ReadBytes(file) == before);
            form.ui.messages.clear();
            form.ui.answers = {MessageAnswer::Yes};
        }
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        QCOMPARE(form.ui.Texts().size(), asked.isEmpty() ? 0u : 1u);
        const QStringList summary = form.pages->page5->Memo5b->toPlainText().split('\n');
        const qsizetype at = summary.indexOf(QStringLiteral("【中間ﾌｧｲﾙ】"));
        QCOMPARE(summary.at(at + 1), QStringLiteral(" ") + Q(file));
        QCOMPARE(summary.at(at + 2) == kReplaced, replaced);
        QVERIFY(form.Shot(QStringLiteral("file-page-summary-") + QTest::currentDataTag()));
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{kWritten});
        QVERIFY(ReadBytes(file) == Golden("0001-full-year"));
    }

    // The filing application's import and the save dialog list *.xml files only.
    void aNameGetsItsExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");      // to the question about another extension; -1 none
        QTest::addColumn<QString>("written"); // "" stays on the page
        QTest::newRow("bare") << "kessan" << -1 << "kessan.xml";
        QTest::newRow("xml-in-capitals") << "kessan.XML" << -1 << "kessan.XML";
        QTest::newRow("another-kept") << "kessan.txt" << int(MessageAnswer::Yes) << "kessan.txt";
        QTest::newRow("another-refused") << "kessan.txt" << int(MessageAnswer::No) << "";
        // A dot in a folder's name is no extension of the file.
        QTest::newRow("dotted-folder") << "2019.03/kessan" << -1 << "2019.03/kessan.xml";
    }

    void aNameGetsItsExtension() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, written);
        WizardTestForm form;
        fs::create_directories(form.Out("2019.03"));
        form.WalkTo(QStringLiteral("page4"), "0001");
        const QString name = Q(form.Out("")) + typed;
        form.pages->page4->Edit4a->setText(name);
        if (answer >= 0) {
            form.ui.answers = {static_cast<MessageAnswer>(answer)};
        }
        form.Next();
        if (answer >= 0) {
            QCOMPARE(form.ui.Texts(),
                     Texts{"中間ファイルの拡張子が「.xml」ではありません。\r"
                           "法人税のゼノムの取り込みでは表示されないことがあります。\r"
                           "この名前で作成しますか？\r"});
            QCOMPARE(form.ui.messages[0].buttons, MessageButtons::YesNoDefaultNo);
        } else {
            QCOMPARE(form.ui.Texts(), Texts{});
        }
        if (written.isEmpty()) {
            QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
            QCOMPARE(form.pages->page4->Edit4a->text(), name);
            return;
        }
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        QCOMPARE(form.pages->page4->Edit4a->text(), Q(form.Out("")) + written);
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{kWritten});
        QVERIFY(fs::exists(form.Out(written.toStdString())));
    }

    // Said when the page is left, with the folder and the system's reason; not after the run.
    void aFolderThatCannotBeWrittenIsRefusedOnThePage() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page4"), "0001");
        form.pages->page4->Edit4a->setText(QStringLiteral("/proc/kessan.xml"));
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.ui.Texts().size(), 1u);
        const std::string said = form.ui.Texts()[0];
        QVERIFY2(said.starts_with("中間ファイルの保存先のフォルダーに書き込めません。\r/proc\r"),
                 said.c_str());
        QVERIFY2(
            said.size() >
                std::string("中間ファイルの保存先のフォルダーに書き込めません。\r/proc\r").size(),
            "no reason given");
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.pages->page4->Edit4a));
    }

    // The run itself fails (here its folder became one nobody may write after the page was
    // left): one box says so with the reason, and the user is back on the file page with every
    // choice as it was, to run again.
    void aFailedRunReturnsToTheFilePageWithEveryChoiceKept() {
        WizardTestForm form;
        const fs::path folder = form.Out("out");
        fs::create_directories(folder);
        const fs::path file = folder / "kessan.xml";
        form.WalkTo(QStringLiteral("page3"), "0001");
        Page3Conditions& conditions = *form.pages->page3;
        conditions.xKikanPanel3a->SetEdno(7);
        QTest::mouseClick(conditions.RadioButton3b, Qt::LeftButton);
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page9"));
        form.Next();
        form.pages->page4->Edit4a->setText(Q(file));
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));

        fs::rename(folder, form.Out("moved"));
        fs::create_directory_symlink("/proc", folder);
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.messages.size(), 1u);
        QVERIFY2(form.ui.messages[0].text.starts_with("中間ファイルの作成に失敗しました。\r"),
                 form.ui.messages[0].text.c_str());
        QVERIFY2(form.ui.messages[0].text.find("kessan.xml") != std::string::npos,
                 form.ui.messages[0].text.c_str());
        QCOMPARE(form.ui.messages[0].icon, MessageIcon::Error);
        QVERIFY(!form.closed);
        QCOMPARE(form.wizardResult, -1);
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.Button2->text(), QStringLiteral("次へ(&N) >"));
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.pages->page4->Edit4a));
        QCOMPARE(form.pages->page4->Edit4a->text(), Q(file));
        QCOMPARE(conditions.xKikanPanel3a->Edno(), 7);
        QVERIFY(conditions.RadioButton3b->isChecked());
        QVERIFY(form.Shot(QStringLiteral("file-page-after-failed-run")));

        // The folder is back: the same choices write what the command line writes with them.
        fs::remove(folder);
        fs::rename(form.Out("moved"), folder);
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{kWritten});
        QVERIFY(form.closed);
        QVERIFY(ReadBytes(file) == Golden("0001-first-half-tax-excluded"));
    }
};

QTEST_MAIN(TestFilePage)
#include "TestFilePage.moc"
