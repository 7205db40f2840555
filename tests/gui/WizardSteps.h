#pragma once

#include "ModalAnswerer.h"
#include "gui/app/TForm1.h"
#include "gui/dialogs/TLogonBox.h"

#include <QTest>
#include <QTimer>
#include <functional>

namespace zr::test {

// The next window is the logon dialog: operator 11 logs on with "demo". Once the wizard is
// ready, then runs on its main window.
inline void LogOnAsAdministrator(ModalAnswerer& answers, std::function<void(TForm1&)> then) {
    answers.Then([then](QWidget* window) {
        auto* logon = qobject_cast<TLogonBox*>(window);
        auto* form = logon != nullptr ? qobject_cast<TForm1*>(logon->parentWidget()) : nullptr;
        if (form == nullptr) {
            QFAIL("the logon dialog of the main window was expected");
        }
        SaveScreenshot(logon, QStringLiteral("wizard-logon-at-first-showing"));
        QObject::connect(form, &TForm1::LogonDone, form,
                         [form, then] { QTimer::singleShot(0, form, [form, then] { then(*form); }); });
        logon->txtOpCode->setText(QStringLiteral("11"));
        logon->txtPassword->setText(QStringLiteral("demo"));
        logon->OKBtn->click();
    });
}

// The cancel button of the ready wizard, and the confirmation answered "いいえ" once (the wizard
// stays) and then "はい".
inline void CancelTheWizard(ModalAnswerer& answers) {
    LogOnAsAdministrator(answers, [](TForm1& form) {
        SaveScreenshot(&form, QStringLiteral("wizard-main-window"));
        form.btnCancel->click();
        if (!form.isVisible()) {
            return;
        }
        form.btnCancel->click();
    });
    answers.Answer(QStringLiteral("いいえ"), QStringLiteral("cancel-confirmation"));
    answers.Answer(QStringLiteral("はい"));
}

} // namespace zr::test
