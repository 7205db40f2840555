/*
 * Builds a fixed-size information box: the style's information icon beside a column of selectable
 * labels, one per line, and a centred OK button that accepts. ShowLines makes one on the stack and
 * runs it modally, returning when it closes.
 */
#include "gui/dialogs/TMessageBox2.h"

#include "gui/controls/JapaneseFont.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zr {

TMessageBox2::TMessageBox2(const QString& title, const std::vector<std::string>& lines,
                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    setFont(JapaneseUiFont());

    auto* icon = new QLabel;
    // The icon size comes from the style's message-box metric, so it matches a standard message
    // box.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    // Lines past kMaxLines are dropped. For example, 12 lines make 10 labels. An empty vector
    // leaves only the icon and OK.
    for (std::size_t i = 0; i < lines.size() && i < kMaxLines; ++i) {
        auto* label = new QLabel(QString::fromStdString(lines[i]));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->addWidget(label);
        labels_.append(label);
    }
    // The stretch keeps a short list at the top, level with the icon.
    text->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(12);
    // Stretch factor 1 gives any extra width to the text column.
    body->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TMessageBox2::ShowLines(const QString& title, const std::vector<std::string>& lines,
                             QWidget* parent) {
    TMessageBox2 box(title, lines, parent);
    box.exec();
}

} // namespace zr
