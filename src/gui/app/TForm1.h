#pragma once

#include "export/RunOutcome.h"
#include "gui/app/HostLink.h"
#include "gui/app/LaunchArguments.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zr {

struct AppContext;
class ExportSession;
class THojinZeiDataExport;
class TxWizard;

class TForm1;

// How the form is made: where AppInfo.ini is read (the executable's folder) and what puts the
// wizard's pages into Wizard1 once the export object exists (by default the wizard's pages).
struct StartOptions {
    std::filesystem::path AppInfoDir;
    std::function<void(TForm1&)> BuildPages;
};
StartOptions DefaultStartOptions();

// The main window: the wizard control with its header and information lines, the three
// buttons below a bevel, and everything between the start and the end of a run that is not a
// page: the command line, AppInfo.ini, the export object, the runtime environment, the database
// session, the logon when the window is first shown, the close sequence and the host's result.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 677;
    static constexpr int kClientHeight = 439;

    explicit TForm1(StartOptions options = DefaultStartOptions(), QWidget* parent = nullptr);
    ~TForm1() override;

    // Form creation from the command line (without the program name). False after the box that
    // ends the program.
    bool Create(const std::vector<std::string>& args);
    // The runtime environment and the database module. False after the box that ends the
    // program.
    bool Initialise();

    // What the pages work with.
    AppContext& Context() { return *context_; }
    ExportSession& Session() { return *session_; }
    THojinZeiDataExport& Export() { return *export_; }
    std::int32_t RunProcess(const std::string& name, std::int32_t mode,
                            const std::string& parameters);
    // The host named the intermediate file: there is no file page.
    bool HostNamedFile() const { return launch_.FromHost; }
    const LaunchArguments& Launch() const { return launch_; }
    const std::string& DocumentsFolder() const { return documentsFolder_; }
    const std::string& SystemDrive() const { return systemDrive_; }
    // What the host is told at the end: a cancelled wizard has stopped.
    RunOutcome WizardResult() const { return wizardResult_; }
    void SetWizardResult(RunOutcome result) { wizardResult_ = result; }
    bool LoggedOn() const;
    bool DataConnected() const;
    // Closes the window with the WizardResult set before (the close box instead says 1).
    void CloseForm();
    // Ends the run as a failure from wherever it is: a dialog in front is closed, then the
    // window, with WizardResult 2 unless a result was set.
    void Terminate();
    // The release of the close sequence: the data set, the logon registration, the system
    // database. Runs once, whichever way out comes first.
    void ReleaseSession();

    TxWizard* Wizard1;
    QLabel* lblHeader;
    QLabel* lblInfo;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btnCancel;

signals:
    // The operator has logged on and the system definitions are read: the wizard is ready.
    void LogonDone();
    // The window has closed; the run is over.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Keys no control of the page took: Esc asks to cancel as the cancel button does; Enter
    // presses the button that has the focus, else 次へ.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormFirstShown();
    void btnCancelClick();
    bool Refuse(const std::string& text);

    StartOptions options_;
    std::unique_ptr<AppContext> context_;
    LaunchArguments launch_;
    HostLink host_;
    std::unique_ptr<THojinZeiDataExport> export_;
    std::unique_ptr<ExportSession> session_;
    std::string documentsFolder_;
    std::string systemDrive_;
    RunOutcome wizardResult_ = RunOutcome::Failed;
    bool shown_ = false;
    bool closingByProgram_ = false;
    bool closed_ = false;
};

} // namespace zr
