#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zr {

struct AppContext;
class TAppIniCreateBox;
class TDM;

// "ログイン": the operator logs on to the accounting installation, stand-alone or through a
// database server. Accepted only after a successful logon, which leaves the system database
// connected, the operator's fields filled and the logon registered.
class TLogonBox : public QDialog {
    Q_OBJECT

public:
    TLogonBox(AppContext& context, TDM& dm, QWidget* parent = nullptr);
    ~TLogonBox() override;

    // False when the dialog could not be set up; it must not be shown then.
    bool Prepared() const { return prepared_; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLineEdit* txtOpCode;
    QLineEdit* txtPassword;
    QLineEdit* txtGroupID;
    QRadioButton* btnSA;
    QRadioButton* btnCS;
    QPushButton* btnServerSettei;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TAppIniCreateBox* ServerSettings() const { return serverSettings_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectionKindClick();
    void ServerSetteiClick();
    void OKBtnClick();
    // Steps of the logon; false keeps the dialog open.
    bool ConnectSystemDatabase();
    void EndWithFailure(const std::string& detail);

    AppContext& context_;
    TDM& dm_;
    TAppIniCreateBox* serverSettings_ = nullptr;
    bool prepared_ = false;
};

} // namespace zr
