#pragma once

#include "gui/wizard/WizardStep.h"

#include <QWidget>

class QPlainTextEdit;

namespace zr {

class TComDataExport;

// "page1": what the wizard is going to do.
class Page1Welcome : public QWidget, public WizardStep {
    Q_OBJECT

public:
    Page1Welcome(const TComDataExport& exportObject, bool hasHost, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1a;
    QPlainTextEdit* Memo1b;
};

} // namespace zr
