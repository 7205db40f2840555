/*
 * Builds and runs the logon window, where the operator picks stand-alone or client/server, may
 * edit the server settings, and types a numeric operator code and a password. OKBtnClick runs the
 * logon in a fixed order: load the connection settings for the chosen kind, check the typed input,
 * connect the system database, test the code and password through dm_, then CompleteLogon. Input
 * refusals, failed connections and LogonRefusal messages keep the dialog open, while an exception
 * from the test or from CompleteLogon ends it through reject. The constructor wires the buttons
 * and sets prepared_ only after the remembered connection kind has been read. context_ and dm_ are
 * shared with the caller, and context_.EnvKind is rewritten whenever a kind button is clicked.
 */
#include "gui/dialogs/TLogonBox.h"

#include "data/database/OperatorLogon.h"
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/install/AppContext.h"
#include "data/install/EnvironmentError.h"
#include "data/install/LocalSettings.h"
#include "data/text/Placeholder.h"
#include "fb/ConnectWait.h"
#include "fb/Error.h"
#include "gui/controls/JapaneseFont.h"
#include "gui/controls/TxAnimeProgressDialog.h"
#include "gui/dialogs/TAppIniCreateBox.h"
#include "gui/dialogs/TMessageBox2.h"
#include "platform/Secret.h"
#include "platform/UiPort.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zr {
namespace {

constexpr const char* kCaption = "ログイン";
// %s is replaced by the application's display name when the label is filled.
constexpr const char* kHeading1 = "%s を利用するには、";
constexpr const char* kHeading2 = "オペレータコードとパスワードを入力して下さい。";
constexpr const char* kFailureTitle = "情報";
constexpr const char* kConnectingCaption = "接続中";
constexpr const char* kConnectingText = "データサーバーに接続中です…";
// "\r" separates the lines of the message, and %s takes the application's display name.
constexpr const char* kLogonFailed = "ログイン処理に失敗しました。\r%sを終了します。";
// The tag under which ReportDbError files a database error raised by the logon test.
constexpr const char* kReportTag = "TLogonBox.OKBtnClick";
// With at most 9 digits, the largest code is 999999999, so toInt can never overflow a 32-bit int.
constexpr int kOpCodeLength = 9;
constexpr int kPasswordLength = 16;

// The password shows one "*" per character typed, whatever the style would draw.
class AsteriskPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows an error with only an OK button and an empty caption, which leaves the title to the UI
// port. The caller carries on once it returns.
void Refuse(const std::string& text) {
    Ui().ShowMessage(text, {}, MessageIcon::Error, MessageButtons::Ok);
}

} // namespace

// The widgets are made here without a parent and are adopted by the dialog when the layouts below
// are attached to it.
TLogonBox::TLogonBox(AppContext& context, TDM& dm, QWidget* parent)
    : QDialog(parent), Label1(new QLabel), Label2(new QLabel), Label4(new QLabel),
      txtOpCode(new QLineEdit), txtPassword(new QLineEdit), txtGroupID(new QLineEdit),
      btnSA(new QRadioButton(QStringLiteral("スタンドアロン"))),
      btnCS(new QRadioButton(QStringLiteral("クライアント(C/S)"))),
      btnServerSettei(new QPushButton(QStringLiteral("サーバー設定"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("キャンセル"))), context_(context), dm_(dm) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(JapaneseUiFont());

    Label1->setText(QString::fromStdString(
        ReplacePlaceholder(kHeading1, "%s", context.SystemDef.AppDisplayName)));
    Label2->setText(QString::fromUtf8(kHeading2));
    Label4->setText(QStringLiteral("グループ:"));
    // The group label and field stay in the grid but hidden, so they take no room.
    Label4->hide();
    txtGroupID->hide();

    // The pattern accepts only digits, and also the empty text, which toInt later reads as 0.
    const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
    txtOpCode->setObjectName(QStringLiteral("txtOpCode"));
    txtOpCode->setMaxLength(kOpCodeLength);
    txtOpCode->setValidator(new QRegularExpressionValidator(digits, txtOpCode));
    txtGroupID->setValidator(new QRegularExpressionValidator(digits, txtGroupID));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(kPasswordLength);
    txtPassword->setEchoMode(QLineEdit::Password);
    // QWidget::setStyle does not take ownership, so the style is parented to the password field
    // and is deleted with it.
    auto* mask = new AsteriskPasswordStyle;
    mask->setParent(txtPassword);
    txtPassword->setStyle(mask);
    btnSA->setObjectName(QStringLiteral("btnSA"));
    btnCS->setObjectName(QStringLiteral("btnCS"));
    btnServerSettei->setObjectName(QStringLiteral("btnServerSettei"));
    // Without this, the button becomes the dialog's default whenever it has focus, and Enter would
    // open the server settings.
    btnServerSettei->setAutoDefault(false);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* fields = new QGridLayout;
    fields->addWidget(Label4, 0, 0);
    fields->addWidget(txtGroupID, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("オペレータコード:")), 1, 0);
    fields->addWidget(txtOpCode, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("パスワード:")), 2, 0);
    fields->addWidget(txtPassword, 2, 1);
    fields->setColumnMinimumWidth(1, 160);

    // The group keeps exactly one of the two connection kinds checked.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(btnSA);
    kinds->addButton(btnCS);
    auto* kind = new QHBoxLayout;
    kind->addWidget(btnSA);
    kind->addWidget(btnCS);
    kind->addStretch();
    kind->addWidget(btnServerSettei);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addSpacing(4);
    layout->addLayout(kind);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Made once and reused by every click of the server-settings button.
    serverSettings_ = new TAppIniCreateBox(context_, this);

    EnvKind remembered = EnvKind::StandAlone;
    try {
        remembered = ReadConnectKind(context_.SystemDef);
    } catch (const std::exception&) {
        return; // without its settings file the logon cannot work: not prepared
    }
    (remembered == EnvKind::ClientServer ? btnCS : btnSA)->setChecked(true);

    // clicked fires only on a click by the user, so the setChecked above leaves context_.EnvKind
    // untouched.
    connect(btnSA, &QRadioButton::clicked, this, &TLogonBox::ConnectionKindClick);
    connect(btnCS, &QRadioButton::clicked, this, &TLogonBox::ConnectionKindClick);
    connect(btnServerSettei, &QPushButton::clicked, this, &TLogonBox::ServerSetteiClick);
    // The filter catches Enter in the password field.
    txtPassword->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &TLogonBox::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    prepared_ = true;
}

TLogonBox::~TLogonBox() = default;

bool TLogonBox::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the password only moves on to OK; a second Enter logs on.
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKBtn->setFocus();
            // Returning true consumes the key, so neither the field nor the dialog's default
            // button sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each time the window is shown, the server-settings button is enabled only for client/server, and
// typing starts in the operator code.
void TLogonBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    btnServerSettei->setEnabled(btnCS->isChecked());
    txtOpCode->setFocus();
}

void TLogonBox::ConnectionKindClick() {
    // Copies the checked kind into the shared context, where the settings loaders read it.
    context_.EnvKind = btnCS->isChecked() ? EnvKind::ClientServer : EnvKind::StandAlone;
    btnServerSettei->setEnabled(btnCS->isChecked());
}

void TLogonBox::ServerSetteiClick() {
    // Syncs context_.EnvKind with the radio buttons first, so the settings are loaded for the kind
    // now shown.
    ConnectionKindClick();
    try {
        LoadConnectionSettings(context_, context_.EnvKind);
    } catch (const EEnvironmentError& error) {
        Refuse(error.what());
        return;
    }
    // The box is refilled from the freshly loaded settings before each modal run.
    serverSettings_->LoadValues();
    serverSettings_->exec();
}

bool TLogonBox::ConnectSystemDatabase() {
    // Any earlier system connection is closed, so each attempt starts from nothing.
    dm_.CloseSystem();
    // A server can be slow to answer, or never answer: meanwhile the window paints, shows that
    // it waits, and can give up.
    TxAnimeProgressDialog progress;
    if (context_.EnvKind == EnvKind::ClientServer) {
        progress.SetCaption(QString::fromUtf8(kConnectingCaption));
        progress.SetInfoLabel(QString::fromUtf8(kConnectingText));
        progress.SetAviFile(TxAnimeProgressDialog::ProgressAnimationFile());
        progress.SetCommonAVI(TCommonAVI::aviBusy);
        progress.Show(this);
    }
    // Each call processes pending events, so the progress window repaints and its cancel button
    // can be pressed. Once cancelled, it calls GiveUp, which the kCancelled branch below treats as
    // given up.
    const fb::ConnectWait wait([&progress] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (progress.Cancelled()) {
            fb::ConnectWait::GiveUp();
        }
    });
    std::vector<std::string> lines;
    try {
        const bool connected = dm_.fnAccDefConnected(context_.SystemDef.ServerName, false);
        // The progress window is closed on every path before any failure box appears.
        progress.Close();
        if (connected) {
            return true;
        }
        // A plain false without an exception gets a generic explanation.
        lines = SystemConnectFailureLines(std::string("the system database is not connected"));
    } catch (const fb::Error& error) {
        progress.Close();
        if (error.HasCode(fb::codes::kCancelled)) {
            return false; // given up: the logon stays open, nothing to explain
        }
        // A database error passes the connection kind and both codes, so the lines can name the
        // cause.
        lines = SystemConnectFailureLines(context_.EnvKind, error.ErrorCode(), error.SqlCode(),
                                          error.what());
    } catch (const std::exception& error) {
        progress.Close();
        lines = SystemConnectFailureLines(error.what());
    }
    // TMessageBox2 shows at most its first ten lines.
    TMessageBox2::ShowLines(QString::fromUtf8(kFailureTitle), lines, this);
    return false;
}

void TLogonBox::EndWithFailure(const std::string& detail) {
    // For example, a detail "x" gives the failure text, then "\r", then "x".
    std::string text = ReplacePlaceholder(kLogonFailed, "%s", context_.SystemDef.AppDisplayName);
    if (!detail.empty()) {
        text += "\r" + detail;
    }
    Refuse(text);
    reject();
}

void TLogonBox::OKBtnClick() {
    // The kind is read from the radio buttons, not from context_.EnvKind, which changes only on a
    // click.
    const EnvKind kind = btnCS->isChecked() ? EnvKind::ClientServer : EnvKind::StandAlone;
    try {
        LoadConnectionSettings(context_, kind);
    } catch (const EEnvironmentError& error) {
        Refuse(error.what());
        return;
    }
    const std::int32_t opCode = txtOpCode->text().toInt();
    // An empty refusal means the typed code passes the input checks.
    if (const std::string refusal = LogonInputRefusal(context_, opCode); !refusal.empty()) {
        Refuse(refusal);
        // Focus returns to the code only when the code itself is at or below
        // kHighestInvalidOpCode.
        if (opCode <= kHighestInvalidOpCode) {
            txtOpCode->setFocus();
        }
        return;
    }
    if (!ConnectSystemDatabase()) {
        return;
    }

    TLogonTestResult result;
    try {
        // The typed text is copied into a SecretText, and the UTF-8 buffer is then overwritten
        // with zeros.
        QByteArray typed = txtPassword->text().toUtf8();
        const SecretText password(std::string(typed.constData(), typed.size()));
        typed.fill('\0');
        result = dm_.LogonUserTest(opCode, password.Text());
    } catch (const fb::Error& error) {
        const std::string text =
            ReplacePlaceholder(kLogonFailed, "%s", context_.SystemDef.AppDisplayName);
        // A database error is reported through ReportDbError with the failure text, not through
        // Refuse.
        ReportDbError(dm_, error, kReportTag, text, false);
        reject();
        return;
    } catch (const std::exception& error) {
        EndWithFailure(error.what());
        return;
    }
    if (const std::string refusal = LogonRefusal(result); !refusal.empty()) {
        Refuse(refusal);
        // Only the wrong-logon refusal sends the operator back to the code.
        if (refusal == kWrongLogonMessage) {
            txtOpCode->setFocus();
        }
        return;
    }
    try {
        CompleteLogon(context_, kind);
    } catch (const std::exception& error) {
        // The logon is registered by now; a program that ends here must not leave it behind.
        dm_.DeleteLogonInfo();
        EndWithFailure(error.what());
        return;
    }
    // Nothing keeps the password once the operator is logged on.
    txtPassword->clear();
    accept();
}

} // namespace zr
