#include "gui/dialogs/TFileReviewBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zr {
namespace {

// Wide enough for a statement's captions and amounts side by side; never beyond the screen.
constexpr int kWidth = 820;
constexpr int kHeight = 680;

} // namespace

TFileReviewBox::TFileReviewBox(const QString& html, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("内容の確認"));
    setModal(true);

    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("ReviewView"));
    // The page is self-contained: nothing is fetched, links lead nowhere.
    view_->setOpenLinks(false);
    view_->setHtml(html);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);

    QSize size(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableSize());
    }
    resize(size);
}

} // namespace zr
