/*
 * Tests that walk the wizard through a WizardTestForm: the data page and its selection, the
 * conditions page's period panel and tax radio buttons, the file name checks, the save dialog,
 * cancelling, host mode and a stopped export. The form's Next, Back, Choose and WalkTo move
 * through the pages. The selection process is scripted: processCalls records each call, choices
 * and sharedSteps are queues used in order, and sentBack counts data sets given back. form.ui
 * records every message box and answers it from its answers list. Session and Context expose the
 * data set that is open and its path, so a test can check what a refusal or a cancel left behind.
 */
#include "WizardTestForm.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/controls/TxWizard.h"
#include "gui/wizard/Page1Welcome.h"
#include "gui/wizard/Page2DataChoice.h"
#include "gui/wizard/Page3Conditions.h"
#include "gui/wizard/Page4FileName.h"
#include "gui/wizard/Page5Summary.h"
#include "support/OwnerSql.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <iterator>

using namespace zr;
using namespace zr::test;

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// The warning for Next on the data page with no data set chosen.
const std::string kNoChoice =
    "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。";
// The question asked, with OK and Cancel, when the chosen data set's version is below the one the
// wizard handles.
const std::string kVersionQuestion =
    "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:9.0.0以降のデ"
    "ータを選択して下さい。\r\rデータ選択画面を開き、別のデータを選択しますか？\r";

// Collects one column's texts from top to bottom and relies on every cell having an item.
QStringList Column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) {
        texts.append(grid.item(row, column)->text());
    }
    return texts;
}

// The panel's cells are labels named No1, No2, …, so the 0-based cell 3 is "No4". Its geometry is
// relative to the label's parent, and the tests click the panel at that point.
QPoint CentreOfCell(TxKikanPanel16& panel, int cell) {
    return panel.findChild<QLabel*>(QStringLiteral("No%1").arg(cell + 1))->geometry().center();
}

} // namespace

class TestWizardPages : public QObject {
    Q_OBJECT

private slots:
    // Back is hidden on the first page. A refusal on the data page puts the focus back on the
    // selection button, even from Button1, and opens no data set.
    void nextOnTheDataPageWantsAChoiceAndTheFocusGoesToItsButton() {
        WizardTestForm form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Button1->isHidden());
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page2"));
        QVERIFY(form.pages->page2->btnDataSentaku->hasFocus());
        QVERIFY(form.Shot(QStringLiteral("wizard-page2-empty")));

        form.Button1->setFocus();
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page2"));
        QCOMPARE(form.ui.Texts(), Texts{kNoChoice});
        QCOMPARE(form.ui.messages[0].icon, MessageIcon::Warning);
        QVERIFY(form.pages->page2->btnDataSentaku->hasFocus());
        QVERIFY(form.Session().DataSetOpen() == false);
    }

    void theSelectionDialogIsAskedForCorporationsOfTheDataVersion() {
        WizardTestForm form;
        form.Next();
        form.Choose("0001");
        // The call is the program name and a tab, then the parameters joined by \r.
        QCOMPARE(form.processCalls,
                 Texts{"VqDataSenkaku\tSyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\r"
                       "DataVerMajor=9"});
        QCOMPARE(Column(*form.pages->page2->listDataInfo, 0),
                 (QStringList{"データ区分", "会社名", "会計年度", "会計期間"}));
        QVERIFY(form.Session().DataSetOpen());
    }

    // Choose("") is a selection given up: the rows, the data path and the open data set of the
    // first choice all stay, and Next still goes on.
    void cancellingASecondChoiceKeepsTheFirst() {
        WizardTestForm form;
        form.Next();
        form.Choose("0001");
        const QStringList lines = Column(*form.pages->page2->listDataInfo, 1);
        form.Choose("");
        QCOMPARE(Column(*form.pages->page2->listDataInfo, 1), lines);
        QCOMPARE(form.Context().SystemDef.DataPath, form.DataSet("0001").string());
        QVERIFY(form.Session().DataSetOpen());
        QCOMPARE(form.sentBack, 1);
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page3"));
    }

    // Cancel to the version question drops the earlier choice of 0001 as well, so Next then wants
    // a choice again.
    void anOldDataVersionIsAskedAboutAndCancelLeavesNothingChosen() {
        WizardTestForm form;
        form.Next();
        form.Choose("0001");
        form.ui.answers = {MessageAnswer::Cancel};
        form.Choose("0005");
        QCOMPARE(form.ui.Texts(), Texts{kVersionQuestion});
        QCOMPARE(form.ui.messages[0].icon, MessageIcon::Question);
        QCOMPARE(form.ui.messages[0].buttons, MessageButtons::OkCancel);
        QCOMPARE(form.pages->page2->listDataInfo->rowCount(), 0);
        QCOMPARE(form.Context().SystemDef.DataPath, std::string());
        QVERIFY(!form.Session().DataSetOpen());
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{kNoChoice});
    }

    // OK opens the selection again. The two queued choices take one call each, and 0003 is the one
    // kept.
    void anOldDataVersionWithOkOpensTheSelectionAgain() {
        WizardTestForm form;
        form.Next();
        form.ui.answers = {MessageAnswer::Ok};
        form.choices = {"0005", "0003"};
        form.pages->page2->btnDataSentaku->click();
        QCOMPARE(form.processCalls.size(), std::size_t{2});
        QCOMPARE(form.ui.Texts(), Texts{kVersionQuestion});
        QCOMPARE(form.Context().SystemDef.DataPath, form.DataSet("0003").string());
        QCOMPARE(form.sentBack, 1); // the refused one went back
        QCOMPARE(form.Session().AccInf().KAISINO, 7);
    }

    // NotReceived opens the selection again without a message, and Ready then accepts the next
    // queued choice. PathNotConverted asks instead, and Cancel clears everything chosen.
    void sharedDataThatCannotBeReachedIsChosenAgainOrGivenUp() {
        WizardTestForm form;
        form.Next();
        // A data set that is not received: the selection opens again.
        form.sharedSteps = {SharedDataStep::NotReceived, SharedDataStep::Ready};
        form.choices = {"0001", "0003"};
        form.pages->page2->btnDataSentaku->click();
        QCOMPARE(form.Context().SystemDef.DataPath, form.DataSet("0003").string());
        QVERIFY(form.ui.messages.empty());
        // A shared path that cannot be converted: the question, and Cancel gives up.
        form.sharedSteps = {SharedDataStep::PathNotConverted};
        form.ui.answers = {MessageAnswer::Cancel};
        form.Choose("0001");
        QCOMPARE(form.ui.Texts(), Texts{"共有データパスの変換に失敗しました。\rデータ選択画面を開き"
                                        "、選択しなおしますか？\r"});
        QCOMPARE(form.pages->page2->listDataInfo->rowCount(), 0);
        QCOMPARE(form.Context().SystemDef.DataPath, std::string());
    }

    void periodSelectionOfADataSetEnteredFromTheFirstMonth_data() {
        // cell is the 0-based label that is clicked; edno is the end the panel should take after
        // the click. The start stays 0.
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("edno");
        QTest::newRow("first-quarter-is-the-first-half") << 3 << 7;
        QTest::newRow("tenth-is-the-whole-year") << 10 << 15;
    }

    void periodSelectionOfADataSetEnteredFromTheFirstMonth() {
        QFETCH(int, cell);
        QFETCH(int, edno);
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page3"), "0001");
        TxKikanPanel16& panel = *form.pages->page3->xKikanPanel3a;
        // Data set 0001 starts with the whole range, 0 to 15.
        QCOMPARE(panel.Stno(), 0);
        QCOMPARE(panel.Edno(), 15);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, CentreOfCell(panel, cell));
        QCOMPARE(panel.Stno(), 0);
        QCOMPARE(panel.Edno(), edno);
        QVERIFY(form.ui.messages.empty());
        QVERIFY(form.Shot(QStringLiteral("wizard-page3-") + QTest::currentDataTag()));
    }

    // Data set 0003 starts at 8. A click is answered with a message and the whole range. SetEdno
    // skips that check, so leaving the page restores 15 with the second wording.
    void periodOfAMidYearEntryIsAlwaysTheWholeYear() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page3"), "0003");
        TxKikanPanel16& panel = *form.pages->page3->xKikanPanel3a;
        QCOMPARE(panel.Stno(), 8);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, CentreOfCell(panel, 10));
        QCOMPARE(form.ui.Texts(), Texts{"期中開始のため、計算対象期間は「通期」を設定します。\r"});
        QCOMPARE(panel.Stno(), 8);
        QCOMPARE(panel.Edno(), 15);
        // Leaving the page over a range set by hand says it in the other words.
        panel.SetEdno(11);
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{"期中開始のため、計算対象期間は通期に設定します。\r"});
        QCOMPARE(panel.Edno(), 15);
    }

    // Back and then Next set the conditions up from the data set again: the period returns to 15
    // and the radio button to 3b. The four info rows show the choice was kept.
    void goingBackOverTheDataPageSetsTheConditionsUpAgain() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page3"), "0001");
        // The data set keeps its books without tax.
        QVERIFY(form.pages->page3->RadioButton3b->isChecked());
        QTest::mouseClick(form.pages->page3->RadioButton3a, Qt::LeftButton);
        QTest::mouseClick(form.pages->page3->xKikanPanel3a, Qt::LeftButton, {},
                          CentreOfCell(*form.pages->page3->xKikanPanel3a, 2));
        form.Back();
        QCOMPARE(form.ActivePage(), QStringLiteral("page2"));
        QCOMPARE(form.pages->page2->listDataInfo->rowCount(), 4);
        form.Next();
        QCOMPARE(form.pages->page3->xKikanPanel3a->Edno(), 15);
        QVERIFY(form.pages->page3->RadioButton3b->isChecked());
    }

    void fileNameChecks_data() {
        QTest::addColumn<QString>("name");
        // A name of only spaces is refused as if it were empty, and a folder without a file name
        // is refused the same way.
        QTest::addColumn<QString>("warning"); // empty: accepted
        QTest::newRow("folder-only")
            << "/tmp/"
            << "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
        QTest::newRow("empty")
            << ""
            << "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
        QTest::newRow("root-folder")
            << "/kessan.xml"
            << "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから"
               "[次へ]をｸﾘｯｸしてください。\r";
        QTest::newRow("sub-folder") << "/tmp/kessan.xml"
                                    << "";
        QTest::newRow("bare-name") << "kessan.xml"
                                   << "";
        QTest::newRow("spaces only")
            << "   "
            << "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
    }

    void fileNameChecks() {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page4"), "0001");
        form.pages->page4->Edit4a->setText(name);
        // The caption is changed beforehand, so a refusal is seen to put the Next caption back.
        form.Button2->setText(QStringLiteral("changed"));
        form.Next();
        if (!warning.isEmpty()) {
            QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
            QCOMPARE(form.ui.Texts(), Texts{warning.toStdString()});
            QCOMPARE(form.Button2->text(), QStringLiteral("次へ(&N) >"));
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.pages->page4->Edit4a));
            return;
        }
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        // A bare name is shown in the summary inside the Documents folder, while ExportFile keeps
        // the name as it was typed.
        const QString shown =
            name.startsWith(QLatin1Char('/'))
                ? name
                : QString::fromStdString((form.Documents() / "kessan.xml").string());
        const QStringList summary = form.pages->page5->Memo5b->toPlainText().split('\n');
        QCOMPARE(summary.at(summary.indexOf(QStringLiteral("【中間ﾌｧｲﾙ】")) + 1),
                 QStringLiteral(" ") + shown);
        QCOMPARE(QString::fromStdString(form.ExportObject().ExportFile), name);
    }

    void theBareNameIsWrittenIntoTheDocumentsFolder() {
        WizardTestForm form;
        // WalkTo's third argument is the file name typed on the file page.
        form.WalkTo(QStringLiteral("page5"), "0001", "kessan.xml");
        form.Next();
        QCOMPARE(form.wizardResult, 0);
        QVERIFY(fs::exists(form.Documents() / "kessan.xml"));
    }

    void theSaveDialogStartsInTheDocumentsFolderForXmlFiles() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page4"), "0001");
        QVERIFY(form.Shot(QStringLiteral("wizard-page4")));
        const fs::path chosen = form.Documents() / "chosen";
        // What the dialog showed; checked once it has closed, so a failure cannot leave it open.
        QString title, folder;
        QStringList filters;
        QString suffix;
        bool saving = false;
        // The handler records what the dialog shows, then picks a name without an extension and
        // accepts.
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            folder = QDir(dialog->directory()).absolutePath();
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            SaveScreenshot(dialog, QStringLiteral("wizard-save-dialog"));
            dialog->selectFile(QString::fromStdString(chosen.string()));
            static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept is protected
        });
        form.pages->page4->BitBtn4a->click();
        QCOMPARE(title, QStringLiteral("中間ﾌｧｲﾙの指定"));
        QCOMPARE(folder, QString::fromStdString(form.Documents().string()));
        QCOMPARE(filters, (QStringList{"中間ﾌｧｲﾙ (*.xml)", "すべてのﾌｧｲﾙ(*.*)"}));
        QCOMPARE(suffix, QStringLiteral("xml"));
        QVERIFY(saving);
        // The dialog's default suffix adds ".xml" to the extensionless name.
        QCOMPARE(form.pages->page4->Edit4a->text(),
                 QString::fromStdString(chosen.string()) + QStringLiteral(".xml"));
    }

    // The first No keeps the wizard open with result -1; the second click's Yes closes it with
    // result 1.
    void cancelAsksFirst() {
        WizardTestForm form;
        form.ui.answers = {MessageAnswer::No, MessageAnswer::Yes};
        form.btnCancel->click();
        QCOMPARE(
            form.ui.Texts(),
            Texts{"[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろし"
                  "いですか？\r"});
        QCOMPARE(form.ui.messages[0].buttons, MessageButtons::YesNo);
        QVERIFY(!form.closed);
        QCOMPARE(form.wizardResult, -1);
        form.btnCancel->click();
        QVERIFY(form.closed);
        QCOMPARE(form.wizardResult, 1);
    }

    void withAHostThereIsNoFilePageNoFileBlockAndNoSuccessBox() {
        // The true argument builds the form with a host. The host's page list skips page4, the
        // summary has no file block, and a successful run says nothing and writes host.xml.
        WizardTestForm form(true);
        QCOMPARE(form.Wizard1->PageNames(),
                 (QStringList{"page1", "page2", "page3", "page9", "page5"}));
        QVERIFY(form.pages->page1->findChild<QPlainTextEdit*>(QStringLiteral("Memo1a"))
                    ->toPlainText()
                    .endsWith(QStringLiteral("へデータの連動をおこないます。")));
        form.WalkTo(QStringLiteral("page5"), "0001");
        const QString summary = form.pages->page5->Memo5b->toPlainText();
        QVERIFY(summary.contains(QStringLiteral("【計算条件】")));
        QVERIFY(!summary.contains(QStringLiteral("【中間ﾌｧｲﾙ】")));
        QVERIFY(form.Shot(QStringLiteral("wizard-page5-host")));
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(form.ui.Texts(), Texts{});
        QCOMPARE(form.wizardResult, 0);
        QVERIFY(fs::exists(form.Out("host.xml")));
    }

    // The host names the file and there is no file page: the run checks it as the page and
    // the command line do, and a user's own file is never written over.
    void theHostsFileIsCheckedBeforeTheRun() {
        WizardTestForm form(true);
        const fs::path file = form.Out("host.xml");
        {
            // A file with other content takes the host's file name before the run.
            std::ofstream letter(file);
            letter << "a letter to keep";
        }
        form.WalkTo(QStringLiteral("page5"), "0001");
        form.ui.messages.clear();
        form.Next();
        QCOMPARE(
            form.ui.Texts(),
            Texts{"中間ファイルに指定されたファイルは中間ファイルではないため、上書きできません。"
                  "\r" +
                  file.string()});
        QCOMPARE(form.ui.messages[0].icon, MessageIcon::Error);
        // The run is refused with an error, the wizard closes with result 2, and the file keeps
        // its content.
        QCOMPARE(form.wizardResult, 2);
        QVERIFY(form.closed);
        std::ifstream kept(file);
        const std::string text((std::istreambuf_iterator<char>(kept)), {});
        QCOMPARE(text, std::string("a letter to keep"));
    }

    // A refusal of the file's place is said in Japanese with the place below it, and the focus
    // goes back to the name.
    void aRefusedFileIsSaidInJapaneseAndTheNameKeepsTheFocus() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page4"), "0001");
        const fs::path missing = form.Out("ない") / "kessan.xml";
        form.pages->page4->Edit4a->setText(QString::fromStdString(missing.string()));
        // The focus is moved away first, so the check below shows that the refusal brings it back
        // to the name.
        form.Button2->setFocus();
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.ui.Texts(), Texts{"中間ファイルの保存先のフォルダーがありません。\r" +
                                        missing.parent_path().string()});
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.pages->page4->Edit4a));
    }

    void anExportStoppedWithInformationStaysOnTheSummary() {
        WizardTestForm form;
        // A reason no entry of the filing application's list is spelt like, used on an item
        // that does not accept it: the statement's check stops the export.
        const fs::path data = form.DataSet("0001") / "qdacc.fdb";
        // The added reason copies the sort key of an existing reason, and the second statement
        // moves the items of REC 3 over to it.
        RunSqlAsOwner(data, "INSERT INTO KES_HENDOUKEISAN(REC,SORTKEY,JIYUU) SELECT 6,SORTKEY,"
                            "'独自の積立' FROM KES_HENDOUKEISAN WHERE JIYUU='別途積立金の積立'");
        RunSqlAsOwner(data, "UPDATE KES_HENDOUKAMOKU SET REC=6 WHERE REC=3");
        const fs::path out = form.Out("stopped.xml");
        form.WalkTo(QStringLiteral("page5"), "0001", out.string());
        form.ui.messages.clear();
        form.Next();
        // The export's own information, after the details of the disagreement.
        QVERIFY(!form.ui.messages.empty());
        // Other messages may come before it, so only the last one is checked.
        QVERIFY(form.ui.messages.back().text.starts_with(
            "株主資本等変動計算書に項目の不整合がありました。\r"));
        QCOMPARE(form.ui.messages.back().icon, MessageIcon::Information);
        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        QVERIFY(!form.closed);
        // The export stops, and the wizard stays on the summary with result 1 and writes no file.
        QCOMPARE(form.wizardResult, 1);
        QVERIFY(!fs::exists(out));
    }
};

QTEST_MAIN(TestWizardPages)
#include "TestWizardPages.moc"
