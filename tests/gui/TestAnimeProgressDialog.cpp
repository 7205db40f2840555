/*
 * Qt Test cases for TxAnimeProgressDialog, the component that puts up a TxProgressForm window
 * while work runs. Each case sets the dialog up with setters, calls Show with or without an owner
 * window, and inspects the form through Handle. The cases cover the animation source, where the
 * label and Cancel button sit, the cancel flag, disabling and centring over the owner, scaling
 * with the owner's font, and a modal mode in which an OnShow callback runs while the form is up.
 * Close or destruction must clear Handle and re-enable the owner. Most visual states are also
 * saved as screenshots.
 */
#include "Screenshot.h"
#include "gui/controls/TxAnimeProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using zr::TCommonAVI;
using zr::TxAnimeProgressDialog;
using zr::TxLabelPosition;
using zr::TxProgressForm;

// Registered so the enums can be data columns read back with QFETCH.
Q_DECLARE_METATYPE(TCommonAVI)
Q_DECLARE_METATYPE(TxLabelPosition)

namespace {

// A path that cannot exist, so loading an animation file from it fails.
const QString kMissingFile = QStringLiteral("/nonexistent/progress.gif");

// An owner window that is on the screen, as the main form is when work starts.
struct Owner {
    QWidget window;
    // A pointSize of 0 keeps the default font; a larger size makes the owner's text taller, which
    // the scaling test relies on.
    explicit Owner(int pointSize = 0) {
        window.resize(500, 300);
        if (pointSize > 0) {
            QFont font = window.font();
            font.setPointSize(pointSize);
            window.setFont(font);
        }
    }
    // The owner must really be exposed: a hidden owner is ignored by Show.
    bool Show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// Scans all top-level widgets, so it still finds a progress form that lingers after Handle has
// been cleared.
bool AnyProgressWindowVisible() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TxProgressForm*>(window) != nullptr && window->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestAnimeProgressDialog : public QObject {
    Q_OBJECT

private slots:
    // A working file wins over the stock animation and shows a movie. A missing file falls back to
    // the stock busy bar when one is set. With neither, nothing animates.
    void animationSources_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TCommonAVI>("stock");
        QTest::addColumn<bool>("movie");
        QTest::addColumn<bool>("bar");

        const QString shipped = TxAnimeProgressDialog::ProgressAnimationFile();
        QTest::newRow("shipped animation") << shipped << TCommonAVI::aviNone << true << false;
        QTest::newRow("file wins over stock") << shipped << TCommonAVI::aviBusy << true << false;
        QTest::newRow("missing file") << kMissingFile << TCommonAVI::aviNone << false << false;
        QTest::newRow("missing file, stock")
            << kMissingFile << TCommonAVI::aviBusy << false << true;
        QTest::newRow("stock") << QString() << TCommonAVI::aviBusy << false << true;
    }

    void animationSources() {
        QFETCH(QString, file);
        QFETCH(TCommonAVI, stock);
        QFETCH(bool, movie);
        QFETCH(bool, bar);

        TxAnimeProgressDialog dialog;
        dialog.SetCaption(QStringLiteral("接続中"));
        dialog.SetInfoLabel(QStringLiteral("会計データに接続中です…"));
        dialog.SetAviFile(file);
        dialog.SetCommonAVI(stock);
        dialog.SetCancelBtnShow(false);
        // With no owner, the form is expected to stay on top of other windows.
        dialog.Show(nullptr);

        TxProgressForm* form = dialog.Handle();
        QVERIFY(form != nullptr && form->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QStringLiteral("接続中"));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(form->AnimationLabel()->movie() != nullptr, movie);
        QCOMPARE(form->BusyBar()->isVisible(), bar);
        // The animation runs exactly when either source is present, and AnimeActive reports the
        // same.
        QCOMPARE(form->AnimationRunning(), movie || bar);
        QCOMPARE(dialog.AnimeActive(), movie || bar);
        QVERIFY(
            zr::test::SaveScreenshot(form, QStringLiteral("progress-") + QTest::currentDataTag()));

        // Switching the animation off stops it. Close then destroys the form, leaving Handle null.
        dialog.SetAnimeActive(false);
        QVERIFY(!form->AnimationRunning());
        dialog.Close();
        QVERIFY(dialog.Handle() == nullptr);
    }

    void labelPlacement_data() {
        QTest::addColumn<TxLabelPosition>("position");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QPoint>("label");
        QTest::addColumn<int>("animationTop");

        // The form is 380x100. Removing the Cancel button moves the label down 18 pixels (24 to
        // 42, 52 to 70) and the animation down 14 (16 to 30). In the bottom layout the label sits
        // 28 pixels lower than in the right layout and starts at x 20 instead of 60.
        QTest::newRow("right, cancel") << TxLabelPosition::xlpRight << true << QPoint(60, 24) << 16;
        QTest::newRow("bottom, cancel")
            << TxLabelPosition::xlpBottom << true << QPoint(20, 52) << 16;
        // Without the button the text sits about the middle of the 100-pixel window.
        QTest::newRow("right, no cancel")
            << TxLabelPosition::xlpRight << false << QPoint(60, 42) << 30;
        QTest::newRow("bottom, no cancel")
            << TxLabelPosition::xlpBottom << false << QPoint(20, 70) << 30;
    }

    void labelPlacement() {
        QFETCH(TxLabelPosition, position);
        QFETCH(bool, cancel);

        TxAnimeProgressDialog dialog;
        dialog.SetCaption(QStringLiteral("共有データ受信中"));
        dialog.SetInfoLabel(QStringLiteral("共有データから受信中…"));
        dialog.SetAviFile(TxAnimeProgressDialog::ProgressAnimationFile());
        dialog.SetLabelPosition(position);
        dialog.SetCancelBtnShow(cancel);
        dialog.Show(nullptr);
        TxProgressForm* form = dialog.Handle();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        QCOMPARE(form->size(), QSize(380, 100));
        QTEST(form->InfoLabel()->pos(), "label");
        // Label width is fixed at 300; its height is one line of the form's font.
        QCOMPARE(form->InfoLabel()->size(), QSize(300, form->fontMetrics().height()));
        QTEST(form->AnimationLabel()->y(), "animationTop");
        QCOMPARE(form->CancelButton()->isVisible(), cancel);
        if (cancel) {
            // Centred horizontally: (380 - 76) / 2 = 152; its bottom is at 67 + 23 = 90, 10 pixels
            // above the window's edge.
            QCOMPARE(form->CancelButton()->geometry(), QRect(152, 67, 76, 23));
            QCOMPARE(form->CancelButton()->text(), QStringLiteral("キャンセル"));
        }
        QVERIFY(zr::test::SaveScreenshot(form, QStringLiteral("progress-label-") +
                                                   QTest::currentDataTag()));
    }

    // A click only sets the flag and leaves the form open; Close followed by a fresh Show starts
    // with the flag cleared again.
    void cancelButtonSetsTheFlag() {
        TxAnimeProgressDialog dialog;
        dialog.Show(nullptr);
        QVERIFY(!dialog.Cancelled());
        QTest::mouseClick(dialog.Handle()->CancelButton(), Qt::LeftButton);
        QVERIFY(dialog.Cancelled());
        QVERIFY(dialog.Handle()->isVisible()); // the work decides when to stop

        dialog.Close();
        dialog.Show(nullptr);
        QVERIFY(!dialog.Cancelled());
    }

    // With a visible owner, Show disables the owner and drops the stay-on-top flag. It also
    // centres the form on the owner, within 4 pixels of summed x and y offset. Close re-enables
    // the owner and emits OnClose exactly once.
    void ownerDisabledWhileShown() {
        Owner owner;
        QVERIFY(owner.Show());
        TxAnimeProgressDialog dialog;
        QSignalSpy closed(&dialog, &TxAnimeProgressDialog::OnClose);
        dialog.SetInfoLabel(QStringLiteral("共有データへ送信中…"));
        dialog.Show(&owner.window);

        QCOMPARE(dialog.ParentHandle(), &owner.window);
        QVERIFY(!owner.window.isEnabled());
        TxProgressForm* form = dialog.Handle();
        QVERIFY(form->isVisible());
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The progress window itself stays usable over its disabled owner.
        QVERIFY(form->CancelButton()->isEnabled());
        const QPoint offCentre =
            form->frameGeometry().center() - owner.window.frameGeometry().center();
        QVERIFY(offCentre.manhattanLength() <= 4);

        dialog.Close();
        QVERIFY(owner.window.isEnabled());
        QVERIFY(dialog.Handle() == nullptr);
        QVERIFY(!dialog.Active());
        QCOMPARE(closed.count(), 1);

        // Freeing the component while shown gives the owner back too.
        auto* shown = new TxAnimeProgressDialog;
        shown->Show(&owner.window);
        QVERIFY(!owner.window.isEnabled());
        // Deleting the component while it is shown re-enables the owner at once; the window may
        // disappear later, so the check polls with QTRY_VERIFY.
        delete shown;
        QVERIFY(owner.window.isEnabled());
        QTRY_VERIFY(!AnyProgressWindowVisible());
    }

    // An owner that was never shown is treated as no owner: it is not recorded, stays enabled, and
    // the form stays on top.
    void hiddenOwnerIsNotDisabled() {
        Owner owner; // never shown
        TxAnimeProgressDialog dialog;
        dialog.Show(&owner.window);
        QVERIFY(dialog.ParentHandle() == nullptr);
        QVERIFY(owner.window.isEnabled());
        QVERIFY(dialog.Handle()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void scalesWithTheOwnersFont() {
        Owner owner(18);
        QVERIFY(owner.Show());
        TxAnimeProgressDialog dialog;
        dialog.SetInfoLabel(QStringLiteral("連動データの作成中です…"));
        dialog.SetCancelBtnShow(false);
        dialog.Show(&owner.window);
        TxProgressForm* form = dialog.Handle();

        // Ratio of the 18-point owner's line height to the default form's. For example, a ratio of
        // 2 would expect a 760x200 form with the label at (120, 84) and 600 wide, which is the
        // right-hand, no-Cancel layout scaled.
        const double scale = static_cast<double>(QFontMetrics(owner.window.font()).height()) /
                             QFontMetrics(TxProgressForm().font()).height();
        QVERIFY(scale > 1.5);
        QCOMPARE(form->size(), QSize(qRound(380 * scale), qRound(100 * scale)));
        QCOMPARE(form->InfoLabel()->pos(), QPoint(qRound(60 * scale), qRound(42 * scale)));
        QCOMPARE(form->InfoLabel()->width(), qRound(300 * scale));
        QVERIFY(zr::test::SaveScreenshot(form, QStringLiteral("progress-large-font")));
    }

    // With an OnShow callback, Show runs the form modally. The callback sees the form visible and
    // modal, and Show returns only after the form has closed: Handle is null, the owner is
    // enabled, and OnClose has fired once.
    void modalWorkRunsWhileShown() {
        Owner owner;
        QVERIFY(owner.Show());
        TxAnimeProgressDialog dialog;
        QSignalSpy closed(&dialog, &TxAnimeProgressDialog::OnClose);
        dialog.SetCaption(QStringLiteral("連動データの作成中"));
        dialog.SetAviFile(TxAnimeProgressDialog::ProgressAnimationFile());
        bool shownDuringWork = false;
        bool modalDuringWork = false;
        dialog.SetOnShow([&](TxAnimeProgressDialog& self) {
            shownDuringWork = self.Handle() != nullptr && self.Handle()->isVisible();
            modalDuringWork = self.Handle() != nullptr && self.Handle()->isModal();
            self.SetInfoLabel(QStringLiteral("連動データの作成中です…"));
            QVERIFY(zr::test::SaveScreenshot(self.Handle(), QStringLiteral("progress-modal")));
        });

        dialog.Show(&owner.window);

        QVERIFY(shownDuringWork);
        QVERIFY(modalDuringWork);
        QVERIFY(dialog.Handle() == nullptr);
        QVERIFY(owner.window.isEnabled());
        QCOMPARE(closed.count(), 1);
    }

    // An exception thrown in OnShow must come out of Show only after the form has gone.
    void modalErrorReachesTheCallerAfterClosing() {
        TxAnimeProgressDialog dialog;
        dialog.SetOnShow([](TxAnimeProgressDialog&) {
            throw std::runtime_error("データベースに接続できません");
        });
        bool caught = false;
        try {
            dialog.Show(nullptr);
        } catch (const std::runtime_error& error) {
            caught = true;
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("データベースに接続できません"));
            QVERIFY(dialog.Handle() == nullptr);
            QVERIFY(!AnyProgressWindowVisible());
        }
        QVERIFY(caught);

        // The stored error is raised once: the next run starts clean.
        dialog.SetOnShow([](TxAnimeProgressDialog&) {});
        dialog.Show(nullptr);
    }
};

QTEST_MAIN(TestAnimeProgressDialog)
#include "TestAnimeProgressDialog.moc"
