/*
 * Shows a red message above a plain list of lines in a modal box with an OK button. SetState fills
 * both and centres the box on the primary screen; ShowDataStateBox builds, fills and runs it in
 * one call.
 */
#include "gui/dialogs/TDataStateBox.h"

#include "gui/controls/JapaneseFont.h"
#include "platform/UiPort.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zr {

TDataStateBox::TDataStateBox(QWidget* parent)
    : QDialog(parent), message_(new QLabel(this)), lines_(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8(kDataStateCaption));
    setFont(JapaneseUiFont());
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: red;"));
    // The list cannot be selected or focused, so it only shows its lines and OK keeps the
    // keyboard.
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(lines_, 1);
    layout->addWidget(buttons);
    resize(520, 320);
}

void TDataStateBox::SetState(const std::string& text, const std::vector<std::string>& lines) {
    QString message = QString::fromStdString(text);
    // QLabel breaks lines at '\n', so the '\r' breaks used in message texts are turned into it.
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    message_->setText(message);
    lines_->clear();
    for (const std::string& line : lines) {
        lines_->addItem(QString::fromStdString(line));
    }
    // Centred on the screen, whatever window asked for it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centring uses the box's present size, 520×320 from the constructor unless it has been
        // resized.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void ShowDataStateBox(const std::string& text, const std::vector<std::string>& lines,
                      QWidget* parent) {
    TDataStateBox box(parent);
    box.SetState(text, lines);
    // Blocks until OK or the window is closed.
    box.exec();
}

} // namespace zr
