#include "gui/app/RunWizard.h"

#include "corptax/ExportSession.h"
#include "data/DbErrorReport.h"
#include "fb/Cancel.h"
#include "gui/app/WizardProcesses.h"
#include "gui/ui/QtUi.h"
#include "platform/InstanceLock.h"
#include "platform/StopRequest.h"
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
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    if (const auto refusal = StartRefusal()) {
        Ui().ShowMessage(*refusal, {}, MessageIcon::Information, MessageButtons::Ok);
        return kWizardFailed;
    }
    const InstanceLock running(kZenomuRendoLock);
    TForm1 form(std::move(options));
    RegisterWizardProcesses(
        [&form]() -> TDM* { return form.LoggedOn() ? &form.Session().Dm() : nullptr; });
    // Told to end, the wizard ends as on any other way out: the database work under way fails at
    // once, and the close sequence runs on the window's own thread.
    const TerminationSignals termination([&form](int) {
        RequestStop();
        fb::CancelRunningOperations();
        QMetaObject::invokeMethod(&form, [&form] { form.Terminate(); }, Qt::QueuedConnection);
    });
    SetApplicationEnd([&form] { form.Terminate(); });
    struct ForgetEnd {
        ~ForgetEnd() { SetApplicationEnd(nullptr); }
    } forgetEnd;
    if (!form.Create(args) || !form.Initialise()) {
        QApplication::processEvents();
        return termination.Received() != 0 ? TerminationSignals::ExitStatus(termination.Received())
                                       : form.WizardResult();
    }
    QEventLoop loop;
    QObject::connect(&form, &TForm1::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    form.show();
    QApplication::processEvents();
    loop.exec();
    if (termination.Received() != 0) {
        return TerminationSignals::ExitStatus(termination.Received());
    }
    return form.WizardResult();
}

} // namespace zr
