/*
 * Implements the main window and the run around the wizard's pages. Calls go in order: the
 * constructor builds the fixed-size layout and gives the back and next buttons and both labels to
 * the wizard control. Create reads the launch arguments and AppInfo, builds and checks the export
 * object, and adds the pages. Initialise sets up the environment and opens the ExportSession. The
 * first show then queues the logon. The cancel button, the close box and Terminate all end in
 * closeEvent, which releases the session and emits Closed. The destructor releases again and tells
 * the host the exit code.
 */
#include "gui/app/TForm1.h"

#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "corptax/InstallationSetup.h"
#include "corptax/SharedDataSteps.h"
#include "data/database/DataValidation.h"
#include "data/install/AppContext.h"
#include "data/install/EnvironmentError.h"
#include "data/install/RuntimeEnvironment.h"
#include "data/shared/SharedDataUse.h"
#include "data/text/Placeholder.h"
#include "gui/app/MainFormPages.h"
#include "gui/controls/JapaneseFont.h"
#include "gui/controls/TxWizard.h"
#include "gui/dialogs/TLogonBox.h"
#include "gui/ui/QtUi.h"
#include "platform/ProcessRegistry.h"
#include "platform/StopRequest.h"
#include "platform/SystemPaths.h"
#include "platform/UiPort.h"
#include "platform/Version.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace zr {
namespace {

// The name the program goes by in its messages once the window shows.
constexpr const char* kAppDisplayName = "ゼノム連動コンポーネント";
constexpr const char* kNoTargetName =
    "起動情報の初期化に失敗しました。アプリケーションを強制終了します。";
constexpr const char* kInitialiseFailed =
    "アプリケーションの初期化に失敗しました。\r%sを終了します。";
constexpr const char* kCancelQuestion = "[キャンセル]ボタンが押されました。\r"
                                        "連動データの作成ウィザードを終了してもよろしいですか？\r";

// The refusal text names the accounting title and the required version, with \r line breaks as in
// the other messages.
std::string VersionRefusal(const std::string& appTitle, const std::string& requiredVersion) {
    return "このアプリケーションはインストールされている「" + appTitle +
           "」のバージョンに対応していません。" + "\r" + "バージョン:" + requiredVersion +
           "以降をインストールしてください。" + "\r" + "\r" + "アプリケーションを強制終了します。";
}

} // namespace

StartOptions DefaultStartOptions() {
    return StartOptions{ExecutableDir(), MainFormPages::Build};
}

// The widgets start without a parent; the layouts below put them into this window, which then owns
// them. The flags give a fixed-size window with only a title, a system menu and a close box.
TForm1::TForm1(StartOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Wizard1(new TxWizard), lblHeader(new QLabel), lblInfo(new QLabel), Bevel1(new QFrame),
      Button1(new QPushButton), Button2(new QPushButton),
      btnCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))), options_(std::move(options)),
      context_(std::make_unique<AppContext>()) {
    setObjectName(QStringLiteral("Form1"));
    setFont(JapaneseUiFont());
    setFixedSize(kClientWidth, kClientHeight);

    Wizard1->setObjectName(QStringLiteral("Wizard1"));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    lblInfo->setWordWrap(true);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // With autoDefault off, a focused button ignores Enter, so the key reaches keyPressEvent,
    // which decides what Enter presses.
    for (QPushButton* button : {Button1, Button2, btnCancel}) {
        button->setMinimumWidth(88);
        button->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(lblHeader);
    layout->addWidget(lblInfo);
    layout->addWidget(Wizard1, 1);
    layout->addWidget(Bevel1);
    layout->addLayout(buttons);

    // Button1 is the back button and Button2 is 次へ; the wizard control drives both, along with the
    // header and information labels.
    Wizard1->SetNextButton(Button2);
    Wizard1->SetBackButton(Button1);
    Wizard1->SetLblHeader(lblHeader);
    Wizard1->SetLblInfo(lblInfo);
    connect(btnCancel, &QPushButton::clicked, this, &TForm1::btnCancelClick);
}

// The steps run in order: release, then drop the session before the export object, clear the
// hooks, and notify the host. An exception is swallowed so that destruction always completes.
TForm1::~TForm1() {
    try {
        ReleaseSession();
        session_.reset();
        export_.reset();
        Hooks() = {};
        host_.Notify(ExitCode(wizardResult_));
    } catch (...) {
        // Each step of the release has reported its own failure.
    }
}

// Always false, so Create and Initialise return it directly as their failure.
bool TForm1::Refuse(const std::string& text) {
    Ui().ShowMessage(text, {}, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool TForm1::Create(const std::vector<std::string>& args) {
    Hooks().MenuCommandHook = [](std::int32_t, const std::string&) { return 0; };
    Hooks().RunProcessHook = zr::RunProcess;
    systemDrive_ = SystemDirectory().root_path().string();
    // Failed from the start, so every refusal below ends the run as a failure.
    wizardResult_ = RunOutcome::Failed;

    const LaunchArgumentsRead read = ReadLaunchArguments(args);
    if (read.Refusal) {
        return Refuse(*read.Refusal);
    }
    launch_ = read.Arguments;
    // A host link is built and disabled only for a host launch.
    if (launch_.FromHost) {
        host_ = HostLink(launch_.HostWindow, launch_.HostMessage, launch_.LaunchFunctionId);
        host_.Disable();
    }

    try {
        LoadAppInfoInto(*context_, options_.AppInfoDir);
    } catch (const EEnvironmentError& error) {
        return Refuse(error.what());
    }
    export_ = std::make_unique<THojinZeiDataExport>(launch_.LaunchFunctionId, launch_.HostFileName,
                                                    context_->AppInfo);
    // CreateKeisansyo must run before the checks: an empty TargetName after it refuses the start.
    export_->CreateKeisansyo();
    if (export_->TargetName.empty()) {
        return Refuse(kNoTargetName);
    }
    // Refuses when ProgramVer is below RequiredVersion.
    if (!VersionAtLeast(export_->ProgramVer, export_->RequiredVersion)) {
        return Refuse(VersionRefusal(context_->AppInfo.Zaimu.AppTitle, export_->RequiredVersion));
    }
    documentsFolder_ = DocumentsDir().string();
    setWindowTitle(QString::fromStdString(export_->Caption));

    // Without a builder the wizard has no pages; the page lookups below then find nothing and are
    // skipped.
    if (options_.BuildPages) {
        options_.BuildPages(*this);
    }
    QWidget::setTabOrder(Button2, btnCancel); // after the pages' controls, as it stands
    // Guarded by the lookup, since the builder need not have added page4.
    if (launch_.FromHost && Wizard1->Page(QStringLiteral("page4")) != nullptr) {
        Wizard1->DeletePage(QStringLiteral("page4")); // the host decides the file
    }
    if (Wizard1->Page(QStringLiteral("page1")) != nullptr) {
        Wizard1->SetActivePage(QStringLiteral("page1"));
    }
    return true;
}

// Must follow a successful Create: it dereferences export_.
bool TForm1::Initialise() {
    // The display name is given only once the window shows; the failure texts need one now.
    try {
        SetupEnvironment(*context_, kAppDisplayName);
    } catch (const EEnvironmentError& error) {
        return Refuse(error.what());
    }
    SetApplicationTitle(QString::fromStdString(export_->Caption));
    setWindowTitle(QString::fromStdString(export_->Caption));
    // Any std::exception from the session becomes the generic failure text, with the display name
    // put in place of %s.
    try {
        session_ = std::make_unique<ExportSession>(*context_);
    } catch (const std::exception&) {
        return Refuse(ReplacePlaceholder(kInitialiseFailed, "%s", kAppDisplayName));
    }
    TDM& dm = session_->Dm();
    // The hook holds dm by reference, so it is valid only while session_ lives.
    dm.DataCheckHook = [&dm](const std::string& server, const std::string& folder, bool quiet) {
        return HostDataCheck(dm, server, folder, quiet);
    };
    return true;
}

// Answers -1 when no hook is set; Create sets zr::RunProcess.
std::int32_t TForm1::RunProcess(const std::string& name, std::int32_t mode,
                                const std::string& parameters) {
    const TRunProcessHook& hook = Hooks().RunProcessHook;
    return hook ? hook(name, mode, parameters) : -1;
}

// False also before Initialise has made the session.
bool TForm1::LoggedOn() const {
    return session_ && session_->LoggedOn();
}

bool TForm1::DataConnected() const {
    return session_ && session_->DataSetOpen();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show centres the window and queues the logon; later shows do nothing more.
    if (shown_) {
        return;
    }
    shown_ = true;
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // The logon runs once the window is on the screen, from the event loop.
    QTimer::singleShot(0, this, &TForm1::FormFirstShown);
}

void TForm1::FormFirstShown() {
    // Draws the window before the modal logon blocks. The box is scoped so it is gone before its
    // outcome is acted on.
    repaint();
    context_->SystemDef.AppDisplayName = kAppDisplayName;
    bool loggedOn = false;
    {
        TLogonBox logon(*context_, session_->Dm(), this);
        // An unprepared box counts as a refused logon and is never shown.
        loggedOn = logon.Prepared() && logon.exec() == QDialog::Accepted;
    }
    // The result stays as Create left it, Failed, unless something else set it.
    if (!loggedOn) {
        session_->Dm().CloseSystem();
        Terminate();
        return;
    }
    session_->AdoptLogon();
    // The logon is already adopted, so the close sequence's release removes it.
    if (!session_->Dm().fnGetSysDef()) {
        Terminate(); // the close sequence removes the logon registration
        return;
    }
    session_->Dm().LoadEraTable();
    // Emitted only after the system definitions and the era table are loaded.
    emit LogonDone();
}

void TForm1::btnCancelClick() {
    // Only Yes ends the run as Stopped; No leaves the wizard where it was.
    if (Ui().ShowMessage(kCancelQuestion, {}, MessageIcon::Information, MessageButtons::YesNo) ==
        MessageAnswer::Yes) {
        wizardResult_ = RunOutcome::Stopped;
        CloseForm();
    }
}

void TForm1::CloseForm() {
    // Set before close(), so closeEvent keeps the result already set.
    closingByProgram_ = true;
    close();
}

void TForm1::Terminate() {
    // The modal dialog in front is rejected first so its exec returns. The close is queued, so it
    // runs from the event loop after the caller has unwound.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
    }
    closingByProgram_ = true;
    QMetaObject::invokeMethod(this, &TForm1::close, Qt::QueuedConnection);
}

void TForm1::ReleaseSession() {
    // Before Initialise there is nothing to release.
    if (!session_) {
        return;
    }
    // A data set taken from the shared server goes back once it is closed, while the operator
    // is still logged on; a damaged one stays here. A stopped run ends the same way.
    const ReleaseSection releasing;
    if (session_->DataSetOpen()) {
        // A failure to give the data set back is reported, and session_->Release() still runs.
        try {
            TSharedDataUse shared(session_->Dm());
            SharedDataSteps(*session_, shared).CloseAndGiveBack();
        } catch (const std::exception& failure) {
            // The logon still goes below.
            ReportReleaseFailure(failure);
        }
    }
    session_->Release();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // KeypadModifier counts as plain, so the keypad's Enter works like Return.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        btnCancel->click();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // With no push button focused, Enter presses Button2, for example from a text field on a
        // page. A hidden or disabled button swallows the key.
        QAbstractButton* pressed = focused != nullptr ? focused : Button2;
        if (pressed->isVisible() && pressed->isEnabled()) {
            pressed->click();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Always accepted. closed_ lets only the first close release and emit Closed, for example when
    // CloseForm is followed by a queued close from Terminate.
    event->accept();
    if (closed_) {
        return;
    }
    closed_ = true;
    if (!closingByProgram_) {
        // A close from btnCancelClick keeps Stopped and one from Terminate keeps its result; only
        // the close box sets Stopped here.
        wizardResult_ = RunOutcome::Stopped; // the close box asks nothing
    }
    ReleaseSession();
    emit Closed();
}

} // namespace zr
