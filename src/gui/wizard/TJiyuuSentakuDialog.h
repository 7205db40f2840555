#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zr {

class WizardForm;

// The choice of one entry of the filing application's fixed list of accounts or of change
// reasons, for one item of the equity page.
class TJiyuuSentakuDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Kamoku, Jiyuu };

    TJiyuuSentakuDialog(WizardForm& form, const QString& printName, Kind kind);

    // Selects the entry named so and scrolls it to the top; nothing for an empty name.
    void Preselect(const QString& name);

    // After OK: the chosen entry and its position in the fixed list.
    QString ChosenName() const { return chosenName_; }
    int ChosenIndex() const { return chosenIndex_; }

    QLabel* Label1;
    QTreeWidget* ListView1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private slots:
    void btnOKClick();

private:
    WizardForm& form_;
    Kind kind_;
    QString kindWord_;
    QString chosenName_;
    int chosenIndex_ = -1;
};

} // namespace zr
