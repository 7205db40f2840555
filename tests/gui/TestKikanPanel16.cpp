/*
 * Puts the sixteen-cell period panel on a small form and checks its captions, enabled cells, Stno
 * and Edno selection, OnMouseUp signal, colours and layout. Cells are found as child labels named
 * No1 to No16 and are pressed at their centres. SetKikan, given a closing day, first-use date,
 * period end and period start, decides the captions and which cells can be reached; the mouse,
 * keyboard and setter cases each check that the selection stays inside that range. A keyboard
 * selection is reported through OnMouseUp only once Enter or a focus change commits it. Most cases
 * save a screenshot named after the data row.
 */
#include "Screenshot.h"
#include "gui/controls/TxKikanPanel16.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Lets Date values travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(zr::Date)

using zr::Date;
using zr::TxKikanPanel16;

namespace {

// The panel on a small form with a second control to move the focus to.
struct Form {
    QWidget window;
    TxKikanPanel16* panel;
    QLineEdit* next;

    // The layout is set on window and reparents panel and next to it, so both are deleted along
    // with window.
    Form() : panel(new TxKikanPanel16), next(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(panel);
        layout->addWidget(next);
    }
    // Focus only lives in the active window.
    bool Show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

QLabel* Cell(const TxKikanPanel16& panel, int cell) {
    // Cells are counted from 0 here while their object names start at No1, so cell 15 is the label
    // No16.
    return panel.findChild<QLabel*>(QStringLiteral("No%1").arg(cell + 1));
}

// The sixteen captions with "_" for an empty cell.
QString Captions(const TxKikanPanel16& panel) {
    QStringList texts;
    for (int i = 0; i < TxKikanPanel16::kCellCount; ++i) {
        const QString text = Cell(panel, i)->text();
        texts.append(text.isEmpty() ? QStringLiteral("_") : text);
    }
    return texts.join(QLatin1Char(' '));
}

// Cells the user can pick, as "first-last".
QString EnabledCells(const TxKikanPanel16& panel) {
    // first keeps the lowest enabled index and last the highest, so a gap inside the range is not
    // reported; with no enabled cell the result is "-1--1".
    int first = -1;
    int last = -1;
    for (int i = 0; i < TxKikanPanel16::kCellCount; ++i) {
        // isEnabledTo(&panel) checks only the cell's own state up to the panel, so a disabled
        // panel or window does not affect it.
        if (Cell(panel, i)->isEnabledTo(&panel)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    return QStringLiteral("%1-%2").arg(first).arg(last);
}

QPoint CentreOf(const TxKikanPanel16& panel, int cell) {
    return Cell(panel, cell)->geometry().center();
}

void SetAprilToMarch(TxKikanPanel16& panel, Date firstUse = Date::FromYmd(2024, 4, 1)) {
    // The year runs from 1 April 2024 to 31 March 2025; only firstUse varies between callers.
    panel.SetKikan(99, firstUse, Date::FromYmd(2025, 3, 31), Date::FromYmd(2024, 4, 1));
}

// Presses on one cell, passes over every cell on the way and releases on the other.
void Drag(TxKikanPanel16& panel, int from, int to) {
    QTest::mousePress(&panel, Qt::LeftButton, {}, CentreOf(panel, from));
    // The moves visit each cell strictly after from, ending on to itself, so the panel sees every
    // cell in order; when from equals to, no move is made at all.
    const int step = to >= from ? 1 : -1;
    for (int cell = from + step; cell != to + step; cell += step) {
        QTest::mouseMove(&panel, CentreOf(panel, cell));
    }
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, CentreOf(panel, to));
}

} // namespace

class TestKikanPanel16 : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheCalendarYear() {
        TxKikanPanel16 panel;
        // By default the captions run January to December, with a dot cell after every three
        // months and a settlement cell last, sixteen cells in all.
        QCOMPARE(Captions(panel), QStringLiteral("1 2 3 ・ 4 5 6 ・ 7 8 9 ・ 10 11 12 決"));
        QCOMPARE(panel.Stno(), 0);
        QCOMPARE(panel.Edno(), 15);
        QCOMPARE(panel.LastNo(), 15);
        // 242 by 22 is the size whose spare width the last test divides up.
        QCOMPARE(panel.size(), QSize(242, 22));
        QCOMPARE(panel.BackColor(), QColor(0, 0, 128));
        QCOMPARE(panel.DisabelColor(), QColor(192, 192, 192));
        QCOMPARE(panel.KakuteiBackColor(), QColor(255, 128, 64)); // 4227327 is $4080FF, BGR
        QVERIFY(panel.KikanMove() && panel.KESSAN() && !panel.KakuteiMode());
        // The tag property holds the cell's 0-based index.
        QCOMPARE(Cell(panel, 15)->property("tag").toInt(), 15);
    }

    void setUpOfOneYear_data() {
        QTest::addColumn<int>("closingDay");
        QTest::addColumn<Date>("firstUse");
        QTest::addColumn<Date>("periodEnd");
        QTest::addColumn<Date>("periodStart");
        QTest::addColumn<bool>("kessan");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("stno");
        QTest::addColumn<int>("edno");
        QTest::addColumn<int>("lastNo");
        QTest::addColumn<int>("edMonthNo");

        const QString aprilToMarch = QStringLiteral("4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決");
        const Date april1 = Date::FromYmd(2024, 4, 1);
        const Date march31 = Date::FromYmd(2025, 3, 31);
        // After the captions come the enabled range, then Stno, Edno, LastNo and EdMonthNo.
        QTest::newRow("April to March") << 99 << april1 << march31 << april1 << true << aprilToMarch
                                        << "0-15" << 0 << 15 << 15 << 15;
        // First use in October makes cell 8, captioned 10, the first reachable cell: dot cells 3
        // and 7 sit before it.
        QTest::newRow("first use in October")
            << 99 << Date::FromYmd(2024, 10, 15) << march31 << april1 << true << aprilToMarch
            << "8-15" << 8 << 15 << 15 << 15;

        // Months closing on the 25th run from the 26th: 25 June is the third month, 26 June
        // the fourth, which comes after the first settlement cell.
        const Date start26 = Date::FromYmd(2024, 3, 26);
        const Date end25 = Date::FromYmd(2025, 3, 25);
        const struct {
            const char* name;
            Date firstUse;
            int cell;
        } closing25[] = {
            {"closing day 25, first day", start26, 0},
            {"closing day 25, 25 April", Date::FromYmd(2024, 4, 25), 0},
            {"closing day 25, 26 April", Date::FromYmd(2024, 4, 26), 1},
            {"closing day 25, 25 June", Date::FromYmd(2024, 6, 25), 2},
            {"closing day 25, 26 June", Date::FromYmd(2024, 6, 26), 4},
        };
        // 25 April still falls in the month that began on 26 March, cell 0; 26 April starts month
        // two, cell 1; 26 June starts month four, placed after dot cell 3, hence cell 4.
        for (const auto& row : closing25) {
            QTest::newRow(row.name)
                << 25 << row.firstUse << end25 << start26 << true << aprilToMarch
                << QStringLiteral("%1-15").arg(row.cell) << row.cell << 15 << 15 << 15;
        }

        const Date december31 = Date::FromYmd(2024, 12, 31);
        // A year ending 31 December has nine months: the settlement cell moves up to 11, the last
        // four cells stay empty, and Edno and LastNo become 11 while EdMonthNo stays 15.
        QTest::newRow("nine months") << 99 << april1 << december31 << april1 << true
                                     << "4 5 6 ・ 7 8 9 ・ 10 11 12 決 _ _ _ _"
                                     << "0-11" << 0 << 11 << 11 << 15;
        // Without KESSAN the settlement cell is emptied and cannot be reached, so the selection
        // ends at cell 10 while LastNo stays 11.
        QTest::newRow("nine months without settlement")
            << 99 << april1 << december31 << april1 << false
            << "4 5 6 ・ 7 8 9 ・ 10 11 12 _ _ _ _ _"
            << "0-10" << 0 << 10 << 11 << 10;
    }

    void setUpOfOneYear() {
        QFETCH(int, closingDay);
        QFETCH(Date, firstUse);
        QFETCH(Date, periodEnd);
        QFETCH(Date, periodStart);
        QFETCH(bool, kessan);

        Form form;
        form.panel->SetKESSAN(kessan);
        form.panel->SetKikan(closingDay, firstUse, periodEnd, periodStart);
        QVERIFY(form.Show());

        QTEST(Captions(*form.panel), "captions");
        QTEST(EnabledCells(*form.panel), "enabled");
        QTEST(form.panel->Stno(), "stno");
        QTEST(form.panel->Edno(), "edno");
        QTEST(form.panel->LastNo(), "lastNo");
        QTEST(form.panel->EdMonthNo(), "edMonthNo");
        QVERIFY(zr::test::SaveScreenshot(form.panel,
                                         QStringLiteral("kikan-setup-") + QTest::currentDataTag()));
    }

    void mouseSelection_data() {
        QTest::addColumn<bool>("kikanMove");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("released");
        QTest::addColumn<int>("stno");
        QTest::addColumn<int>("edno");

        QTest::newRow("drag to the right") << true << 2 << 9 << 2 << 9;
        // A drag to the left still leaves Stno at or below Edno.
        QTest::newRow("drag to the left") << true << 9 << 2 << 2 << 9;
        QTest::newRow("single cell") << true << 5 << 5 << 5 << 5;
        // Without KikanMove a drag selects only the cell where it was pressed.
        QTest::newRow("without KikanMove") << false << 2 << 9 << 2 << 2;
    }

    void mouseSelection() {
        QFETCH(bool, kikanMove);
        QFETCH(int, pressed);
        QFETCH(int, released);

        Form form;
        SetAprilToMarch(*form.panel);
        form.panel->SetKikanMove(kikanMove);
        QVERIFY(form.Show());
        // The spy is made after set-up, so only the drag's release is counted.
        QSignalSpy mouseUp(form.panel, &TxKikanPanel16::OnMouseUp);

        Drag(*form.panel, pressed, released);

        QCOMPARE(mouseUp.count(), 1);
        QTEST(form.panel->Stno(), "stno");
        QTEST(form.panel->Edno(), "edno");
        // Pressing on the panel moves the focus to it.
        QVERIFY(form.panel->hasFocus());
        QVERIFY(zr::test::SaveScreenshot(form.panel,
                                         QStringLiteral("kikan-mouse-") + QTest::currentDataTag()));
    }

    void mouseIgnoresCellsOutsideTheYear() {
        Form form;
        // First use on 1 October disables cells 0 to 7, so Stno can never go below 8.
        SetAprilToMarch(*form.panel, Date::FromYmd(2024, 10, 1));
        QVERIFY(form.Show());
        QSignalSpy mouseUp(form.panel, &TxKikanPanel16::OnMouseUp);

        // Dragging from 10 back over disabled cells clamps the selection to 8-10 and still sends
        // one OnMouseUp.
        Drag(*form.panel, 10, 2); // over the disabled first half
        QCOMPARE(form.panel->Stno(), 8);
        QCOMPARE(form.panel->Edno(), 10);

        // A click on disabled cell 4 changes nothing and sends no signal, as the unchanged count
        // of 1 shows.
        QTest::mouseClick(form.panel, Qt::LeftButton, {}, CentreOf(*form.panel, 4));
        QCOMPARE(form.panel->Stno(), 8);
        QCOMPARE(form.panel->Edno(), 10);
        QCOMPARE(mouseUp.count(), 1);
    }

    void keyboardSelection_data() {
        QTest::addColumn<bool>("kikanMove");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<int>("stno");
        QTest::addColumn<int>("edno");

        // Returns a list of the same key clicked times times with the given modifiers.
        const auto keys = [](Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {}) {
            QTestEventList events;
            for (int i = 0; i < times; ++i) {
                events.addKeyClick(key, modifiers);
            }
            return events;
        };
        // The year starts in October: cells 0 to 7 are out of reach.
        QTest::newRow("Shift+Right extends")
            << true << 10 << keys(Qt::Key_Right, 2, Qt::ShiftModifier) << 10 << 12;
        // From cell 10, four Shift+Left presses reach 8 and stop, leaving 8-10 anchored at the
        // clicked cell.
        QTest::newRow("Shift+Left stops at the first period")
            << true << 10 << keys(Qt::Key_Left, 4, Qt::ShiftModifier) << 8 << 10;
        QTest::newRow("Left stops at the first period")
            << true << 9 << keys(Qt::Key_Left, 3) << 8 << 8;
        // From 13, two Right presses reach 15 and the other three change nothing.
        QTest::newRow("Right stops at the last cell")
            << true << 13 << keys(Qt::Key_Right, 5) << 15 << 15;
        QTestEventList collapse = keys(Qt::Key_Right, 2, Qt::ShiftModifier);
        collapse.addKeyClick(Qt::Key_Left);
        // Shift+Right twice gives 10-12; the plain Left then collapses the selection to the single
        // cell 11, one left of the end that moved.
        QTest::newRow("arrow without Shift leaves a single cell")
            << true << 10 << collapse << 11 << 11;
        // Without KikanMove Shift is ignored, so two presses move the single cell from 9 to 11.
        QTest::newRow("Shift without KikanMove moves one cell")
            << false << 9 << keys(Qt::Key_Right, 2, Qt::ShiftModifier) << 11 << 11;
    }

    void keyboardSelection() {
        QFETCH(bool, kikanMove);
        QFETCH(int, clicked);
        QFETCH(QTestEventList, keys);

        Form form;
        SetAprilToMarch(*form.panel, Date::FromYmd(2024, 10, 1));
        form.panel->SetKikanMove(kikanMove);
        QVERIFY(form.Show());
        // The click sets the selection and gives the panel the focus; the spy is made afterwards
        // so the click's own OnMouseUp is not counted.
        QTest::mouseClick(form.panel, Qt::LeftButton, {}, CentreOf(*form.panel, clicked));
        QSignalSpy mouseUp(form.panel, &TxKikanPanel16::OnMouseUp);

        keys.simulate(form.panel);

        QTEST(form.panel->Stno(), "stno");
        QTEST(form.panel->Edno(), "edno");
        QCOMPARE(mouseUp.count(), 0); // not committed until Enter or leaving
        QVERIFY(zr::test::SaveScreenshot(form.panel,
                                         QStringLiteral("kikan-keys-") + QTest::currentDataTag()));
    }

    void keyboardSelectionIsCommitted() {
        Form form;
        SetAprilToMarch(*form.panel);
        QVERIFY(form.Show());
        QSignalSpy mouseUp(form.panel, &TxKikanPanel16::OnMouseUp);
        form.panel->setFocus();

        // Leaving without having pressed an arrow commits nothing.
        form.next->setFocus();
        QCOMPARE(mouseUp.count(), 0);

        form.panel->setFocus();
        QTest::keyClick(form.panel, Qt::Key_Left);
        // One plain Left from the full 0-15 selection leaves only cell 14, and leaving by Tab
        // commits it with one OnMouseUp.
        form.next->setFocus(Qt::TabFocusReason);
        QCOMPARE(mouseUp.count(), 1);
        QCOMPARE(form.panel->Stno(), 14);
        QCOMPARE(form.panel->Edno(), 14);

        form.panel->setFocus();
        QTest::keyClick(form.panel, Qt::Key_Left);
        // Return commits the pending move from 14 to 13 and also passes the focus on to the next
        // control.
        QTest::keyClick(form.panel, Qt::Key_Return);
        QCOMPARE(mouseUp.count(), 2);
        QCOMPARE(form.panel->Stno(), 13);
        QVERIFY(form.next->hasFocus());
        form.next->setFocus(); // a second leave has nothing pending any more
        QCOMPARE(mouseUp.count(), 2);
    }

    // Tab shows where it is: the frame turns the highlight colour while the panel has the focus.
    void theFocusIsMarkedOnTheFrame() {
        Form form;
        SetAprilToMarch(*form.panel);
        QVERIFY(form.Show());
        // The frame is sampled at x 0, halfway down, which lies outside every cell because the
        // first cell starts at x 4.
        const QColor highlight = form.panel->palette().color(QPalette::Highlight);
        const auto frameColour = [&form] {
            return form.panel->grab().toImage().pixelColor(0, form.panel->height() / 2);
        };
        form.next->setFocus(Qt::TabFocusReason);
        QVERIFY(frameColour() != highlight);
        // Backtab from next brings the focus back by keyboard, as Tab navigation does.
        QTest::keyClick(form.next, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(form.panel->hasFocus());
        QCOMPARE(frameColour(), highlight);
        QVERIFY(zr::test::SaveScreenshot(&form.window, QStringLiteral("kikan-panel-focused")));
        QTest::keyClick(form.panel, Qt::Key_Tab);
        QVERIFY(!form.panel->hasFocus());
        QVERIFY(frameColour() != highlight);
    }

    void settersKeepTheSelectionInTheYear() {
        TxKikanPanel16 panel;
        panel.SetKikan(99, Date::FromYmd(2024, 4, 1), Date::FromYmd(2024, 12, 31),
                       Date::FromYmd(2024, 4, 1));
        // An Edno past LastNo is clamped to LastNo, which is 11 for a nine-month year.
        panel.SetEdno(20);
        QCOMPARE(panel.Edno(), panel.LastNo());
        QCOMPARE(panel.Edno(), 11);

        panel.SetStno(4);
        // Turning KikanMove off collapses the selection to Stno, so Edno becomes 4.
        panel.SetKikanMove(false);
        QCOMPARE(panel.Edno(), 4);

        // Turning KESSAN off empties and disables the settlement cell, here cell 11; turning it
        // back on restores both.
        panel.SetKESSAN(false);
        QVERIFY(!Cell(panel, 11)->isEnabledTo(&panel));
        QVERIFY(Cell(panel, 11)->text().isEmpty());
        panel.SetKESSAN(true);
        QVERIFY(Cell(panel, 11)->isEnabledTo(&panel));
        QCOMPARE(Cell(panel, 11)->text(), QStringLiteral("決"));
    }

    void cellColours_data() {
        QTest::addColumn<Date>("firstUse");
        QTest::addColumn<int>("stno");
        QTest::addColumn<int>("edno");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("colours");

        // S selected, B button face, K confirmed, V silver
        const Date april = Date::FromYmd(2024, 4, 1);
        QTest::newRow("selection") << april << 2 << 5 << 0 << true << "BBSSSSBBBBBBBBBB";
        // KakuteiMNo 4 colours cells 0 to 3 as confirmed.
        QTest::newRow("confirmed cells") << april << 6 << 9 << 4 << true << "KKKKBBSSSSBBBBBB";
        // Where the selection overlaps confirmed cells, in cells 2 and 3, the selection colour
        // wins.
        QTest::newRow("selection over confirmed cells")
            << april << 2 << 5 << 4 << true << "KKSSSSBBBBBBBBBB";
        // A disabled panel draws the selected cells in silver instead of BackColor.
        QTest::newRow("disabled panel") << april << 2 << 5 << 0 << false << "BBVVVVBBBBBBBBBB";
        QTest::newRow("year starting in October")
            << Date::FromYmd(2024, 10, 1) << 8 << 15 << 0 << true << "BBBBBBBBSSSSSSSS";
    }

    void cellColours() {
        QFETCH(Date, firstUse);
        QFETCH(int, stno);
        QFETCH(int, edno);
        QFETCH(int, confirmed);
        QFETCH(bool, enabled);
        QFETCH(QString, colours);

        Form form;
        SetAprilToMarch(*form.panel, firstUse);
        // KakuteiMode is turned on only for rows that have confirmed cells.
        form.panel->SetKakuteiMode(confirmed > 0);
        form.panel->SetKakuteiMNo(confirmed);
        form.panel->SetStno(stno);
        form.panel->SetEdno(edno);
        form.panel->setEnabled(enabled);
        QVERIFY(form.Show());

        const QColor buttonFace = form.panel->palette().color(QPalette::Button);
        const QImage image = form.panel->grab().toImage();
        for (int i = 0; i < TxKikanPanel16::kCellCount; ++i) {
            const QColor expected = colours[i] == QLatin1Char('S') ? form.panel->BackColor()
                                    : colours[i] == QLatin1Char('K')
                                        ? form.panel->KakuteiBackColor()
                                    : colours[i] == QLatin1Char('V') ? QColor(192, 192, 192)
                                                                     : buttonFace;
            // The pixel is taken one in from the cell's top-left corner, inside the cell.
            const QPoint corner = Cell(*form.panel, i)->geometry().topLeft() + QPoint(1, 1);
            QVERIFY2(image.pixelColor(corner) == expected,
                     qPrintable(QStringLiteral("cell %1").arg(i)));
        }
        QVERIFY(zr::test::SaveScreenshot(form.panel, QStringLiteral("kikan-colours-") +
                                                         QTest::currentDataTag()));
    }

    void layout_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("lastCell");

        // A resize snaps the width down to 8 plus sixteen equal cells: (300 - 8) / 16 gives 18, so
        // 8 + 288 = 296; (250 - 8) / 16 gives 15, so 8 + 240 = 248.
        QTest::newRow("wider") << 300 << 296 << 18 << 18;
        QTest::newRow("narrower") << 250 << 248 << 15 << 15;
    }

    void layout() {
        QFETCH(int, requested);

        Form form;
        QVERIFY(form.Show());
        form.panel->resize(requested, 30);

        QTEST(form.panel->width(), "width");
        QTEST(Cell(*form.panel, 0)->width(), "firstCell");
        QTEST(Cell(*form.panel, 15)->width(), "lastCell");
        // Cells start at x 4 and y 3 and are the panel's height less 6: 24 high in a 30-high
        // panel.
        QCOMPARE(Cell(*form.panel, 0)->geometry(), QRect(4, 3, Cell(*form.panel, 0)->width(), 24));
        QCOMPARE(Cell(*form.panel, 15)->geometry().right(), form.panel->width() - 5);
    }

    void layoutAtCreationSharesTheSpareWidth() {
        TxKikanPanel16 panel; // 242 wide: ten cells get one of the ten spare pixels each
        // At 242 wide the cells share 234 pixels: 16 × 14 = 224 leaves 10, which go to cells 0 to
        // 9, so those are 15 wide and the rest 14, and cell 15 ends at 237, which is 242 - 5.
        QCOMPARE(Cell(panel, 0)->geometry(), QRect(4, 3, 15, 16));
        QCOMPARE(Cell(panel, 9)->width(), 15);
        QCOMPARE(Cell(panel, 10)->width(), 14);
        QCOMPARE(Cell(panel, 15)->geometry().right(), 237);
    }
};

QTEST_MAIN(TestKikanPanel16)
#include "TestKikanPanel16.moc"
