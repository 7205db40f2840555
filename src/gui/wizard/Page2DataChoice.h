#pragma once

#include "gui/wizard/WizardStep.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zr {

struct TACCINF;
class WizardForm;

// "page2": the choice of the accounting data set, opened and checked in the form's session.
class Page2DataChoice : public QWidget, public WizardStep {
    Q_OBJECT

public:
    explicit Page2DataChoice(WizardForm& form, QWidget* parent = nullptr);

    // A data set has been chosen (a warning and the focus on the choice button when not); the
    // export object takes its values and the pages after this one are set up for it.
    bool AcceptNext() override;
    // The choice button until a data set is chosen.
    QWidget* FirstControl() const override;
    // Sets the pages after this one up for the accepted data set; false when it cannot be
    // worked with (the user has been told), which keeps the wizard here.
    std::function<bool(const TACCINF&)> SetUpFollowingPages;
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
