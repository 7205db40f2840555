#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace zr {

struct AppContext;
// "データサーバーの設定": the database server the logon connects to in client/server work. The
// folder and the database account are shown but not edited here.
class TAppIniCreateBox : public QDialog {
    Q_OBJECT

public:
    explicit TAppIniCreateBox(AppContext& context, QWidget* parent = nullptr);

    // Fills the boxes from the context's current connection.
    void LoadValues();

    QLineEdit* txtHostName;
    QComboBox* cmbDrive;
    QLineEdit* txtDataPath;
    QLineEdit* txtUserName;
    QLineEdit* txtPassWord;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();

    AppContext& context_;
};

} // namespace zr
