/*
 * Edits the client/server connection settings held in the context's SystemDef and writes them to
 * the settings file. The constructor builds the form and calls LoadValues, which splits the system
 * folder into a root shown in the combo box and the rest shown in the path box. OKBtnClick reads
 * the boxes back, normalises their case, refuses empty required values with an error box, and
 * joins root and path again into SysDir. Only a successful write closes the dialog as accepted;
 * Cancel rejects it without touching the context.
 */
#include "gui/dialogs/TAppIniCreateBox.h"

#include "data/install/AppContext.h"
#include "data/install/LocalSettings.h"
#include "gui/controls/JapaneseFont.h"
#include "platform/UiPort.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

namespace zr {
namespace {

constexpr const char* kCaption = "データサーバーの設定";
constexpr const char* kHeading = "データサーバーを利用するための設定をおこないます。";
constexpr const char* kNoHostName = "コンピュータ名が指定されていません。\r入力してください。";
constexpr const char* kNoUser = "データベースのユーザーが指定されていません。\r入力してください。";
constexpr const char* kNoPassword =
    "データベースのパスワードが指定されていません。\r入力してください。";
constexpr const char* kNotWritten = "設定ファイルに書き込めませんでした。";

// Leading and trailing white space is dropped, so a host name of only blanks counts as empty in
// OKBtnClick.
std::string Trimmed(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// Each byte goes through unsigned char so that UTF-8 bytes at 0x80 and above reach the C
// conversion function as 128–255 and not as negative values; in the C locale those bytes come back
// unchanged.
std::string Ascii(std::string text, int (*convert)(int)) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [convert](unsigned char c) { return static_cast<char>(convert(c)); });
    return text;
}

void Refuse(const char* text) {
    Ui().ShowMessage(text, {}, MessageIcon::Error, MessageButtons::Ok);
}

} // namespace

// The edits and buttons are made without a parent; the layouts built below hand them to the
// dialog, which then owns them.
TAppIniCreateBox::TAppIniCreateBox(AppContext& context, QWidget* parent)
    : QDialog(parent), txtHostName(new QLineEdit), cmbDrive(new QComboBox),
      txtDataPath(new QLineEdit), txtUserName(new QLineEdit), txtPassWord(new QLineEdit),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("キャンセル"))), context_(context) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(JapaneseUiFont());

    txtHostName->setObjectName(QStringLiteral("txtHostName"));
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    // Only the host name can be typed into; the folder, user and password are shown as they stand
    // in the context.
    for (QLineEdit* fixed : {txtDataPath, txtUserName, txtPassWord}) {
        fixed->setReadOnly(true);
    }
    // The database password is a secret even where it cannot be changed.
    txtPassWord->setEchoMode(QLineEdit::Password);
    txtDataPath->setMinimumWidth(440);

    auto* place = new QHBoxLayout;
    place->addWidget(cmbDrive);
    place->addWidget(txtDataPath, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("コンピュータ名:"), txtHostName);
    form->addRow(QStringLiteral("データパス:"), place);
    form->addRow(QStringLiteral("ユーザー名:"), txtUserName);
    form->addRow(QStringLiteral("パスワード:"), txtPassWord);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);
    connect(OKBtn, &QPushButton::clicked, this, &TAppIniCreateBox::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(kHeading)));
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading last means the boxes hold the context's values each time the dialog is built.
    LoadValues();
}

void TAppIniCreateBox::LoadValues() {
    const TSystemDef& def = context_.SystemDef;
    // Example: "/srv/zr/data" gives the root "/" and the relative part "srv/zr/data", and
    // OKBtnClick joins them back into "/srv/zr/data".
    const std::filesystem::path folder(def.SysDir);
    // The drive of a folder here is the root it hangs from.
    const QString root = QString::fromStdString(folder.root_path().string());
    cmbDrive->clear();
    // A relative folder has no root, so "/" is offered and a later OK stores the folder under "/".
    cmbDrive->addItem(root.isEmpty() ? QStringLiteral("/") : root);
    txtHostName->setText(QString::fromStdString(def.ServerName));
    txtDataPath->setText(QString::fromStdString(folder.relative_path().string()));
    txtUserName->setText(QString::fromStdString(def.DbUser));
    txtPassWord->setText(QString::fromStdString(def.DbPassword));
}

void TAppIniCreateBox::OKBtnClick() {
    TSystemDef& def = context_.SystemDef;
    const bool server = context_.EnvKind == EnvKind::ClientServer;
    // The host is stored lower-cased and the user upper-cased; "MyHost " becomes "myhost".
    const std::string host = Ascii(Trimmed(txtHostName), std::tolower);
    const std::string user = Ascii(Trimmed(txtUserName), std::toupper);
    // The password is not trimmed, so blanks in it are kept, but it is lower-cased like the host.
    const std::string password = Ascii(txtPassWord->text().toStdString(), std::tolower);
    // A host name is needed only in client/server work; any other kind clears ServerName below.
    if (server && host.empty()) {
        Refuse(kNoHostName);
        txtHostName->setFocus();
        return;
    }
    // The user and password boxes are read-only, so unlike the host case no box takes the focus.
    if (user.empty()) {
        Refuse(kNoUser);
        return;
    }
    if (password.empty()) {
        Refuse(kNoPassword);
        return;
    }
    // All context fields are assigned before the write, so after a failed write they stay changed
    // in the context even though the dialog stays open.
    def.ServerName = server ? host : std::string();
    // The Windows product lower-cases the folder; here a path's case is part of its name.
    def.SysDir = (cmbDrive->currentText() + txtDataPath->text()).toStdString();
    def.DbUser = user;
    def.DbPassword = password;
    def.GoGlobal = 0;
    def.GroupFlag = 0;
    try {
        WriteConnectionSettings(def, context_.EnvKind);
    } catch (const std::exception& error) {
        // The reason from the exception follows the fixed text on a new line.
        Ui().ShowMessage(std::string(kNotWritten) + "\r" + error.what(), {}, MessageIcon::Error,
                         MessageButtons::Ok);
        return;
    }
    accept();
}

} // namespace zr
