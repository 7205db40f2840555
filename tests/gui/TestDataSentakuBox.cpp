/*
 * GUI tests for TDataSentakuBox, the dialog that picks a data set, plus one for TDataStateBox.
 * They run on a private copy of a demo installation. Open copies it, points the data list in
 * qdaccdef.fdb at the copy, builds an AppContext and TDM, logs operator 11 on, and installs a
 * data-check hook. Start passes start parameters as "Name=value" lines, prepares the box and shows
 * it. Tests drive the box with F12 (choose) and Escape (go back). They check the listed REC
 * numbers, changes to SystemDef, the DataDir stored for the operator, and the message texts
 * RecordingUi collects; init installs that UI and cleanup removes it.
 */
#include "Screenshot.h"
#include "TdmFixture.h"
#include "data/database/DataValidation.h"
#include "gui/dialogs/TDataSentakuBox.h"
#include "gui/dialogs/TDataStateBox.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace zr;
using namespace zr::test;
namespace fs = std::filesystem;

namespace {

// The parameters the wizard passes; they let RECs 1, 2, 3, 6 and 7 through.
const std::vector<std::string> kWizardLines{"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                            "CodeType=0", "DataVerMajor=9"};

// The RECs of the rows currently listed, in display order, after parameters and name search have
// filtered them.
QList<int> Recs(const TDataSentakuBox& box) {
    QList<int> recs;
    for (const TDataSentakuRec& row : box.Shown()) {
        recs << row.REC;
    }
    return recs;
}

QStringList Texts(const RecordingUi& ui) {
    QStringList texts;
    for (const std::string& text : ui.Texts()) {
        texts << QString::fromStdString(text);
    }
    return texts;
}

} // namespace

class TestDataSentakuBox : public QObject {
    Q_OBJECT

    std::unique_ptr<InstallationCopy> copy;
    AppContext context;
    std::unique_ptr<TDM> dm;
    RecordingUi ui;

    // A copy of the demo installation, operator 11 logged on with his settings read.
    bool Open(EnvKind kind) {
        copy = std::make_unique<InstallationCopy>(TdmMaster());
        copy->OpenToEveryone();
        RelocateDataList(copy->SysDir() / "qdaccdef.fdb", TdmMaster(), copy->Root());
        // A fresh context, so settings a previous test changed do not carry over.
        context = AppContext();
        FillContext(context, copy->Root(), kind);
        context.SystemDef.AppDisplayName = "ゼノム連動";
        dm = std::make_unique<TDM>(context);
        // Fails when the definitions database is not attached, when the logon does not report NUM
        // 1, or when the system settings cannot be read.
        if (!dm->fnAccDefConnected() || dm->LogonUserTest(11, "demo").NUM != 1 ||
            !dm->fnGetSysDef()) {
            return false;
        }
        // Set after fnGetSysDef, so the value read from the database cannot undo it. The hook
        // reaches HostDataCheck through this, so it uses whichever dm is current when it runs.
        context.SystemDef.DataCheckEnabled = 1;
        dm->DataCheckHook = [this](const std::string& server, const std::string& folder,
                                   bool quiet) {
            return HostDataCheck(*dm, server, folder, quiet);
        };
        return true;
    }

    // Shows the dialog started with lines, ready for keys.
    bool Start(TDataSentakuBox& box, const std::vector<std::string>& lines) {
        box.SetParameters(lines);
        if (!box.Prepare()) {
            return false;
        }
        box.show();
        return QTest::qWaitForWindowExposed(&box);
    }

    // Gives -1 when the REC is not listed.
    int RowOf(const TDataSentakuBox& box, int rec) {
        for (std::size_t i = 0; i < box.Shown().size(); ++i) {
            if (box.Shown()[i].REC == rec) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Highlights the row of rec, then sends key to the dialog as a user would.
    void Press(TDataSentakuBox& box, int rec, Qt::Key key) {
        box.Table()->selectRow(RowOf(box, rec));
        QTest::keyClick(&box, key);
    }

    // Reads the operator's remembered data folder from SYSDEF, giving an empty string when no row
    // exists for the operator code.
    std::string StoredDataDir() {
        fb::TransactionScope scope(dm->IBTransactionDEF);
        fb::Query q(dm->IBTransactionDEF);
        q.Prepare("SELECT DataDir FROM SYSDEF WHERE OPCODE=:OPCODE");
        q.SetInt("OPCODE", context.SystemDef.OpCode);
        q.Open();
        return q.Next() ? q.Fields(0).AsString() : std::string();
    }

private slots:
    // Each test starts with no recorded messages, and the recording UI takes the place of real
    // message boxes.
    void init() {
        ui.messages.clear();
        ui.dataStates.clear();
        InstallUi(&ui);
    }

    // Logs off before the data module goes, then removes the installation copy and the recording
    // UI.
    void cleanup() {
        if (dm) {
            dm->DeleteLogonInfo();
        }
        dm.reset();
        copy.reset();
        InstallUi(nullptr);
    }

    // Filtering needs JyokenSet=1: without it all seven data sets are listed whatever DataType
    // says. DataVerMajor 9 and 8 split the same kind into {1,2,3,6,7} and {5}.
    void startParametersFilterTheList_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("recs");
        QTest::addRow("wizard: corporations and medical corporations of version 9")
            << QStringList{"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0",
                           "DataVerMajor=9"}
            << QList<int>{1, 2, 3, 6, 7};
        QTest::addRow("version 8 only")
            << QStringList{"SyoriType=3", "JyokenSet=1", "DataType=-13", "DataVerMajor=8"}
            << QList<int>{5};
        QTest::addRow("sole proprietors")
            << QStringList{"JyokenSet=1", "DataType=2"} << QList<int>{4};
        QTest::addRow("medical corporations by kind and code type")
            << QStringList{"JyokenSet=1", "DataType=3", "CodeType=1"} << QList<int>{2};
        QTest::addRow("no filter without JyokenSet")
            << QStringList{"SyoriType=3", "DataType=2"} << QList<int>{1, 2, 3, 4, 5, 6, 7};
    }

    void startParametersFilterTheList() {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, recs);
        QVERIFY(Open(EnvKind::StandAlone));
        std::vector<std::string> parameters;
        for (const QString& line : lines) {
            parameters.push_back(line.toStdString());
        }
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, parameters));
        QCOMPARE(Recs(box), recs);
        QCOMPARE(box.Table()->rowCount(), recs.size());
        // The extra title, search and screenshot checks run only for the first data row.
        if (QTest::currentDataTag() == QByteArray("wizard: corporations and medical corporations "
                                                  "of version 9")) {
            QCOMPARE(box.windowTitle(), QStringLiteral("データ選択"));
            QVERIFY(box.ShareAutoKeepBox()->isVisible());
            QVERIFY(SaveScreenshot(&box, "DataSentakuBox-standalone"));
            // The search narrows what the parameters let through.
            box.NameSearch()->setText(QStringLiteral("ゼノム会"));
            QCOMPARE(Recs(box), QList<int>{2});
            // Half-width kana and letters find their full-width forms.
            box.NameSearch()->setText(QStringLiteral("ｸﾞﾙｰﾌﾟ"));
            QCOMPARE(Recs(box), QList<int>{7});
            box.NameSearch()->setText(QStringLiteral("ｾﾞﾉﾑ製作所(製造業)"));
            QCOMPARE(Recs(box), QList<int>{1});
            box.NameSearch()->setText(QStringLiteral("共有"));
            QCOMPARE(Recs(box), QList<int>{6});
            QVERIFY(SaveScreenshot(&box, "DataSentakuBox-search"));
        }
        QVERIFY(ui.messages.empty());
    }

    void serverListHasItsOwnCaptionAndControls() {
        // Needs a Firebird server on the local port. On CI (CI=true) its absence fails the test;
        // elsewhere it is skipped.
        if (!ServerListening()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true")) {
                QFAIL("no Firebird server on 127.0.0.1:3050");
            }
            QSKIP("no Firebird server on 127.0.0.1:3050");
        }
        QVERIFY(Open(EnvKind::ClientServer));
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        QCOMPARE(box.windowTitle(), QStringLiteral("データ選択（サーバー）"));
        QVERIFY(!box.ShareAutoKeepBox()->isVisible());
        QCOMPARE(Recs(box), (QList<int>{1, 2, 3, 6, 7}));
        QVERIFY(SaveScreenshot(&box, "DataSentakuBox-server"));
    }

    // A click on the empty space below the rows takes the highlight away: F12 then chooses
    // nothing, although a focus frame stays on a row.
    void f12ChoosesOnlyAHighlightedRow() {
        QVERIFY(Open(EnvKind::StandAlone));
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        box.Table()->selectRow(RowOf(box, 2));
        QWidget* empty = box.Table()->viewport();
        // A click 3 pixels above the viewport's bottom edge hits no row. It clears the highlight
        // but keeps a current row, so F12 neither closes the box nor shows a message.
        QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(5, empty->height() - 3));
        QVERIFY(box.Table()->selectedItems().isEmpty());
        QVERIFY(box.Table()->currentRow() >= 0);
        QTest::keyClick(&box, Qt::Key_F12);
        QVERIFY(box.isVisible());
        QCOMPARE(Texts(ui), QStringList{});

        Press(box, 2, Qt::Key_F12);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(context.SystemDef.DataPath, copy->DataSet("0002").string());
    }

    void choosingAUsableDataSetLeavesItsFolder() {
        QVERIFY(Open(EnvKind::StandAlone));
        // DataBroken starts at 1; choosing a usable set must reset it to 0 and store the folder
        // for the operator.
        context.SystemDef.DataBroken = 1;
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        Press(box, 2, Qt::Key_F12);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
        QCOMPARE(context.SystemDef.DataPath, copy->DataSet("0002").string());
        QCOMPARE(box.ChosenPasName(), copy->DataSet("0002").string());
        QCOMPARE(context.SystemDef.DataBroken, 0);
        // Remembered for the operator.
        QCOMPARE(StoredDataDir(), copy->DataSet("0002").string());
        QVERIFY(ui.messages.empty());
    }

    void aDamagedOrMissingDataSetKeepsTheDialogOpen_data() {
        QTest::addColumn<int>("rec");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("says");
        // Data set 0002 is garbled and data set 0003 loses its qdacc.fdb. Either way F12 shows a
        // message and leaves the dialog open with result 0. Only the damaged set gets 破損 in the
        // last column.
        QTest::addRow("damaged") << 2 << true
                                 << QStringLiteral("データ検証の結果、このデータは破損している恐れ"
                                                   "があります。");
        QTest::addRow("missing") << 3 << false
                                 << QStringLiteral("このフォルダには財務データがありません。\r");
    }

    void aDamagedOrMissingDataSetKeepsTheDialogOpen() {
        QFETCH(int, rec);
        QFETCH(bool, damaged);
        QFETCH(QString, says);
        QVERIFY(Open(EnvKind::StandAlone));
        const fs::path data = copy->DataSet(rec == 2 ? "0002" : "0003") / "qdacc.fdb";
        if (damaged) {
            GarbleDatabase(data);
        } else {
            fs::remove(data);
        }
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        Press(box, rec, Qt::Key_F12);
        QVERIFY(box.isVisible());
        QCOMPARE(box.result(), 0);
        QVERIFY2(!ui.messages.empty(), "no message");
        QVERIFY2(Texts(ui).first().startsWith(says), qPrintable(Texts(ui).join('|')));
        const QString status =
            box.Table()->item(RowOf(box, rec), box.Table()->columnCount() - 1)->text();
        QCOMPARE(status, damaged ? QStringLiteral("破損") : QString());
        if (damaged) {
            QVERIFY(SaveScreenshot(&box, "DataSentakuBox-damaged-row"));
        }
    }

    void aSharedDataSetNeedsAutomaticKeeping() {
        QVERIFY(Open(EnvKind::StandAlone));
        // Automatic keeping off: choosing the shared set 6 is refused with a message. Ticking the
        // box lets the same key succeed and saves ShareAutoKeep as 1. DataPath becomes the data
        // set's folder, while ChosenPasName is the share folder.
        context.SystemDef.ShareAutoKeep = 0;
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        QVERIFY(!box.ShareAutoKeepBox()->isChecked());
        Press(box, 6, Qt::Key_F12);
        QVERIFY(box.isVisible());
        QCOMPARE(Texts(ui),
                 QStringList{QStringLiteral("このデータは共有サーバーに保管されています。"
                                            "\r共有取得を実行してから選択して下さい。")});
        box.ShareAutoKeepBox()->setChecked(true);
        QVERIFY(SaveScreenshot(&box, "DataSentakuBox-auto-keep"));
        Press(box, 6, Qt::Key_F12);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(context.SystemDef.ShareAutoKeep, 1);
        QCOMPARE(context.SystemDef.DataPath, copy->DataSet("0006").string());
        QCOMPARE(box.ChosenPasName(), (copy->Root() / "share" / "0006").string());
    }

    // After 共有取得 the highlight stays on the row the user was on, so F12 opens that one;
    // the dialog fits the screen, and the arrows move in the list from the search box.
    void theUsersRowStaysCurrentAndTheDialogFitsTheScreen() {
        QVERIFY(Open(EnvKind::StandAlone));
        // Starting from data set 0001 makes its row current. The 共有取得 button is found by its
        // caption and must leave REC 6 current, now marked KYOYULOCK 1.
        context.SystemDef.DataPath = copy->DataSet("0001").string();
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        QCOMPARE(box.Table()->currentRow(), RowOf(box, 1));
        box.Table()->selectRow(RowOf(box, 6));
        QPushButton* receive = nullptr;
        for (QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("共有取得")) {
                receive = button;
            }
        }
        QVERIFY(receive != nullptr);
        receive->click();
        QCOMPARE(box.Table()->currentRow(), RowOf(box, 6));
        QCOMPARE(box.Shown()[box.Table()->currentRow()].KYOYULOCK, std::uint8_t{1});
        QVERIFY(SaveScreenshot(&box, "DataSentakuBox-after-receive"));

        // The frame must fit the screen's free area, and every visible button must lie inside the
        // dialog.
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY(box.frameGeometry().width() <= screen.width());
        QVERIFY(box.frameGeometry().height() <= screen.height());
        for (const QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                QVERIFY2(box.rect().contains(button->geometry()), qPrintable(button->text()));
            }
        }

        // Up and Down in the search box move the list's current row by one.
        box.NameSearch()->setFocus();
        QTest::keyClick(box.NameSearch(), Qt::Key_Up);
        QCOMPARE(box.Table()->currentRow(), RowOf(box, 6) - 1);
        QTest::keyClick(box.NameSearch(), Qt::Key_Down);
        QCOMPARE(box.Table()->currentRow(), RowOf(box, 6));
        box.reject();
    }

    void escapeGoesBackToTheFolderItStartedFrom() {
        QVERIFY(Open(EnvKind::StandAlone));
        // Escape returns to the starting folder without a message. If that folder has lost its
        // qdacc.fdb, Escape reports it and clears DataPath.
        context.SystemDef.DataPath = copy->DataSet("0001").string();
        {
            TDataSentakuBox box(*dm);
            QVERIFY(Start(box, kWizardLines));
            QCOMPARE(box.Table()->currentRow(), RowOf(box, 1));
            Press(box, 3, Qt::Key_Escape);
            QCOMPARE(box.result(), int(QDialog::Rejected));
            QCOMPARE(context.SystemDef.DataPath, copy->DataSet("0001").string());
            QVERIFY(ui.messages.empty());
        }
        // The folder it started from has lost its data set meanwhile.
        fs::remove(copy->DataSet("0001") / "qdacc.fdb");
        TDataSentakuBox box(*dm);
        QVERIFY(Start(box, kWizardLines));
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(Texts(ui),
                 QStringList{QStringLiteral("前回、選択したデータは削除されています。\r")});
        QCOMPARE(context.SystemDef.DataPath, std::string());
    }

    void aProcessingTypeAboveFiveIsRefused() {
        QVERIFY(Open(EnvKind::StandAlone));
        // SyoriType above 5 is refused before any dialog appears: the call returns -1 and a single
        // message is recorded.
        QCOMPARE(RunDataSentakuBox(*dm, {"SyoriType=6", "JyokenSet=1"}, nullptr), -1);
        QCOMPARE(Texts(ui),
                 QStringList{QStringLiteral("処理タイプに範囲外の値が設定されました。")});
    }

    void dataStateBoxShowsTheHolder() {
        TDataStateBox box;
        // The message goes to the label and each string becomes one list line, giving 8 lines
        // including the empty ones.
        box.SetState("共有データは現在使用されています。",
                     {"【データフォルダ】", "　/srv/share/0006", "", "【オペレータ】", "　12", "",
                      "【オペレータ名】", "　担当者"});
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("選択データの状態"));
        QCOMPARE(box.MessageLabel()->text(), QStringLiteral("共有データは現在使用されています。"));
        QCOMPARE(box.Lines()->count(), 8);
        QCOMPARE(box.Lines()->item(7)->text(), QStringLiteral("　担当者"));
        QVERIFY(SaveScreenshot(&box, "DataStateBox-in-use"));
    }
};

QTEST_MAIN(TestDataSentakuBox)
#include "TestDataSentakuBox.moc"
