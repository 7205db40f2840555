#include "Screenshot.h"
#include "gui/dialogs/TFileReviewBox.h"
#include "review/HtmlView.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string GoldenBytes(const char* name) {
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
        auto& current =
            const_cast<zr::review::StatementLine&>(*file.BalanceSheet.Find("CurrentAssets"));
        *current.Amount += 100;
        zr::TFileReviewBox box(
            QString::fromStdString(zr::review::RenderHtml(file, zr::review::CheckFile(file))));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString text = box.View()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("流動資産【不一致】")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("【不一致】")), 1);
        QVERIFY(text.contains(QStringLiteral("流動資産: 明細と内訳の合計")));
        QVERIFY(zr::test::SaveScreenshot(&box, QStringLiteral("review-box-failing-group")));
    }
};

QTEST_MAIN(TestFileReviewBox)
#include "TestFileReviewBox.moc"
