#pragma once

#include "Screenshot.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/install/AppContext.h"
#include "gui/wizard/WizardForm.h"
#include "gui/wizard/WizardPages.h"
#include "support/EnvGuard.h"
#include "support/RecordingUi.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace zr {
class TxWizard;
}

namespace zr::test {

// The main form as the wizard's pages see it, over a private copy of the demo installation (the
// generator's seed and the journal size of the reviewed files in tests/golden) with operator 11
// logged on. Its selection dialog answers with the data sets a test lines up, and its messages
// go to a recording port that answers as the test says.
class WizardTestForm : public QWidget, public WizardForm {
public:
    explicit WizardTestForm(bool hasHost = false);
    ~WizardTestForm() override;

    QWidget* Window() override { return this; }
    AppContext& Context() override { return context_; }
    ExportSession& Session() override { return *session_; }
    THojinZeiDataExport& ExportObject() override { return *exportObject_; }
    bool HasHost() const override { return hasHost_; }
    int RunProcess(const std::string& name, const std::string& parameters) override;
    SharedDataStep ReceiveChosenData() override;
    void SendDataBack() override { ++sentBack; }
    void SetWizardResult(RunOutcome result) override { wizardResult = ExitCode(result); }
    void CloseForm() override {
        closed = true;
        hide();
    }

    // The folder of a data set of the copy ("0001" ...), and a file in the test's own folder.
    std::filesystem::path DataSet(const std::string& code) const;
    std::filesystem::path Out(const std::string& name) const;
    std::filesystem::path Documents() const;

    // Presses the buttons as a user does.
    void Next() { Button2->click(); }
    void Back() { Button1->click(); }
    QString ActivePage() const;
    // Chooses the data set on "page2" through the selection dialog.
    void Choose(const std::string& code);
    // Leaves the form on the page after walking there from "page1" with the choices of the
    // data set: its whole year, its tax presentation, the prepared assignments and file.
    void WalkTo(const QString& page, const std::string& code, const std::string& file = {});
    // Saves what the form shows under the name in the screenshot folder.
    bool Shot(const QString& name);

    // Data sets the selection dialog answers with, one per opening; "" cancels it.
    std::deque<std::string> choices;
    // Each opening of a registered process: its name, a tab and its parameters.
    std::vector<std::string> processCalls;
    // What the shared-data step answers, in turn; Ready when none is lined up.
    std::deque<SharedDataStep> sharedSteps;
    int sentBack = 0;
    int wizardResult = -1;
    bool closed = false;

    RecordingUi ui;
    TxWizard* Wizard1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnCancel = nullptr;
    WizardPages* pages = nullptr;

private:
    TestFolder folder_;
    EnvGuard env_;
    std::filesystem::path dataRoot_;
    bool hasHost_;
    AppContext context_;
    std::unique_ptr<THojinZeiDataExport> exportObject_;
    std::unique_ptr<ExportSession> session_;
};

// Runs act on the modal window of type T as soon as it is open (the code that opens it blocks
// in its own event loop meanwhile). The watch ends then; deleting it ends it earlier.
template <typename T> QTimer* WhenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
    return timer;
}

} // namespace zr::test
