#pragma once

#include "gui/wizard/WizardStep.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class WizardForm;

// "page4": the name of the intermediate file (only when no host named it).
class Page4FileName : public QWidget, public WizardStep {
    Q_OBJECT

public:
    explicit Page4FileName(WizardForm& form, QWidget* parent = nullptr);

    // The name's check: a name without an extension gets ".xml", another extension is kept
    // only when the user says so; the file must be one the export may write, in a folder this
    // user can write, and another company's or year's file is replaced only when the user
    // says so. A refusal leaves the user typing in the name.
    bool AcceptNext() override;
    QWidget* FirstControl() const override;

    QLabel* Label4a;
    QGroupBox* GroupBox4a;
    QLineEdit* Edit4a;
    QPushButton* BitBtn4a;
    QLabel* Label4b;

public slots:
    // The save dialog in which the user points at the file.
    void BitBtn4aClick();

private:
    // AcceptNext's checks; false when one refused (and said why).
    bool AcceptName();

    WizardForm& form_;
};

} // namespace zr
