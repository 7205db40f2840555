#include "gui/controls/TxAnimeProgressDialog.h"

#include "gui/controls/JapaneseFont.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <thread>

namespace zr {
namespace {

using Clock = std::chrono::steady_clock;

// Busy-waits in 1 ms sleeps: the work that follows blocks the event loop, so the window must be
// on the screen before it starts.
void WaitMilliseconds(int milliseconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

constexpr int kExposeWaitMilliseconds = 1000;
constexpr int kStepMilliseconds = 40;

void CentreOn(QWidget* window, const QRect& area) {
    window->move(area.center() - window->rect().center());
}

} // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* parent) : QObject(parent) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() {
    if (parentHandle_ != nullptr) {
        parentHandle_->setEnabled(true);
    }
    delete form_.data();
}

QString TxAnimeProgressDialog::ProgressAnimationFile() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("progress.gif"));
}

void TxAnimeProgressDialog::Show(QWidget* owner) {
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    parentHandle_ = ownerWindow != nullptr && ownerWindow->isVisible() ? ownerWindow : nullptr;

    if (form_ == nullptr) {
        // Not a child of the owner: disabling the owner would disable the cancel button too.
        form_ = new TxProgressForm;
        connect(form_->CancelButton(), &QPushButton::clicked, this, [this] { cancelled_ = true; });
    }
    // Sizes are laid out for the window's own font and grow with a larger font of the owner.
    form_->setFont(JapaneseUiFont());
    referenceHeight_ = QFontMetrics(form_->font()).height();
    if (parentHandle_ != nullptr) {
        form_->winId();
        form_->windowHandle()->setTransientParent(parentHandle_->windowHandle());
        form_->setFont(parentHandle_->font());
    }
    currentHeight_ = QFontMetrics(form_->font()).height();

    form_->setWindowTitle(caption_);
    LayOut();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        CentreOn(form_, screen->availableGeometry());
    }
    form_->ShowAnimation(aviFile_, commonAvi_);
    form_->SetInfo(infoLabel_);
    cancelled_ = false;
    active_ = true;
    if (form_->HasAnimation()) {
        animeActive_ = true;
        form_->SetAnimationRunning(true);
    }
    form_->update();

    if (onShow_) {
        ShowModal();
        return;
    }
    if (parentHandle_ != nullptr) {
        CentreOn(form_, parentHandle_->frameGeometry());
        parentHandle_->setEnabled(false);
    } else {
        form_->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // Its cancel button must take clicks even when a modal dialog (the logon) is its owner.
    form_->setWindowModality(cancelBtnShow_ ? Qt::ApplicationModal : Qt::NonModal);
    form_->show();
    // The window system maps a window in its own time; the work that follows holds the event
    // loop, so the window is drawn once it can be seen, and not left blank meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (form_ != nullptr && !form_->windowHandle()->isExposed() &&
           clock.elapsed() < kExposeWaitMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    QCoreApplication::processEvents();
    if (form_ != nullptr) {
        form_->repaint();
    }
    WaitMilliseconds(50);
    lastStep_.start();
}

void TxAnimeProgressDialog::Step() {
    if (form_ == nullptr || (lastStep_.isValid() && lastStep_.elapsed() < kStepMilliseconds)) {
        return;
    }
    lastStep_.start();
    form_->NextAnimationFrame();
    form_->repaint();
}

void TxAnimeProgressDialog::ShowModal() {
    error_ = nullptr;
    form_->RunWhenShown([this] {
        // An exception must not cross the event loop; it is raised again once exec() returns.
        try {
            onShow_(*this);
        } catch (...) {
            error_ = std::current_exception();
        }
    });
    form_->exec();
    ReleaseForm();
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
}

void TxAnimeProgressDialog::Close() {
    if (parentHandle_ != nullptr) {
        parentHandle_->setEnabled(true);
    }
    ReleaseForm();
}

void TxAnimeProgressDialog::ReleaseForm() {
    active_ = false;
    if (form_ == nullptr) {
        return;
    }
    TxProgressForm* form = form_;
    form_ = nullptr;
    form->hide();
    // Close may be called from the window's own cancel button.
    form->deleteLater();
    emit OnClose();
}

void TxAnimeProgressDialog::LayOut() {
    form_->LayOut(labelPosition_, cancelBtnShow_, Scale());
}

void TxAnimeProgressDialog::SetCaption(const QString& caption) {
    caption_ = caption;
    if (form_ != nullptr) {
        form_->setWindowTitle(caption_);
    }
}

void TxAnimeProgressDialog::SetInfoLabel(const QString& text) {
    infoLabel_ = text;
    if (form_ != nullptr) {
        form_->SetInfo(infoLabel_);
        form_->repaint();
        WaitMilliseconds(1);
    }
}

void TxAnimeProgressDialog::SetLabelPosition(TxLabelPosition position) {
    labelPosition_ = position;
    if (form_ != nullptr) {
        LayOut();
    }
}

void TxAnimeProgressDialog::SetCommonAVI(TCommonAVI animation) {
    commonAvi_ = animation;
    if (form_ != nullptr) {
        form_->ShowAnimation(QString(), commonAvi_);
        form_->SetAnimationRunning(animeActive_);
    }
}

void TxAnimeProgressDialog::SetAviFile(const QString& file) {
    aviFile_ = file;
    if (form_ != nullptr) {
        form_->ShowAnimation(aviFile_, commonAvi_);
        form_->SetAnimationRunning(animeActive_);
    }
}

void TxAnimeProgressDialog::SetAnimeActive(bool active) {
    animeActive_ = active;
    if (form_ != nullptr) {
        form_->SetAnimationRunning(active);
    }
}

} // namespace zr
