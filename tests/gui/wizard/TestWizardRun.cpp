/*
 * Walks the wizard on a WizardTestForm, once per data row, through page1, page2, page3, page9,
 * page4 and page5, saving a screenshot of each page on the way. It then finishes and compares the
 * written file byte for byte with a reviewed file under tests/golden. Each row sets the data set,
 * an optional click on the period panel, the tax-excluded radio button, the expected period
 * message and whether 内容の確認 is opened before 完了. Messages are read from the form's recording port,
 * which is cleared before finishing so that only the completion message is compared.
 */
#include "ModalAnswerer.h"
#include "WizardTestForm.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/dialogs/TFileReviewBox.h"
#include "gui/wizard/Page3Conditions.h"
#include "gui/wizard/Page4FileName.h"
#include "gui/wizard/Page5Summary.h"
#include "gui/wizard/Page9Equity.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

using namespace zr;
using namespace zr::test;

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// The only message expected once 完了 has been pressed; like the period message, it ends in a
// carriage return.
const std::string kWritten = "中間ファイルが作成されました。\r";

// Cells are counted from zero, but the labels are named from one, so cell 5 is the label "No6".
QPoint CentreOfCell(TxKikanPanel16& panel, int cell) {
    return panel.findChild<QLabel*>(QStringLiteral("No%1").arg(cell + 1))->geometry().center();
}

void ClickCell(TxKikanPanel16& panel, int cell) {
    QTest::mouseClick(&panel, Qt::LeftButton, {}, CentreOfCell(panel, cell));
}

// For example, "0002" gives ZR_SOURCE_DIR/tests/golden/0002.xml.
fs::path Golden(const QString& name) {
    return fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / (name.toStdString() + ".xml");
}

} // namespace

// The whole wizard as a user walks it, on the demo installation: each run writes the file that
// the export command writes with the same choices (the reviewed files of tests/golden).
class TestWizardRun : public QObject {
    Q_OBJECT

private slots:
    // One row per wizard run; the golden column names the reviewed file that the run's output must
    // equal.
    void writesWhatTheCommandWrites_data() {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<int>("clickedCell"); // -1: the period as the data set gives it
        QTest::addColumn<bool>("taxExcluded");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("informed"); // the period message, if any
        // Whether the statements are looked at through 内容の確認 before 完了.
        QTest::addColumn<bool>("reviewed");
        QTest::newRow("0001-full-year") << "0001" << -1 << false << "0001-full-year"
                                        << "" << true;
        // A click on the fifth month is the first half.
        QTest::newRow("0001-first-half-tax-excluded")
            << "0001" << 5 << true << "0001-first-half-tax-excluded"
            << "" << false;
        QTest::newRow("0002-medical") << "0002" << -1 << false << "0002"
                                      << "" << true;
        // Entry from the seventh month: any click is the whole year, which is said.
        QTest::newRow("0003-mid-year")
            << "0003" << 12 << false << "0003"
            << "期中開始のため、計算対象期間は「通期」を設定します。\r" << false;
    }

    // Each step first checks the active page, so a page that refuses Next fails at the next
    // comparison instead of going on with the wrong page.
    void writesWhatTheCommandWrites() {
        QFETCH(QString, dataSet);
        QFETCH(int, clickedCell);
        QFETCH(bool, taxExcluded);
        QFETCH(QString, golden);
        QFETCH(QString, informed);
        QFETCH(bool, reviewed);
        // Screenshot names carry the row, for example "wizard-run-0002-medical-page3".
        const QString tag =
            QStringLiteral("wizard-run-") + QTest::currentDataTag() + QLatin1Char('-');

        WizardTestForm form;
        // The form shows itself in its constructor; waiting for the window to be exposed gives the
        // screenshots painted content.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Shot(tag + "page1"));
        form.Next();
        // Choose queues the data set before pressing the selection button on page2, so the
        // selection dialog answers with it.
        form.Choose(dataSet.toStdString());
        QCOMPARE(form.ActivePage(), QStringLiteral("page2"));
        QVERIFY(form.Shot(tag + "page2"));
        form.Next();

        QCOMPARE(form.ActivePage(), QStringLiteral("page3"));
        Page3Conditions& conditions = *form.pages->page3;
        QVERIFY(conditions.lblKikanComment->isVisible());
        // A cell of -1 leaves the period as the data set gives it.
        if (clickedCell >= 0) {
            ClickCell(*conditions.xKikanPanel3a, clickedCell);
        }
        if (taxExcluded) {
            QTest::mouseClick(conditions.RadioButton3b, Qt::LeftButton);
        }
        QVERIFY(form.Shot(tag + "page3"));
        form.Next();
        // Leaving page3 must record exactly the row's period message, or no message at all when
        // that column is empty.
        QCOMPARE(form.ui.Texts(), informed.isEmpty() ? Texts{} : Texts{informed.toStdString()});

        QCOMPARE(form.ActivePage(), QStringLiteral("page9"));
        QVERIFY(form.Shot(tag + "page9"));
        form.Next();

        QCOMPARE(form.ActivePage(), QStringLiteral("page4"));
        // The output goes into the test's own folder, so the check after the review can tell that
        // nothing was written yet.
        const fs::path out = form.Out("kessan.xml");
        form.pages->page4->Edit4a->setText(QString::fromStdString(out.string()));
        QVERIFY(form.Shot(tag + "page4"));
        form.Next();

        QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        QCOMPARE(form.Button2->text(), QStringLiteral("完了(&F)"));
        QVERIFY(form.pages->page5->Memo5b->toPlainText().contains(
            QStringLiteral(" ") + QString::fromStdString(out.string())));
        QVERIFY(form.Shot(tag + "page5"));
        if (reviewed) {
            // The statements of the file about to be made, every check passed; nothing is
            // written where the file goes, and the summary stays as it was.
            const QString summary = form.pages->page5->Memo5b->toPlainText();
            QString shown;
            QString compared;
            ModalAnswerer answerer;
            // The callback saves the review, reads its main view, switches to the comparison tab
            // when the box has one, then closes the window so that the click below can return.
            answerer.Then([&](QWidget* window) {
                SaveScreenshot(window, tag + "review");
                if (auto* box = qobject_cast<TFileReviewBox*>(window)) {
                    shown = box->View()->toPlainText();
                    if (box->Tabs() != nullptr && box->ComparisonView() != nullptr) {
                        box->Tabs()->setCurrentWidget(box->ComparisonView());
                        SaveScreenshot(window, tag + "review-comparison");
                        compared = box->ComparisonView()->toPlainText();
                    }
                }
                window->close();
            });
            form.pages->page5->btnNaiyouKakunin->click();
            // Every expected window must have been answered, and no other window may have
            // appeared.
            QVERIFY(answerer.AllAnswered());
            QCOMPARE(answerer.Unexpected(), 0);
            QCOMPARE(form.ui.Texts(), Texts{});
            QVERIFY2(shown.contains(QStringLiteral("検算: 一致 ")), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("、不一致 0、")), qPrintable(shown));
            QVERIFY(shown.contains(QStringLiteral("当期純利益")));
            // Beside it the data set's own previous year, the moves worth a question first.
            const qsizetype flaggedAt = compared.indexOf(QStringLiteral("確認したい増減"));
            QVERIFY2(flaggedAt >= 0, qPrintable(compared));
            QVERIFY(flaggedAt < compared.indexOf(QStringLiteral("貸借対照表")));
            QVERIFY(compared.contains(QStringLiteral("前期 ")));
            QVERIFY(compared.contains(QStringLiteral("当期純利益")));
            QVERIFY(!compared.contains(QStringLiteral("作成できませんでした")));
            // The review must not create the output file.
            QVERIFY(!fs::exists(out));
            QCOMPARE(form.pages->page5->Memo5b->toPlainText(), summary);
            QCOMPARE(form.ActivePage(), QStringLiteral("page5"));
        }
        // Without this, a row with a period message would still have that message recorded and
        // would fail the comparison with kWritten.
        form.ui.messages.clear();
        form.Next();

        QCOMPARE(form.ui.Texts(), Texts{kWritten});
        // wizardResult starts at -1, so 0 proves that SetWizardResult was called.
        QCOMPARE(form.wizardResult, 0);
        QVERIFY(form.closed);
        const std::string written = ReadBytes(out);
        QVERIFY(!written.empty());
        // Byte comparison, so any change in encoding or line endings fails the test.
        QVERIFY(written == ReadBytes(Golden(golden)));
    }
};

QTEST_MAIN(TestWizardRun)
#include "TestWizardRun.moc"
