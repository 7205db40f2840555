/*
 * Tests that drive a WizardTestForm to the equity statement's page (page9) of a demo data set and
 * check its two assignment grids (accounts in KamokuList9a, change reasons in KamokuList9b), the
 * selection dialog a row opens, and what Next does with them. The helpers find a grid row by the
 * text in its first column, read that row's second column, and double-click a row after scrolling
 * it into view. AddReason changes the data set's database and has to run before WalkTo. WhenModal
 * is armed before the action that opens a dialog. Its handler writes into locals, and the test
 * checks them once the dialog has closed. form.ui records each message box and answers them from
 * its answers list in order.
 */
#include "WizardTestForm.h"
#include "corptax/WorkCopy.h"
#include "gui/wizard/Page4FileName.h"
#include "gui/wizard/Page9Equity.h"
#include "gui/wizard/TJiyuuSentakuDialog.h"
#include "support/OwnerSql.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zr;
using namespace zr::test;

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;
using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;

// The second-column text of an item that has no assignment. It is what an unmatched account gets
// automatically, and what the dialog selects as that account's current entry.
const QString kDoNotAssign = QStringLiteral("※※　割り当てしない　※※");

// Searches column 0 from the top for an exact match and returns the first matching row, or -1. It
// relies on every row having an item in column 0.
int RowNamed(const QTableWidget& grid, const QString& name) {
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.item(row, 0)->text() == name) {
            return row;
        }
    }
    return -1;
}

// On a missing row this returns a text naming the item instead of reading row -1, so a QCOMPARE
// fails with a readable value.
QString AssignedTo(const QTableWidget& grid, const QString& name) {
    const int row = RowNamed(grid, name);
    return row >= 0 ? grid.item(row, 1)->text() : QStringLiteral("(no row %1)").arg(name);
}

// Item rows the grid shows whole below its heading row.
int WholeRowsShown(const QTableWidget& grid) {
    // Integer division of the viewport height by the height of row 0, so only whole rows count.
    // For example, a 180 px viewport with 24 px rows gives 7. The viewport excludes the header, so
    // the heading row is not counted.
    return grid.viewport()->height() / grid.rowHeight(0);
}

void DoubleClick(QTableWidget& grid, int row) {
    // A row below the shown rows has a visual rect outside the viewport, so the click would miss
    // unless the row is scrolled to first.
    grid.scrollToItem(grid.item(row, 0));
    const QPoint cell = grid.visualItemRect(grid.item(row, 0)).center();
    // A view takes a double click only after the press that starts it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
}

// Adds a change reason to the data set before the wizard opens it.
void AddReason(WizardTestForm& form, int rec, const std::string& name) {
    // The new reason copies the SORTKEY of the existing '剰余金の配当' row. The name is pasted between
    // single quotes as it is, so it must contain no quote.
    RunSqlAsOwner(form.DataSet("0001") / "qdacc.fdb",
                  "INSERT INTO KES_HENDOUKEISAN(REC,SORTKEY,JIYUU) SELECT " + std::to_string(rec) +
                      ",SORTKEY,'" + name + "' FROM KES_HENDOUKEISAN WHERE JIYUU='剰余金の配当'");
}

} // namespace

// The equity statement's page and its selection dialog on the demo installation.
class TestEquityPage : public QObject {
    Q_OBJECT

private slots:
    // A reason added under REC 90 is not itself an entry of the list, yet the automatic pass
    // assigns it an entry. An account that matches no entry gets kDoNotAssign.
    void itemsNamedLikeAnEntryAreAssignedOnTheirOwn() {
        WizardTestForm form;
        AddReason(form, 90, "当期純損失金額");
        form.WalkTo(QStringLiteral("page9"), "0001");
        const Page9Equity& page = *form.pages->page9;
        QVERIFY(page.SakuseiCheck9->isChecked());
        QVERIFY(page.SakuseiCheck9->isEnabled());
        QVERIFY(!page.pnlHojinIryou->isVisible());
        QCOMPARE(page.KamokuList9a->horizontalHeaderItem(0)->text(),
                 QStringLiteral("クエンダ財務　印刷名称"));
        QCOMPARE(page.KamokuList9a->horizontalHeaderItem(1)->text(),
                 QStringLiteral("法人税のゼノム　使用できる勘定科目"));
        QCOMPARE(page.KamokuList9b->horizontalHeaderItem(1)->text(),
                 QStringLiteral("法人税のゼノム　使用できる変動事由"));
        QCOMPARE(AssignedTo(*page.KamokuList9a, QStringLiteral("資本金")),
                 QStringLiteral("資本金"));
        QCOMPARE(AssignedTo(*page.KamokuList9a, QStringLiteral("新株式申込証拠金")), kDoNotAssign);
        QCOMPARE(AssignedTo(*page.KamokuList9b, QStringLiteral("当期純損失金額")),
                 QStringLiteral("当期純利益"));
        QVERIFY(form.Shot(QStringLiteral("wizard-page9-automatic")));
        // Eight and seven rows with the heading, in the fixed-size window, no label squeezed.
        QCOMPARE(WholeRowsShown(*page.KamokuList9a), 7);
        QCOMPARE(WholeRowsShown(*page.KamokuList9b), 6);
        // A label squeezed by the fixed-size layout would be shorter than one line of its font and
        // its text clipped. The label's own text names the failure.
        for (const QLabel* label : {page.Label2, page.Label3, page.Label4}) {
            QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(label->text()));
        }
        // With the statement made and every item assigned by the automatic pass, Next goes on to
        // the file page, and SakuseiKubun is 1.
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.ExportObject().Keisansyo->SakuseiKubun, 1);
    }

    void anItemWithoutAssignmentStopsNextOnlyWhileTheStatementIsMade() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page9"), "0001");
        Page9Equity& page = *form.pages->page9;
        const int row = RowNamed(*page.KamokuList9a, QStringLiteral("資本金"));
        // The Delete key acts on the current cell, so the row is made current first.
        page.KamokuList9a->setFocus();
        page.KamokuList9a->setCurrentCell(row, 0);
        // Shift+Delete leaves the assignment as it was; only the plain Delete below clears it.
        QTest::keyClick(page.KamokuList9a, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(AssignedTo(*page.KamokuList9a, QStringLiteral("資本金")),
                 QStringLiteral("資本金"));
        QTest::keyClick(page.KamokuList9a, Qt::Key_Delete);
        QCOMPARE(AssignedTo(*page.KamokuList9a, QStringLiteral("資本金")), QString());
        // Clearing reaches the export object at once. This test indexes Kamoku by the grid row, so
        // the two share one order, and -1 stands for no assignment.
        QCOMPARE(form.ExportObject().Keisansyo->Kamoku[static_cast<std::size_t>(row)].WariateIndex,
                 -1);

        // One unassigned item is enough to refuse Next with a warning that names it.
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page9"));
        QCOMPARE(form.ui.Texts(),
                 Texts{"[勘定科目]リストで\"資本金\"の割り当てが行われていません。\r\r"
                       "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r"});
        QCOMPARE(form.ui.messages[0].icon, MessageIcon::Warning);

        // Unchecking the statement disables both grids and the memo. Next then passes despite the
        // empty assignment and records SakuseiKubun 0.
        page.SakuseiCheck9->click();
        QVERIFY(!page.KamokuList9a->isEnabled());
        QVERIFY(!page.KamokuList9b->isEnabled());
        QVERIFY(!page.Memo1->isEnabled());
        QVERIFY(form.Shot(QStringLiteral("wizard-page9-not-made")));
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.ExportObject().Keisansyo->SakuseiKubun, 0);
    }

    // Data set 0002 shows the notice panel. The statement check is off and disabled, no items are
    // loaded, and Next passes with SakuseiKubun 0.
    void aMedicalCorporationGetsTheNoticeInstead() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page9"), "0002");
        const Page9Equity& page = *form.pages->page9;
        QVERIFY(page.pnlHojinIryou->isVisible());
        QVERIFY(!page.SakuseiCheck9->isEnabled());
        QVERIFY(!page.SakuseiCheck9->isChecked());
        QVERIFY(form.ExportObject().Keisansyo->Kamoku.empty());
        form.Next();
        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        QCOMPARE(form.ExportObject().Keisansyo->SakuseiKubun, 0);
    }

    void anAssignmentChosenInTheDialogIsWhatTheNextRunFinds() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page9"), "0001");
        Page9Equity& page = *form.pages->page9;
        const QString account = QStringLiteral("新株式申込証拠金");
        const QString chosen = QStringLiteral("その他資本剰余金");
        // What the dialog showed; checked once it has closed, so a failure cannot leave it open.
        QString title, prompt, column, current;
        int entries = 0;
        bool currentVisible = false;
        // The handler records what the dialog shows, selects the chosen entry and presses OK. The
        // double click below opens the dialog.
        WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog* dialog) {
            title = dialog->windowTitle();
            prompt = dialog->Label1->text();
            column = dialog->ListView1->headerItem()->text(0);
            entries = dialog->ListView1->topLevelItemCount();
            QTreeWidgetItem* item = dialog->ListView1->currentItem();
            current = item != nullptr ? item->text(0) : QString();
            // The item counts as scrolled into view only if its whole rect lies inside the list's
            // viewport.
            currentVisible = item != nullptr && dialog->ListView1->viewport()->rect().contains(
                                                    dialog->ListView1->visualItemRect(item));
            SaveScreenshot(dialog, QStringLiteral("wizard-jiyuu-sentaku-dialog"));
            dialog->ListView1->setCurrentItem(
                dialog->ListView1->findItems(chosen, Qt::MatchExactly).first());
            dialog->btnOK->click();
        });
        DoubleClick(*page.KamokuList9a, RowNamed(*page.KamokuList9a, account));
        QCOMPARE(title, QStringLiteral("使用できる勘定科目"));
        QCOMPARE(prompt,
                 QStringLiteral("[新株式申込証拠金]欄に割り当てる勘定科目を選択してください。"));
        QCOMPARE(column, QStringLiteral("勘定科目"));
        QCOMPARE(entries, Keisansyo::kItemCount);
        // The current assignment is selected and scrolled into view.
        QCOMPARE(current, kDoNotAssign);
        QVERIFY(currentVisible);
        QCOMPARE(AssignedTo(*page.KamokuList9a, account), chosen);

        // From page9, Next goes to the file page. After the name is typed, two more Nexts reach
        // the summary and run the export; a wizardResult of 0 means the run succeeded.
        const fs::path out = form.Out("chosen.xml");
        form.Next();
        form.pages->page4->Edit4a->setText(QString::fromStdString(out.string()));
        form.Next();
        form.Next();
        QCOMPARE(form.wizardResult, 0);

        // The next run starts from the data set's store, as the command does.
        TDM& dm = form.Session().Dm();
        const fs::path workCopy = WorkCopyPath(dm.SysDef());
        // Removing the work copy first means the settings read below come from the copy
        // PrepareWorkCopy makes now.
        fs::remove(workCopy);
        PrepareWorkCopy(dm, workCopy);
        Keisansyo next;
        // The items are loaded before the saved settings that assign them are applied.
        QVERIFY(next.LoadKamoku(dm));
        next.LoadSettings(workCopy);
        const auto item = std::find_if(next.Kamoku.begin(), next.Kamoku.end(), [&](const auto& i) {
            return i.Name == account.toStdString();
        });
        QVERIFY(item != next.Kamoku.end());
        QCOMPARE(QString::fromStdString(item->WariateName), chosen);
        // The stored index has to agree with the one ItemIndex gives for the stored name.
        QCOMPARE(item->WariateIndex, Keisansyo::ItemIndex(chosen.toStdString()));
    }

    // Enter or F2 on a row opens its assignment, as a double-click does; other keys do not.
    void enterOrF2OnARowOpensItsAssignment_data() {
        // The key is kept as an int and cast back to Qt::Key when it is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad-enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("f2") << int(Qt::Key_F2) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
    }

    // For each key the reason's row is made current and the key is sent to the grid. A key that
    // opens the dialog must put the reason's name into its prompt.
    void enterOrF2OnARowOpensItsAssignment() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page9"), "0001");
        Page9Equity& page = *form.pages->page9;
        const QString reason = QStringLiteral("剰余金の配当");
        page.KamokuList9b->setFocus();
        page.KamokuList9b->setCurrentCell(RowNamed(*page.KamokuList9b, reason), 0);
        QString prompt;
        // No dialog: the watch ends here.
        const QPointer<QTimer> watch(
            WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog* dialog) {
                prompt = dialog->Label1->text();
                dialog->close();
            }));
        QTest::keyClick(page.KamokuList9b, static_cast<Qt::Key>(key));
        // If a key opened nothing, deleting the watch stops it from catching a later dialog. The
        // QPointer is null if the timer no longer exists, and deleting null does nothing.
        delete watch.data();
        // With no dialog the prompt stays empty, so contains() is false exactly when no dialog
        // opened.
        QCOMPARE(prompt.contains(reason), opens);
        // None of the keys moves the wizard off the page.
        QCOMPARE(form.ActivePage(), QStringLiteral("page9"));
    }

    void theDialogWithoutAChoiceAsksBeforeItCloses() {
        WizardTestForm form;
        form.WalkTo(QStringLiteral("page9"), "0001");
        Page9Equity& page = *form.pages->page9;
        const QString reason = QStringLiteral("剰余金の配当");
        // The answers are used in order: No to the first question keeps the dialog open, and Yes
        // to the second lets it close.
        form.ui.answers = {MessageAnswer::No, MessageAnswer::Yes};
        bool stayedOpen = false;
        QString title;
        WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog* dialog) {
            title = dialog->windowTitle();
            dialog->ListView1->clearSelection();
            dialog->btnOK->click();
            // Read between the two clicks, while the first question's No should have kept the
            // dialog up.
            stayedOpen = dialog->isVisible();
            dialog->btnOK->click();
        });
        DoubleClick(*page.KamokuList9b, RowNamed(*page.KamokuList9b, reason));
        QCOMPARE(title, QStringLiteral("使用できる変動事由"));
        QVERIFY(stayedOpen);
        const std::string question =
            "変動事由が選択されていません。\r画面を閉じてもよろしいですか？\r";
        QCOMPARE(form.ui.Texts(), (Texts{question, question}));
        QCOMPARE(form.ui.messages[0].buttons, MessageButtons::YesNo);
        // Closing without a choice leaves the reason's assignment as it was, which for this reason
        // is its own name.
        QCOMPARE(AssignedTo(*page.KamokuList9b, reason), reason);
    }

    void aBlankPrintNameIsAskedAbout() {
        WizardTestForm form;
        // The reason's name is a single full-width space.
        AddReason(form, 91, "　");
        form.WalkTo(QStringLiteral("page9"), "0001");
        Page9Equity& page = *form.pages->page9;
        const int row = RowNamed(*page.KamokuList9b, QStringLiteral("　"));
        QVERIFY(row >= 0);
        bool opened = false;
        // Armed once for both double clicks: the first opens nothing, so this same watch catches
        // the dialog the second one opens.
        WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog* dialog) {
            opened = true;
            dialog->btnCancel->click();
        });
        // No to the question about the blank print name ends the double click before the dialog
        // opens.
        form.ui.answers = {MessageAnswer::No};
        DoubleClick(*page.KamokuList9b, row);
        QCOMPARE(form.ui.Texts(),
                 Texts{"決算書の印刷名称は空白ですが使用できる勘定科目を設定しますか？"});
        QVERIFY(!opened);
        // Yes goes on to the dialog.
        form.ui.answers = {MessageAnswer::Yes};
        DoubleClick(*page.KamokuList9b, row);
        QVERIFY(opened);
    }
};

QTEST_MAIN(TestEquityPage)
#include "TestEquityPage.moc"
