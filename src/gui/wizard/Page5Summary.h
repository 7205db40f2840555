#pragma once

// moc of Qt 6.4 cannot parse the C++20 library headers behind it, and needs nothing from it.
#ifndef Q_MOC_RUN
#include "export/RunConditions.h"
#include "export/RunOutcome.h"
#endif
#include "gui/wizard/WizardStep.h"

#include <QWidget>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace zr {

class WizardForm;

// "page5": the summary of what is about to be linked, and the run on 完了.
class Page5Summary : public QWidget, public WizardStep {
    Q_OBJECT

public:
    explicit Page5Summary(WizardForm& form, QWidget* parent = nullptr);

    // Commits the conditions (and, without a host, the file name) into the export object and
    // shows the summary.
    void BuildSummary(const RunConditions& conditions, const QString& fileName);
    // Writes the file, stores the settings and closes the form, unless the export stopped with
    // an information message or (without a host) failed: a failure is said in one box with its
    // reason, and the caller takes the user back to the file page.
    RunOutcome Run();
    // The summary, read first and scrolled with the keys.
    QWidget* FirstControl() const override;

    QPlainTextEdit* Memo5a;
    QPlainTextEdit* Memo5b;
    // "内容の確認...": writes the file as the run would, into a temporary folder, and shows its
    // statements and checks before 完了 is pressed.
    QPushButton* btnNaiyouKakunin;

private slots:
    void btnNaiyouKakuninClick();

private:
    // Says the run failed in one box, text with its reason below; a host is told and the form
    // closes.
    RunOutcome Failed(const std::string& text, const std::string& reason);

    // The page of the chosen data set's statements beside its own previous year for the
    // conditions of the run; a page saying why when it cannot be made.
    QString ComparisonPage(const RunConditions& conditions);

    WizardForm& form_;
};

} // namespace zr
