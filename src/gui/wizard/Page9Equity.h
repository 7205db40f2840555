#pragma once

#include "gui/wizard/WizardStep.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace zr {

class WizardForm;

// "page9": whether the statement of changes in shareholders' equity is made, and which entry
// of the filing application's lists each account and change reason of the data set stands for.
// The assignments are those of the export object's equity settings.
class Page9Equity : public QWidget, public WizardStep {
    Q_OBJECT

public:
    explicit Page9Equity(WizardForm& form, QWidget* parent = nullptr);

    // Fills the page from the data set and the saved settings; false when the accounts or
    // reasons could not be read (the user has been told).
    bool Prepare();
    // Every item is assigned while the statement is to be made.
    bool AcceptNext() override;
    // The choice whether to make the statement, where it can be changed.
    QWidget* FirstControl() const override;

    QCheckBox* SakuseiCheck9;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QTableWidget* KamokuList9a;
    QTableWidget* KamokuList9b;
    QPlainTextEdit* Memo1;
    QFrame* pnlHojinIryou;

public slots:
    void SakuseiCheck9Click();
    // Double click on a data row of either grid: choose its assignment.
    void JiyuuList8DblClick(QTableWidget* grid, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void JiyuuList8KeyUp(QTableWidget* grid);
    void Fill();

    WizardForm& form_;
    QWidget* settings_;
};

} // namespace zr
