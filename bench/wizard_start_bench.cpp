// Process start to the logon dialog on the screen, on the installation $ZENOMU_APPDATA names:
// everything the wizard does before a person can type (the checks, AppInfo.ini, the export
// object, the runtime environment, the database module, the main window). Prints the time in
// milliseconds; bench/wizard_start_bench.sh runs it and judges it.
#include "gui/app/RunWizard.h"
#include "gui/dialogs/TLogonBox.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process.
double SinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22, starttime, counts clock ticks since boot; the name in field 2 may hold blanks.
    std::size_t at = text.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) {
        at = text.find(' ', at + 1);
    }
    const double startTicks = std::stod(text.substr(at + 1));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Notes the first logon dialog shown and closes it, which ends the wizard.
class LogonWatch : public QObject {
public:
    double shownAfter = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* logon = qobject_cast<zr::TLogonBox*>(watched);
        if (logon != nullptr && event->type() == QEvent::Show && shownAfter < 0) {
            shownAfter = SinceProcessStart();
            QTimer::singleShot(0, logon, &QDialog::reject);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LogonWatch watch;
    app.installEventFilter(&watch);
    zr::RunWizard({});
    if (watch.shownAfter < 0) {
        std::fprintf(stderr, "the logon dialog was not shown\n");
        return 1;
    }
    std::printf("%.1f\n", watch.shownAfter);
    return 0;
}
