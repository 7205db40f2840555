/*
 * Runs one wizard session from start to exit status. It installs the Qt UI port for its own
 * lifetime and starts signal watching before any box can show. It refuses to start when
 * StartRefusal gives a reason, then holds the instance lock and builds the form. It registers the
 * named processes and the application-end hook, creates and initialises the form, and runs a local
 * event loop until the form emits Closed. Every return maps the form's result through ExitCode,
 * unless a termination signal arrived.
 */
#include "gui/app/RunWizard.h"

#include "corptax/ExportSession.h"
#include "data/errors/DbErrorReport.h"
#include "gui/app/WizardProcesses.h"
#include "gui/app/WizardTermination.h"
#include "gui/ui/QtUi.h"
#include "platform/InstanceLock.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QEventLoop>

namespace zr {
namespace {

// The application's title, half-width as the accounting product writes it.
constexpr const char* kApplicationTitle = "連動ﾃﾞｰﾀの作成";

// The port is the wizard's only while it runs.
class InstalledUi {
public:
    // InstallUi(nullptr) in the destructor keeps the port from pointing at ui_ once it is
    // destroyed.
    InstalledUi() { InstallUi(&ui_); }
    ~InstalledUi() { InstallUi(nullptr); }
    InstalledUi(const InstalledUi&) = delete;
    InstalledUi& operator=(const InstalledUi&) = delete;

private:
    QtUi ui_;
};

} // namespace

int RunWizard(const std::vector<std::string>& args, StartOptions options) {
    InstalledUi ui;
    SetApplicationTitle(QString::fromUtf8(kApplicationTitle));
    // From before the first box: told to end, the program ends whatever it shows.
    WizardTermination termination;
    // A received signal overrides the result: with one received, the run returns
    // TerminationSignals::ExitStatus of it, otherwise the ExitCode passed in.
    const auto endedBy = [&termination](int result) {
        return termination.Received() != 0 ? TerminationSignals::ExitStatus(termination.Received())
                                           : result;
    };
    if (const auto refusal = StartRefusal()) {
        Ui().ShowMessage(*refusal, {}, MessageIcon::Information, MessageButtons::Ok);
        return endedBy(ExitCode(RunOutcome::Failed));
    }
    // Declared before the form, so it is destroyed after it: the lock is released only once the
    // form's destructor has run.
    const InstanceLock running(kZenomuRendoLock);
    TForm1 form(std::move(options));
    termination.SetForm(&form);
    // The lambda answers null until the session is logged on, so the data-selection process is not
    // created before the logon.
    RegisterWizardProcesses(
        [&form]() -> TDM* { return form.LoggedOn() ? &form.Session().Dm() : nullptr; });
    SetApplicationEnd([&form] { form.Terminate(); });
    // Declared after the form, so the end hook is cleared before the form it captures is
    // destroyed.
    struct ForgetEnd {
        ~ForgetEnd() { SetApplicationEnd(nullptr); }
    } forgetEnd;
    if (!form.Create(args) || !form.Initialise()) {
        QApplication::processEvents();
        return endedBy(ExitCode(form.WizardResult()));
    }
    QEventLoop loop;
    // Queued, so the loop quits only after closeEvent has finished its handling.
    QObject::connect(&form, &TForm1::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    form.show();
    QApplication::processEvents();
    loop.exec();
    return endedBy(ExitCode(form.WizardResult()));
}

} // namespace zr
