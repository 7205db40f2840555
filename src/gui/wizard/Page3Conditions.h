#pragma once

// moc of Qt 6.4 cannot parse the C++20 library headers behind it, and needs nothing from it.
#ifndef Q_MOC_RUN
#include "corptax/PeriodRule.h"
#endif
#include "gui/wizard/WizardStep.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace zr {

class TxKikanPanel16;
class WizardForm;

// "page3": the period to compute and the tax presentation.
class Page3Conditions : public QWidget, public WizardStep {
    Q_OBJECT

public:
    explicit Page3Conditions(WizardForm& form, QWidget* parent = nullptr);

    // Sets the period panel and the tax choice up for the accepted data set.
    void SetUp(const TACCINF& info);
    // Settles the range by Next's period rule.
    bool AcceptNext() override;
    QWidget* FirstControl() const override;

    // The conditions as the page shows them, settled by the period rule (which says nothing for
    // a range the page has settled already).
    RunConditions Conditions() const;

    QLabel* Label3a;
    QGroupBox* GroupBox3a;
    TxKikanPanel16* xKikanPanel3a;
    QLabel* lblKikanComment;
    QGroupBox* GroupBox3b;
    QRadioButton* RadioButton3a;
    QRadioButton* RadioButton3b;
    QLabel* Label3b;

private slots:
    void xKikanPanel3aMouseUp();

private:
    void Settle(PeriodSettling moment);
    PeriodSpan Shown() const;

    WizardForm& form_;
};

} // namespace zr
