#pragma once

#include "platform/MessageCatalogue.h"
#include "platform/UiPort.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <string>

namespace zr {

class TEraTable;
class TxAnimeProgressDialog;
class WizardForm;

// A message of the wizard, under the export's caption.
MessageAnswer Say(WizardForm& form, const std::string& text, MessageIcon icon,
                  MessageButtons buttons);

// A message of the core, read in Japanese, its detail set apart below it.
MessageAnswer Say(WizardForm& form, const Message& message, MessageIcon icon,
                  MessageButtons buttons);

// The eras when the operator reads dates by era (loaded on first use), else nullptr.
const TEraTable* DisplayEras(WizardForm& form);

// A borderless read-only memo showing lines, without scroll bars.
QPlainTextEdit* NewMemo(const QStringList& lines, QWidget* parent);
// Gives a memo of NewMemo the page's colour and the height of its lines, as a heading.
void MakeHeading(QPlainTextEdit* memo);

// Shows the progress window with the program's animation and no cancel button, owned by the
// form's window, until Close.
void ShowProgress(TxAnimeProgressDialog& progress, WizardForm& form, const QString& caption,
                  const QString& text);

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace zr
