/*
 * Shows one HTML page, or two pages in tabs when a comparison page is given, in a modal box closed
 * by its one button. PageView makes each read-only view; the constructor decides between the lone
 * view and the tab widget, lays it out above the button and sizes the box to the screen.
 */
#include "gui/dialogs/TFileReviewBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zr {
namespace {

// Wide enough for a statement's captions and amounts side by side; never beyond the screen.
constexpr int kWidth = 820;
// Height for about a page of the statement before it scrolls.
constexpr int kHeight = 680;

// A view of a self-contained page: nothing is fetched, links lead nowhere.
QTextBrowser* PageView(const QString& name, const QString& html, QWidget* parent) {
    auto* view = new QTextBrowser(parent);
    view->setObjectName(name);
    view->setOpenLinks(false);
    view->setHtml(html);
    return view;
}

} // namespace

TFileReviewBox::TFileReviewBox(const QString& html, QWidget* parent, const QString& comparisonHtml)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("内容の確認"));
    setModal(true);

    view_ = PageView(QStringLiteral("ReviewView"), html, this);
    QWidget* content = view_;
    // An empty comparison page means no tabs: the one view fills the box. Otherwise the first view
    // is moved into the tab widget as its first tab.
    if (!comparisonHtml.isEmpty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("ReviewTabs"));
        tabs_->addTab(view_, QStringLiteral("連動データ"));
        comparisonView_ = PageView(QStringLiteral("ComparisonView"), comparisonHtml, tabs_);
        tabs_->addTab(comparisonView_, QStringLiteral("前期比較"));
        content = tabs_;
    }

    auto* buttons = new QDialogButtonBox(this);
    // The only button rejects; Enter or ESC also closes the box, as it is the default.
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content, 1);
    layout->addWidget(buttons);

    QSize size(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: an available 1280×600 area gives 820×600; a larger screen keeps 820×680.
        size = size.boundedTo(screen->availableSize());
    }
    resize(size);
}

} // namespace zr
