#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>
#include <QPointer>

namespace zr {

class TForm1;

// SIGINT, SIGTERM and SIGHUP (blocked by main) end the wizard through its close sequence,
// whatever window is open: the database work under way fails at once, every dialog open now or
// opened afterwards (a message box, the logon, a second start's box) is closed as by Escape, so
// each waiting caller goes its way out, and the main form closes. Lives for the whole run, from
// before the first box.
class WizardTermination : public QObject {
public:
    WizardTermination();
    ~WizardTermination() override;
    WizardTermination(const WizardTermination&) = delete;
    WizardTermination& operator=(const WizardTermination&) = delete;

    // The form to close once it exists.
    void SetForm(TForm1* form) { form_ = form; }
    // The first signal received, 0 while none was.
    int Received() const { return signals_.Received(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    QPointer<TForm1> form_;
    bool ending_ = false;
    // Last, so that the watcher stops before anything it reaches goes.
    TerminationSignals signals_;
};

} // namespace zr
