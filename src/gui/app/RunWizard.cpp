#include "gui/app/RunWizard.h"

#include "data/DbErrorReport.h"
#include "gui/app/WizardProcesses.h"
#include "gui/ui/QtUi.h"
#include "platform/InstanceLock.h"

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
    RegisterWizardProcesses();

    TForm1 form(std::move(options));
    SetApplicationEnd([&form] { form.Terminate(); });
    struct ForgetEnd {
        ~ForgetEnd() { SetApplicationEnd(nullptr); }
    } forgetEnd;
    if (!form.Create(args) || !form.Initialise()) {
        QApplication::processEvents();
        return form.WizardResult();
    }
    QEventLoop loop;
    QObject::connect(&form, &TForm1::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    form.show();
    QApplication::processEvents();
    loop.exec();
    return form.WizardResult();
}

} // namespace zr
