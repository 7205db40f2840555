/*
 * Implements the UiPort with Qt widgets. Messages become a QMessageBox over the active window,
 * with Japanese button texts and the clicked button mapped back to a MessageAnswer. Progress is a
 * single TxAnimeProgressDialog held in progress_, replaced by each OpenProgress and dropped by
 * CloseProgress. The busy cursor is the application's override cursor. The caption for boxes that
 * name none lives in a function-local static set through SetApplicationTitle.
 */
#include "gui/ui/QtUi.h"

#include "gui/controls/TxAnimeProgressDialog.h"
#include "gui/dialogs/TDataStateBox.h"
#include "platform/Translation.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace zr {
namespace {

// A value outside the four listed falls through to NoIcon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Ties a standard button to its Japanese text and to the answer returned when it is clicked.
struct BoxButton {
    QMessageBox::StandardButton button;
    const char* text;
    MessageAnswer answer;
};

constexpr BoxButton kOk{QMessageBox::Ok, "OK", MessageAnswer::Ok};
constexpr BoxButton kCancel{QMessageBox::Cancel, "キャンセル", MessageAnswer::Cancel};
constexpr BoxButton kYes{QMessageBox::Yes, "はい", MessageAnswer::Yes};
constexpr BoxButton kNo{QMessageBox::No, "いいえ", MessageAnswer::No};

// The box's buttons, its default (what Enter presses) first; the box lays them out in the
// desktop's order.
std::vector<BoxButton> Buttons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return {kOk};
    case MessageButtons::OkCancel:
        return {kOk, kCancel};
    case MessageButtons::YesNo:
        return {kYes, kNo};
    case MessageButtons::YesNoDefaultNo:
        // No comes first so that Enter answers No.
        return {kNo, kYes};
    case MessageButtons::YesNoCancel:
        return {kYes, kNo, kCancel};
    }
    return {kOk};
}

// Closing the box without a button counts as its way out: Cancel where there is one, else No,
// else OK.
MessageAnswer EscapeAnswer(const std::vector<BoxButton>& buttons) {
    // Cancel is looked for before No. YesNoCancel gives Cancel, YesNo gives No, and Ok gives OK.
    for (MessageAnswer wanted : {MessageAnswer::Cancel, MessageAnswer::No}) {
        for (const BoxButton& b : buttons) {
            if (b.answer == wanted) {
                return wanted;
            }
        }
    }
    // Buttons always returns at least one entry, so front() has an element.
    return buttons.front().answer;
}

QString& Title() {
    // Empty until SetApplicationTitle is called.
    static QString title;
    return title;
}

// A detail is mostly a path: it may break after each folder rather than run past the box.
QString BreakablePath(const QString& text) {
    QString shown = text;
    // A zero-width space after each slash lets the label wrap there without showing anything.
    // "a/b" becomes "a/", a zero-width space, then "b".
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return shown;
}

} // namespace

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

QString ApplicationTitle() {
    return Title();
}

bool LoadQtJapanese() {
    // The lambda runs only on the first call. Later calls return its stored result, so a failed
    // load is not retried.
    static QTranslator* translator = [] {
        // Parented to the application object, the translator lives as long as the application.
        auto* loaded = new QTranslator(QCoreApplication::instance());
        if (!loaded->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete loaded;
            return static_cast<QTranslator*>(nullptr);
        }
        QCoreApplication::installTranslator(loaded);
        return loaded;
    }();
    return translator != nullptr;
}

QString MessageText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing '\r' first would leave "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The wizard speaks Japanese whatever the locale: Qt's own dialogs, and the program's texts
// from the message catalogue.
QtUi::QtUi() {
    LoadQtJapanese();
    UseJapanese();
}

QtUi::~QtUi() = default;

MessageAnswer QtUi::ShowMessage(const std::string& text, const std::string& caption,
                                MessageIcon icon, MessageButtons buttons) {
    return ShowMessageWithDetail(text, {}, caption, icon, buttons);
}

MessageAnswer QtUi::ShowMessageWithDetail(const std::string& text, const std::string& detail,
                                          const std::string& caption, MessageIcon icon,
                                          MessageButtons buttons) {
    const QString title = caption.empty() ? ApplicationTitle() : QString::fromStdString(caption);
    QMessageBox box(BoxIcon(icon), title, MessageText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!detail.empty()) {
        box.setInformativeText(BreakablePath(MessageText(detail)));
        // The informative label is found by Qt's internal object name. If it is absent, the detail
        // still shows, at normal size.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            QFont smaller = label->font();
            // Shrinks the detail to 85 percent, so 10 pt becomes 8.5 pt.
            smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
            label->setFont(smaller);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
    }
    const std::vector<BoxButton> shown = Buttons(buttons);
    for (const BoxButton& b : shown) {
        box.addButton(b.button)->setText(QString::fromUtf8(b.text));
    }
    // The first listed button is the default, which is why Buttons lists it first.
    box.setDefaultButton(static_cast<QPushButton*>(box.button(shown.front().button)));
    box.exec();
    const auto* clicked = box.clickedButton();
    for (const BoxButton& b : shown) {
        // A box closed by Escape or the title bar has no clicked button and falls through to
        // EscapeAnswer.
        if (clicked != nullptr && clicked == box.button(b.button)) {
            return b.answer;
        }
    }
    return EscapeAnswer(shown);
}

void QtUi::OpenProgress(const std::string& caption, const std::string& text) {
    // Any open progress window is closed first, so at most one exists.
    CloseProgress();
    progress_ = std::make_unique<TxAnimeProgressDialog>();
    progress_->SetCaption(QString::fromStdString(caption));
    progress_->SetInfoLabel(QString::fromStdString(text));
    progress_->SetAviFile(TxAnimeProgressDialog::ProgressAnimationFile());
    progress_->SetCommonAVI(TCommonAVI::aviBusy);
    progress_->SetCancelBtnShow(false);
    progress_->Show(QApplication::activeWindow());
}

void QtUi::SetProgressText(const std::string& text) {
    // Does nothing while no progress window is open.
    if (progress_) {
        progress_->SetInfoLabel(QString::fromStdString(text));
    }
}

void QtUi::ProgressStep() {
    if (progress_) {
        progress_->Step();
    }
}

void QtUi::CloseProgress() {
    if (progress_) {
        progress_->Close();
        progress_.reset();
    }
}

void QtUi::SetBusyCursor(bool busy) {
    if (busy) {
        // Override cursors stack: each true pushes one, and each false pops one only while any is
        // set.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

bool QtUi::BusyCursorShown() const {
    const QCursor* cursor = QApplication::overrideCursor();
    // Only the top override cursor is checked.
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void QtUi::ShowDataState(const std::string& text, const std::vector<std::string>& lines) {
    ShowDataStateBox(text, lines, QApplication::activeWindow());
}

} // namespace zr
