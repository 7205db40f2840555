#pragma once

// moc cannot read the core's C++20 headers, and needs nothing from them.
#ifndef Q_MOC_RUN
#include "data/selection/DataSentakuJyoken.h"
#include "data/selection/DataSentakuListCtl.h"
#endif

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zr {

class TDM;

// The data-set selection ("データ選択", in client/server work "データ選択（サーバー）"): the data
// list filtered by the start parameters and the search, [F12:選択] with its checks, [ESC] back to
// the folder it started from. What it leaves: DataPath (the chosen local working folder),
// ChosenPasName(), ShareAutoKeep (its check box), DataBroken := 0 on a choice; on closing the
// operator's settings are stored (fnPutSysDef) except for processing types 2 and 5.
//
// Started by name through the process registry: SetParameters, then Execute.
class TDataSentakuBox : public QDialog {
    Q_OBJECT

public:
    explicit TDataSentakuBox(TDM& dm, QWidget* parent = nullptr);

    // The start parameters, one "key=value" per line. A processing type above 5 is refused
    // when the dialog starts.
    void SetParameters(const std::vector<std::string>& lines);
    // Shows the dialog: modal returns its result (1 = a data set chosen); not modal shows it and
    // returns 1. -1 when it could not start (its message has been shown).
    int Execute(bool modal);
    // Reads the parameters and the data list; false (message shown) when it cannot start.
    bool Prepare();

    const std::string& ChosenPasName() const { return chosenPasName_; }
    // The rows shown, in the table's order.
    const std::vector<TDataSentakuRec>& Shown() const { return shown_; }
    QTableWidget* Table() const { return table_; }
    QCheckBox* ShareAutoKeepBox() const { return autoKeep_; }
    QLineEdit* NameSearch() const { return nameSearch_; }

    // [F12:選択] on the current row.
    void Choose();

    static const char* Caption(bool clientServer);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void Fill();
    void ReceiveShared();
    void SendShared();
    TDataSentakuRec* CurrentRow();
    bool ConfirmEnd();
    void FallBackToStartFolder();

    TDM& dm_;
    TDataSentakuListCtl list_;
    std::vector<std::string> parameterLines_;
    TDataSentakuParams params_;
    std::vector<TDataSentakuRec> shown_;
    std::string startFolder_;
    std::string chosenPasName_;
    bool chosen_ = false;

    QTableWidget* table_ = nullptr;
    QLineEdit* nameSearch_ = nullptr;
    QLineEdit* codeSearch_ = nullptr;
    QLineEdit* tantouSearch_ = nullptr;
    QCheckBox* autoKeep_ = nullptr;
    QPushButton* receive_ = nullptr;
    QPushButton* send_ = nullptr;
    QLabel* placeLabel_ = nullptr;
    QComboBox* place_ = nullptr;
    QPushButton* placeSettings_ = nullptr;
};

// The plain entry the wizard uses until it starts the dialog by name: the start parameters in,
// the dialog's result out, its choice left in DataPath.
int RunDataSentakuBox(TDM& dm, const std::vector<std::string>& parameters, QWidget* parent);

} // namespace zr
