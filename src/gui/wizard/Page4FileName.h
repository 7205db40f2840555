#pragma once

#include <QWidget>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class WizardForm;

// "page4": the name of the intermediate file (only when no host named it).
class Page4FileName : public QWidget {
    Q_OBJECT

public:
    explicit Page4FileName(WizardForm& form, QWidget* parent = nullptr);

    // Next's check of the name; a refusal warns and gives the Next button its caption back.
    bool CheckOnNext(QAbstractButton* nextButton);

    QLabel* Label4a;
    QGroupBox* GroupBox4a;
    QLineEdit* Edit4a;
    QPushButton* BitBtn4a;
    QLabel* Label4b;

public slots:
    // The save dialog in which the user points at the file.
    void BitBtn4aClick();

private:
    WizardForm& form_;
};

} // namespace zr
