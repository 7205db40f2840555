// The wizard's message boxes as a user reads them: Japanese whatever the locale, the detail (a
// path, the system's own words) set apart in a smaller line, nothing past a 1024×768 screen.
#include "ModalAnswerer.h"
#include "WizardInstallation.h"
#include "corptax/ExportTarget.h"
#include "data/install/AppContext.h"
#include "gui/ui/QtUi.h"
#include "platform/MessageCatalogue.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

namespace fs = std::filesystem;

// Counts only ASCII letters: "XMLファイル" is true, while "ファイル" and full-width letters such as "ＸＭＬ"
// are false.
bool HasLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            return true;
        }
    }
    return false;
}

// What a box showed, kept until it has been answered.
struct BoxSeen {
    QString text;
    QString detail;
    // Both sizes stay 0 when the matching label is not found.
    qreal textSize = 0;
    qreal detailSize = 0;
    // frameGeometry includes the window frame, so the width compared with 1024 is the whole box.
    int width = 0;
};

// The step captures seen by reference, so seen must outlive the answering; a window that is not a
// QMessageBox leaves seen unchanged but is still saved and answered OK.
ModalAnswerer::Step Look(BoxSeen& seen, const QString& screenshot) {
    return [&seen, screenshot](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr) {
            seen.text = box->text();
            seen.detail = box->informativeText();
            seen.width = box->frameGeometry().width();
            // The object names QMessageBox gives its main and informative labels, used to read
            // each label's font size.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seen.textSize = label->font().pointSizeF();
            }
            if (auto* label =
                    box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
                seen.detailSize = label->font().pointSizeF();
            }
        }
        test::SaveScreenshot(window, screenshot);
        test::Press(window, QStringLiteral("OK"));
    };
}

} // namespace

class TestQtUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallUi(&ui_); }
    void cleanupTestCase() { InstallUi(nullptr); }

    // Each refusal of the file page, and an operating system's failure, in the box the wizard
    // shows them in.
    void aMessageOfTheCoreIsAJapaneseSentenceWithItsDetailBelow_data() {
        // Each name selects one way the file page refuses a target, or a write failure for the
        // last row.
        QTest::addColumn<QString>("name");
        QTest::newRow("folder") << "folder";
        QTest::newRow("line break") << "line-break";
        QTest::newRow("link nowhere") << "link-nowhere";
        QTest::newRow("not regular") << "not-regular";
        QTest::newRow("missing folder") << "missing-folder";
        QTest::newRow("inside the installation") << "inside-installation";
        QTest::newRow("read only") << "read-only";
        QTest::newRow("not intermediate") << "not-intermediate";
        QTest::newRow("failed write") << "failed-write";
    }

    void aMessageOfTheCoreIsAJapaneseSentenceWithItsDetailBelow() {
        QFETCH(QString, name);
        // Each row gets its own installation, so files and links made by one row never reach
        // another.
        test::WizardInstallation installation;
        // A long folder, as users' documents folders are.
        const fs::path folder = installation.Scratch() / "顧問先" / "令和6年度 決算" /
                                "株式会社サンプル商事（本社）" / "中間ファイル" / "提出用";
        fs::create_directories(folder);
        AppContext context;
        context.SystemDef.DataRoot = installation.DataRoot().string();
        std::optional<Message> message;
        // A write failure goes through FailureMessage with a read-only file system error; every
        // other row goes through ExportTargetRefusal with the file it arranged.
        if (name == QLatin1String("failed-write")) {
            message = FailureMessage(
                fs::filesystem_error("cannot save the XML document", folder / "kessan.xml",
                                     std::make_error_code(std::errc::read_only_file_system)));
        } else {
            fs::path file = folder / "kessan.xml";
            if (name == QLatin1String("folder")) {
                // With no branch taken the target is a plain kessan.xml that does not exist yet.
                file = folder;
            } else if (name == QLatin1String("line-break")) {
                file = folder / "kessan.xml\n[HOJINZEI]";
            } else if (name == QLatin1String("link-nowhere")) {
                file = folder / "loop";
                // A link to itself, which can never be resolved.
                fs::create_symlink(file, file);
            } else if (name == QLatin1String("not-regular")) {
                // A device, not a regular file.
                file = "/dev/null";
            } else if (name == QLatin1String("missing-folder")) {
                file = folder / "ない" / "kessan.xml";
            } else if (name == QLatin1String("inside-installation")) {
                file = installation.DataRoot() / "data" / "kessan.xml";
            } else if (name == QLatin1String("read-only")) {
                std::ofstream(file) << "<?xml version=\"1.0\"?><A/>";
                // An existing XML file the owner may only read.
                fs::permissions(file, fs::perms::owner_read);
            } else if (name == QLatin1String("not-intermediate")) {
                // An existing file whose content is not an intermediate file.
                std::ofstream(file) << "a letter";
            }
            message = ExportTargetRefusal(file, context);
        }
        // Every row must be refused with a message for the box to be checked at all.
        QVERIFY(message.has_value());

        ModalAnswerer answers;
        BoxSeen seen;
        answers.Then(Look(seen, QStringLiteral("message-") + name));
        // Goes through the QtUi installed in initTestCase, so the box Look inspects is the one the
        // wizard would show.
        Ui().ShowMessageWithDetail(message->Sentence(), message->Detail(), "中間ﾌｧｲﾙの指定",
                                   MessageIcon::Warning, MessageButtons::Ok);
        QVERIFY(answers.AllAnswered());
        QVERIFY2(!HasLatinLetter(seen.text), qPrintable(seen.text));
        QVERIFY(!seen.detail.isEmpty());
        // The detail must be set apart in a smaller font than the sentence.
        QVERIFY(seen.detailSize < seen.textSize);
        QVERIFY2(seen.width <= 1024, qPrintable(QString::number(seen.width)));
    }

    // Qt's own dialog speaks Japanese: its columns, and the question before a file is replaced
    // with its buttons.
    void theSaveDialogIsJapanese() {
        test::WizardInstallation installation;
        fs::create_directories(installation.Scratch());
        std::ofstream(installation.Scratch() / "existing.xml") << "<?xml version=\"1.0\"?><A/>";
        // Qt's Japanese translations must load before the strings below are translated.
        QVERIFY(LoadQtJapanese());
        for (const auto& [context, text] :
             {std::pair{"QFileSystemModel", "Name"}, std::pair{"QFileSystemModel", "Size"},
              std::pair{"QFileSystemModel", "Date Modified"},
              std::pair{"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
              std::pair{"QPlatformTheme", "&Yes"}, std::pair{"QPlatformTheme", "&No"}}) {
            // Each pair is a Qt translation context and its source text; the translated text must
            // hold no Latin letters once placeholders and mnemonics are removed.
            const QString shown = QCoreApplication::translate(context, text);
            // Removes %1 and the mnemonic markers, so a translation such as "はい(Y)" is checked as
            // "はい".
            QVERIFY2(!HasLatinLetter(QString(shown)
                                         .remove(QStringLiteral("%1"))
                                         .remove(QStringLiteral("&Y"))
                                         .remove(QStringLiteral("&N"))
                                         .remove(QStringLiteral("(Y)"))
                                         .remove(QStringLiteral("(N)"))),
                     qPrintable(shown));
        }
        QFileDialog dialog(nullptr, QStringLiteral("中間ﾌｧｲﾙの指定"),
                           QString::fromStdString(installation.Scratch().string()));
        // Forces Qt's own widget dialog, whose translated strings were checked above, instead of a
        // platform dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(test::SaveScreenshot(&dialog, QStringLiteral("save-dialog-japanese")));
        dialog.close();
    }

private:
    QtUi ui_;
};

QTEST_MAIN(TestQtUi)
#include "TestQtUi.moc"
