#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zr {

class WizardForm;

// "page2": the choice of the accounting data set, opened and checked in the form's session.
class Page2DataChoice : public QWidget {
    Q_OBJECT

public:
    explicit Page2DataChoice(WizardForm& form, QWidget* parent = nullptr);

    // Next's first check: a data set has been chosen. Warns and puts the focus on the choice
    // button when not.
    bool HasChoice();
    // Lines of the chosen data set shown in listDataInfo.
    int DataLineCount() const;

    QLabel* Label2a;
    QPushButton* btnDataSentaku;
    QTableWidget* listDataInfo;
    QLabel* Label2c;

public slots:
    void btnDataSentakuClick();

private:
    // The selection dialog until a data set is accepted (true) or the user gives up.
    bool ChooseLoop(int syoriType);
    // Opens the chosen data set; false when it was turned down. giveUp is set when the user
    // would rather not choose another.
    bool OpenChosen(bool& giveUp);
    void ShowDataInfo();

    WizardForm& form_;
};

} // namespace zr
