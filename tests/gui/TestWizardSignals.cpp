// A termination signal ends the wizard through its close sequence whatever window is open: the
// signal is sent to this process while the window waits for an answer, and the run must end
// with 128 + the signal, every window closed and nothing held.
#include "ModalAnswerer.h"
#include "WizardInstallation.h"
#include "WizardSteps.h"
#include "corptax/ExportSession.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "data/install/AppInfo.h"
#include "data/install/RuntimeEnvironment.h"
#include "gui/app/RunWizard.h"
#include "gui/app/WizardProcesses.h"
#include "gui/dialogs/TLogonBox.h"
#include "platform/InstanceLock.h"
#include "platform/StopRequest.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

// The step that answers a window by sending this process the signal instead; the window is
// kept as a picture first.
ModalAnswerer::Step SignalWhileShown(int signal, const QString& screenshot) {
    return [signal, screenshot](QWidget* window) {
        test::SaveScreenshot(window, screenshot);
        ::kill(::getpid(), signal);
    };
}

bool AnyWindowShown() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestWizardSignals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterWizardProcesses({}); }
    void cleanup() { ClearStopRequest(); }

    void aSignalEndsTheRunWhateverWindowIsOpen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("signal");
        QTest::newRow("the logon dialog") << "logon" << SIGTERM;
        QTest::newRow("a refusal in front of the logon") << "logon refusal" << SIGINT;
        QTest::newRow("a question over the main window") << "question" << SIGTERM;
        QTest::newRow("the box of a second start") << "second start" << SIGHUP;
    }

    void aSignalEndsTheRunWhateverWindowIsOpen() {
        QFETCH(QString, window);
        QFETCH(int, signal);
        test::WizardInstallation installation;
        const QString picture = QStringLiteral("signal-during-") + window;
        ModalAnswerer answers;
        std::unique_ptr<InstanceLock> running;
        if (window == QLatin1String("logon")) {
            answers.Then(SignalWhileShown(signal, picture));
        } else if (window == QLatin1String("logon refusal")) {
            answers.Then([](QWidget* logon) {
                auto* box = qobject_cast<TLogonBox*>(logon);
                box->txtOpCode->setText(QStringLiteral("5"));
                box->OKBtn->click();
            });
            answers.Then(SignalWhileShown(signal, picture));
        } else if (window == QLatin1String("question")) {
            test::LogOnAsAdministrator(answers, [](TForm1& form) { form.btnCancel->click(); });
            answers.Then(SignalWhileShown(signal, picture));
        } else {
            running = std::make_unique<InstanceLock>(kZenomuRendoLock);
            answers.Then(SignalWhileShown(signal, picture));
        }
        const int ended = RunWizard({});
        ClearStopRequest(); // for this test's own look at the database
        QCOMPARE(ended, TerminationSignals::ExitStatus(signal));
        QVERIFY(answers.AllAnswered());
        QVERIFY(!AnyWindowShown());
        running.reset();
        QVERIFY(!InstanceLock::HeldElsewhere(kZenomuRendoLock));
        QVERIFY(test::AdministratorFree());
    }
};

int main(int argc, char** argv) {
    // As the wizard's own main: the signals reach the watcher, never the default action.
    TerminationSignals::Block();
    QApplication app(argc, argv);
    TestWizardSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWizardSignals.moc"
