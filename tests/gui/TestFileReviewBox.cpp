/*
 * Builds review windows from golden intermediate files and checks the text they show. A file whose
 * current-assets figure is pushed out of balance must render exactly one mismatch mark, beside
 * that group, and no tab widget. A file given together with a rendered comparison must get two
 * tabs, with the file's own view first and current. Its comparison text must put the questionable
 * moves before the balance sheet and right-align every numeric table cell. Each case also saves a
 * screenshot of the window.
 */
#include "Screenshot.h"
#include "gui/dialogs/TFileReviewBox.h"
#include "review/Comparison.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string GoldenBytes(const char* name) {
    // Binary mode hands the golden bytes to the parser exactly as they are stored under the source
    // tree's tests/golden folder.
    std::ifstream in(std::filesystem::path(ZR_SOURCE_DIR) / "tests" / "golden" / name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class TestFileReviewBox : public QObject {
    Q_OBJECT

private slots:
    // The window marks a failing group where it stands in the statement.
    void MarksAFailingGroupWhereItStands() {
        zr::review::IntermediateFile file =
            zr::review::ParseIntermediateFile(GoldenBytes("0003.xml"));
        // Altering the parsed statement in place means the check below sees a CurrentAssets figure
        // that no longer matches its breakdown; Amount is dereferenced, so it must hold a value in
        // this golden file.
        auto& current =
            const_cast<zr::review::StatementLine&>(*file.BalanceSheet.Find("CurrentAssets"));
        *current.Amount += 100;
        // Built from the file's HTML alone with no comparison, which is why Tabs() must come back
        // null at the end.
        zr::TFileReviewBox box(
            QString::fromStdString(zr::review::RenderHtml(file, zr::review::CheckFile(file))));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString text = box.View()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("流動資産【不一致】")), qPrintable(text));
        // Exactly one marker: the 100 added to CurrentAssets must not make any other group look
        // out of balance.
        QCOMPARE(text.count(QStringLiteral("【不一致】")), 1);
        QVERIFY(text.contains(QStringLiteral("流動資産: 明細と内訳の合計")));
        QVERIFY(zr::test::SaveScreenshot(&box, QStringLiteral("review-box-failing-group")));
        QVERIFY(box.Tabs() == nullptr);
    }

    // Given a comparison, the window shows it in a tab of its own beside the file's view, in
    // Japanese, the moves worth a question first and the figures flush right.
    void ShowsThePreviousYearInATabOfItsOwn() {
        const auto year = zr::review::ParseIntermediateFile(GoldenBytes("0001-full-year.xml"));
        const auto half =
            zr::review::ParseIntermediateFile(GoldenBytes("0001-first-half-tax-excluded.xml"));
        // The parent is left null; the third argument, the full year compared with the first half
        // under a default ComparisonRule, is what makes the box add a tab.
        zr::TFileReviewBox box(
            QString::fromStdString(zr::review::RenderHtml(year, zr::review::CheckFile(year))),
            nullptr,
            QString::fromStdString(zr::review::RenderComparisonHtml(
                zr::review::CompareFiles(year, half, zr::review::ComparisonRule{}))));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTabWidget* tabs = box.Tabs();
        QVERIFY(tabs != nullptr);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("連動データ"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("前期比較"));
        QCOMPARE(tabs->currentWidget(), box.View());
        QVERIFY(zr::test::SaveScreenshot(&box, QStringLiteral("review-box-with-comparison")));

        // Brings the comparison to the front so the screenshot at the end shows that tab.
        tabs->setCurrentWidget(box.ComparisonView());
        const QString text = box.ComparisonView()->toPlainText();
        // The newline after the balance-sheet heading makes it match only as a line of its own,
        // not as a word inside another line.
        QVERIFY2(text.indexOf(QStringLiteral("確認したい増減")) <
                     text.indexOf(QStringLiteral("貸借対照表\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("普通預金【増加】")));
        // Every cell of a figure or a percent stands flush right.
        int figures = 0;
        // Each table cell is its own block, so walking every block and keeping those inside a
        // table whose text ends in a digit or a percent sign visits each figure cell.
        for (QTextBlock block = box.ComparisonView()->document()->begin(); block.isValid();
             block = block.next()) {
            const QString cell = block.text();
            if (QTextCursor(block).currentTable() != nullptr && !cell.isEmpty() &&
                (cell.back().isDigit() || cell.back() == QLatin1Char('%'))) {
                ++figures;
                QVERIFY2(block.blockFormat().alignment() & Qt::AlignRight, qPrintable(cell));
            }
        }
        // Requiring more than 100 figure cells stops the alignment check from passing just because
        // no table was found.
        QVERIFY(figures > 100);
        QVERIFY(zr::test::SaveScreenshot(&box, QStringLiteral("review-box-comparison-tab")));
    }
};

QTEST_MAIN(TestFileReviewBox)
#include "TestFileReviewBox.moc"
