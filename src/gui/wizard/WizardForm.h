#pragma once

#include "corptax/SharedDataSteps.h"
#include "export/RunOutcome.h"

#include <string>

class QWidget;

namespace zr {

struct AppContext;
class ExportSession;
class THojinZeiDataExport;

// What the wizard's pages need of the main form that holds them.
class WizardForm {
public:
    virtual ~WizardForm() = default;

    // Owner of the pages' dialogs and progress windows.
    virtual QWidget* Window() = 0;
    virtual AppContext& Context() = 0;
    // The logged-on operator; the pages open the chosen data set in it.
    virtual ExportSession& Session() = 0;
    virtual THojinZeiDataExport& ExportObject() = 0;
    // A host started the program and named the file: there is no file page and no success box.
    virtual bool HasHost() const = 0;

    // Runs the registered process name modally with its parameter lines (key=value, joined by
    // "\r") and returns its result: 1 when it did its work. A process that cannot be started
    // counts as cancelled.
    virtual int RunProcess(const std::string& name, const std::string& parameters) = 0;
    // Makes the data set in DataPath usable on this computer: converts a shared path and
    // receives the data from the shared server. Called only in SysMode 0.
    virtual SharedDataStep ReceiveChosenData() = 0;
    // Sends the data set in DataPath back to the shared server. Called only in SysMode 0.
    virtual void SendDataBack() = 0;

    // The result the host is told when the form closes; a cancelled wizard has stopped.
    virtual void SetWizardResult(RunOutcome result) = 0;
    virtual void CloseForm() = 0;
};

} // namespace zr
