/*
 * Small helpers shared by the wizard pages. They show message boxes titled with the export
 * object's caption, fetch the era table only when the operator's settings read dates by era, build
 * borderless read-only memos and size them as headings, and open the progress window. Each helper
 * takes the WizardForm, which gives it the caption, session, settings and owner window.
 */
#include "gui/wizard/PageTools.h"

#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "gui/controls/TxAnimeProgressDialog.h"
#include "gui/wizard/WizardForm.h"

#include <QTextDocument>

namespace zr {

MessageAnswer Say(WizardForm& form, const std::string& text, MessageIcon icon,
                  MessageButtons buttons) {
    return Ui().ShowMessage(text, form.ExportObject().Caption, icon, buttons);
}

MessageAnswer Say(WizardForm& form, const Message& message, MessageIcon icon,
                  MessageButtons buttons) {
    return Ui().ShowMessageWithDetail(message.Sentence(), message.Detail(),
                                      form.ExportObject().Caption, icon, buttons);
}

const TEraTable* DisplayEras(WizardForm& form) {
    // A value of 0 means dates are shown without eras, so callers get nullptr and must not
    // dereference it.
    if (form.Context().SystemDef.UseEraDates == 0) {
        return nullptr;
    }
    TDM& dm = form.Session().Dm();
    // The table is loaded on the first call that finds it empty; later calls return the same table
    // from the data module.
    if (dm.EraTable().Empty()) {
        dm.LoadEraTable();
    }
    return &dm.EraTable();
}

QPlainTextEdit* NewMemo(const QStringList& lines, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Each list entry becomes one line, so blockCount in MakeHeading equals the number of entries.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    return memo;
}

void MakeHeading(QPlainTextEdit* memo) {
    // The viewport is recoloured as well because the plain text edit paints its text area through
    // the viewport.
    memo->setBackgroundRole(QPalette::Window);
    memo->viewport()->setBackgroundRole(QPalette::Window);
    const int lines = memo->document()->blockCount();
    const int margins =
        static_cast<int>(2 * memo->document()->documentMargin()) + 2 * memo->frameWidth();
    // One spare line is added to the block count. For example, 3 lines with a spacing of 15, a
    // document margin of 4 and a frame width of 0 after NoFrame give (3+1)*15+8 = 68 pixels.
    memo->setFixedHeight((lines + 1) * memo->fontMetrics().lineSpacing() + margins);
}

void ShowProgress(TxAnimeProgressDialog& progress, WizardForm& form, const QString& caption,
                  const QString& text) {
    progress.SetCaption(caption);
    progress.SetInfoLabel(text);
    progress.SetAviFile(TxAnimeProgressDialog::ProgressAnimationFile());
    // The user cannot interrupt the work; the window stays until the caller closes it.
    progress.SetCancelBtnShow(false);
    progress.Show(form.Window());
}

} // namespace zr
