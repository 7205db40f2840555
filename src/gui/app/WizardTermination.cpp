#include "gui/app/WizardTermination.h"

#include "fb/Cancel.h"
#include "gui/app/TForm1.h"
#include "gui/controls/TxProgressForm.h"
#include "platform/StopRequest.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace zr {
namespace {

// A dialog that waits for an answer; a progress window asks nothing and shows the close
// sequence's own work.
bool AsksSomething(const QDialog* dialog) {
    return qobject_cast<const TxProgressForm*>(dialog) == nullptr;
}

// Closed from its own event loop, once that runs: a dialog just being shown has not entered
// its loop yet.
void CloseLater(QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
}

} // namespace

WizardTermination::WizardTermination()
    : signals_([this](int) {
          RequestStop();
          fb::CancelRunningOperations();
          QMetaObject::invokeMethod(this, &WizardTermination::End, Qt::QueuedConnection);
      }) {}

WizardTermination::~WizardTermination() {
    if (ending_) {
        QApplication::instance()->removeEventFilter(this);
    }
}

void WizardTermination::End() {
    if (!ending_) {
        ending_ = true;
        QApplication::instance()->installEventFilter(this);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->isVisible() && AsksSomething(dialog)) {
            CloseLater(dialog);
        }
    }
    if (form_ != nullptr) {
        form_->Terminate();
    }
}

bool WizardTermination::eventFilter(QObject* watched, QEvent* event) {
    // Whatever the close sequence still has to say goes unanswered: nobody is asked any more.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched);
            dialog != nullptr && dialog->isWindow() && AsksSomething(dialog)) {
            CloseLater(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zr
