/*
 * Tests TxWizard's paging through a Form that lays out a header label, the wizard's pages, an info
 * label and back and next buttons, then hands the buttons and labels to the wizard. From then on
 * the wizard sets the buttons' captions and visibility and the labels' texts whenever the active
 * page changes. Cases press the buttons or call Next and Back directly and check ActivePage, the
 * captions and the OnNextClick and OnBackClick signals recorded by QSignalSpy. OnNextClick's
 * argument is true only when next is pressed on the last page, where the page does not change.
 */
#include "Screenshot.h"
#include "gui/controls/TxWizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using zr::TxWizard;

namespace {

// The captions the wizard puts on its buttons; each & marks the mnemonic letter.
const QString kNext = QStringLiteral("次へ(&N) >");
const QString kFinish = QStringLiteral("完了(&F)");
const QString kBack = QStringLiteral("< 戻る(&B)");

// A wizard form as the main window lays it out: header, pages, info line and the two buttons.
struct Form {
    QWidget window;
    // Created without a parent; the layouts built in the constructor make each a child of window,
    // which deletes them.
    QLabel* header = new QLabel;
    TxWizard* wizard = new TxWizard;
    QLabel* info = new QLabel;
    QPushButton* back = new QPushButton;
    QPushButton* next = new QPushButton;

    explicit Form(const QStringList& pages) {
        for (const QString& name : pages) {
            auto* text = new QLabel(QStringLiteral("%1 の内容").arg(name));
            text->setAlignment(Qt::AlignCenter);
            // Pages are added in list order, which is the order Next walks them.
            wizard->AddPage(name, text);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(back);
        buttons->addWidget(next);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(header);
        layout->addWidget(wizard, 1);
        layout->addWidget(info);
        layout->addLayout(buttons);
        window.resize(400, 240);
        // The buttons and labels are handed over after the layout, and the wizard sets their
        // captions and visibility from here on.
        wizard->SetNextButton(next);
        wizard->SetBackButton(back);
        wizard->SetLblHeader(header);
        wizard->SetLblInfo(info);
    }
    bool Show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// The arguments of every OnNextClick so far.
QList<bool> Finals(const QSignalSpy& spy) {
    QList<bool> finals;
    for (const auto& arguments : spy) {
        // Argument 0 of each emission is whether next was pressed on the last page.
        finals.append(arguments.at(0).toBool());
    }
    return finals;
}

} // namespace

class TestTxWizard : public QObject {
    Q_OBJECT

private slots:
    void singlePageFinishesAtOnce() {
        Form form({QStringLiteral("page1")});
        QVERIFY(form.Show());
        QSignalSpy nextClick(form.wizard, &TxWizard::OnNextClick);
        QCOMPARE(form.next->text(), kFinish);
        QVERIFY(form.back->isHidden());
        QCOMPARE(form.back->text(), kBack);

        QTest::mouseClick(form.next, Qt::LeftButton);
        QTest::mouseClick(form.next, Qt::LeftButton);

        // Each press on the only page emits true and leaves the page where it is.
        QCOMPARE(Finals(nextClick), (QList<bool>{true, true}));
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page1"));
        QCOMPARE(form.next->text(), kFinish);
        QVERIFY(zr::test::SaveScreenshot(&form.window, QStringLiteral("wizard-single-page")));
    }

    void walksForwardAndBack() {
        Form form({QStringLiteral("page1"), QStringLiteral("page2"), QStringLiteral("page3")});
        form.wizard->SetHeaderCaption(
            {QStringLiteral("ようこそ"), QStringLiteral("データ選択"), QStringLiteral("計算条件")});
        // Only two info captions for three pages, so the third page has none of its own.
        form.wizard->SetInfoCaption({QStringLiteral("[次へ]をクリックしてください。"),
                                     QStringLiteral("データを指定します。")});
        QVERIFY(form.Show());
        QSignalSpy nextClick(form.wizard, &TxWizard::OnNextClick);
        QSignalSpy backClick(form.wizard, &TxWizard::OnBackClick);
        QCOMPARE(form.header->text(), QStringLiteral("ようこそ"));
        QCOMPARE(form.next->text(), kNext);

        QTest::mouseClick(form.next, Qt::LeftButton);
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page2"));
        QCOMPARE(form.header->text(), QStringLiteral("データ選択"));
        QCOMPARE(form.info->text(), QStringLiteral("データを指定します。"));
        QVERIFY(!form.back->isHidden());
        QCOMPARE(form.next->text(), kNext);
        QVERIFY(zr::test::SaveScreenshot(&form.window, QStringLiteral("wizard-page2")));

        QTest::mouseClick(form.next, Qt::LeftButton);
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page3"));
        QCOMPARE(form.next->text(), kFinish);
        // No info entry for the third page: the line keeps what it showed.
        QCOMPARE(form.info->text(), QStringLiteral("データを指定します。"));

        QTest::mouseClick(form.next, Qt::LeftButton);
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page3"));
        // Two moves emit false; the press on the last page emits true and stays.
        QCOMPARE(Finals(nextClick), (QList<bool>{false, false, true}));

        QTest::mouseClick(form.back, Qt::LeftButton);
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page2"));
        QCOMPARE(form.next->text(), kNext);
        QVERIFY(!form.back->isHidden());
        QTest::mouseClick(form.back, Qt::LeftButton);
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page1"));
        QCOMPARE(form.header->text(), QStringLiteral("ようこそ"));
        QVERIFY(form.back->isHidden());
        QCOMPARE(backClick.count(), 2);
    }

    void backOnTheFirstPageHidesTheButton() {
        Form form({QStringLiteral("page1"), QStringLiteral("page2")});
        QVERIFY(form.Show());
        QSignalSpy backClick(form.wizard, &TxWizard::OnBackClick);
        // Shown by hand so the case can see Back on the first page hide it again.
        form.back->show();

        form.wizard->Back();

        QVERIFY(form.back->isHidden());
        QCOMPARE(form.wizard->ActivePage(), QStringLiteral("page1"));
        // Back on the first page still emits OnBackClick once, though the page does not change.
        QCOMPARE(backClick.count(), 1);
    }

    void refusedNextKeepsThePageAndItsCaption_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first page") << "page1" << kNext;
        QTest::newRow("last page") << "page3" << kFinish;
    }

    void refusedNextKeepsThePageAndItsCaption() {
        QFETCH(QString, page);
        QFETCH(QString, caption);

        Form form({QStringLiteral("page1"), QStringLiteral("page2"), QStringLiteral("page3")});
        QVERIFY(form.Show());
        // Next is called directly, without the click handler, until the row's page is active.
        while (form.wizard->ActivePage() != page) {
            form.wizard->Next();
        }
        const bool backHidden = form.back->isHidden();
        int asked = 0;
        // A check that refuses may have touched the button on the way (a message box's keys).
        form.wizard->SetOnNextClicking([&asked, &form] {
            ++asked;
            form.next->setText(QStringLiteral("changed"));
            return false;
        });
        QSignalSpy nextClick(form.wizard, &TxWizard::OnNextClick);

        QTest::mouseClick(form.next, Qt::LeftButton);

        QCOMPARE(asked, 1);
        QCOMPARE(form.wizard->ActivePage(), page);
        // The caption is restored even though the refusing check changed it.
        QCOMPARE(form.next->text(), caption);
        QCOMPARE(form.back->isHidden(), backHidden);
        // A refused next emits nothing.
        QCOMPARE(nextClick.count(), 0);
    }

    void deletedPagesKeepTheOthersInOrder() {
        // Added out of numeric order, so the order kept after deletion is insertion order, not
        // sorted order.
        Form form({"page1", "page2", "page3", "page10", "page6", "page7", "page9", "page8", "page4",
                   "page5"});
        // "nosuchpage" is not a page, and deleting it must leave the others as they were.
        for (const char* unused : {"page6", "page7", "page8", "page10", "page4", "nosuchpage"}) {
            form.wizard->DeletePage(QString::fromLatin1(unused));
        }
        QCOMPARE(form.wizard->PageNames(),
                 (QStringList{"page1", "page2", "page3", "page9", "page5"}));
        QVERIFY(form.wizard->Page(QStringLiteral("page4")) == nullptr);

        QVERIFY(form.Show());
        QSignalSpy nextClick(form.wizard, &TxWizard::OnNextClick);
        QStringList visited{form.wizard->ActivePage()};
        // Stops after the first Next that emits true, or after ten steps at most: five pages take
        // four moves and one final press, so page5 is visited twice.
        for (int step = 0; step < 10 && (nextClick.isEmpty() || !nextClick.last().at(0).toBool());
             ++step) {
            form.wizard->Next();
            visited.append(form.wizard->ActivePage());
        }
        QCOMPARE(visited, (QStringList{"page1", "page2", "page3", "page9", "page5", "page5"}));
    }
};

// Builds the application and runs the private slots as test functions in declaration order.
QTEST_MAIN(TestTxWizard)
#include "TestTxWizard.moc"
