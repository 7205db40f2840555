#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;

namespace zr {

class Page1Welcome;
class Page2DataChoice;
class Page3Conditions;
class Page4FileName;
class Page5Summary;
class Page9Equity;
class TxWizard;
class WizardForm;
class WizardStep;

// The wizard's pages "page1", "page2", "page3", "page9", "page4" (only without a host) and
// "page5" in a TxWizard, each page making its own checks when Next leaves it; the run on the
// last one, and the cancel button's confirmation.
class WizardPages : public QObject {
    Q_OBJECT

public:
    // Adds the pages to wizard, lets it drive back and next, and asks before cancel closes the
    // form. Owned by wizard.
    WizardPages(TxWizard& wizard, QAbstractButton* back, QAbstractButton* next,
                QAbstractButton* cancel, WizardForm& form);

    Page1Welcome* page1;
    Page2DataChoice* page2;
    Page3Conditions* page3;
    Page9Equity* page9;
    Page4FileName* page4; // nullptr when a host named the file
    Page5Summary* page5;

    // The control a user works with first on the active page: what a page gets the focus on
    // when it opens.
    QWidget* FirstControl() const;
    void FocusFirstControl();

public slots:
    void Wizard1NextClick(bool final);
    void Wizard1PageChanged();
    void btnCancelClick();

private:
    WizardStep& ActiveStep() const;

    TxWizard& wizard_;
    QPointer<QAbstractButton> next_;
    WizardForm& form_;
};

} // namespace zr
