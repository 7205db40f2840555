#pragma once

#include "gui/wizard/WizardForm.h"

#include <QObject>

namespace zr {

class TForm1;

// The main form as the wizard's pages see it: its session, export object and process launcher,
// and the shared-data steps around a chosen data set. Owned by the form.
class MainFormPages final : public QObject, public WizardForm {
    Q_OBJECT

public:
    explicit MainFormPages(TForm1& form);

    // Puts the pages into the form's wizard control; the form's own cancel button keeps its
    // confirmation.
    static void Build(TForm1& form);

    QWidget* Window() override;
    AppContext& Context() override;
    ExportSession& Session() override;
    THojinZeiDataExport& ExportObject() override;
    bool HasHost() const override;
    int RunProcess(const std::string& name, const std::string& parameters) override;
    SharedDataStep ReceiveChosenData() override;
    void SendDataBack() override;
    void SetWizardResult(RunOutcome result) override;
    void CloseForm() override;

private:
    TForm1& form_;
};

} // namespace zr
