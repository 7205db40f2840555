/*
 * Builds the progress window's children (animation label, busy bar, text label and cancel button)
 * and lays them out on a 380 × 100 design scaled by a factor. It also runs one piece of work from
 * inside its own event loop. ShowAnimation picks a movie file or falls back to a progress bar in
 * busy mode; SetAnimationRunning and NextAnimationFrame drive whichever of the two is present.
 * RunWhenShown stores the work, showEvent posts a private event to the form, and event runs the
 * work once and accepts the dialog, which ends exec().
 */
#include "gui/controls/TxProgressForm.h"

#include "gui/controls/JapaneseFont.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace zr {
namespace {

// Posted to itself once shown, so the work starts after the window has been painted.
const auto kStartWorkEvent = static_cast<QEvent::Type>(45139);

// Design coordinates at scale 1; LayOut multiplies them by the scale.
const QRect kAnimationBox{20, 16, 32, 32};
const QSize kClientSize{380, 100};

// Example: 380 at scale 1.25 becomes 475.
int Scaled(int value, double scale) {
    return qRound(value * scale);
}

} // namespace

// CustomizeWindowHint with only a title hint gives a title bar without a close button.
TxProgressForm::TxProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      animate_(new QLabel(this)), busy_(new QProgressBar(this)), label_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("キャンセル"), this)) {
    setFont(JapaneseUiFont());
    animate_->setObjectName(QStringLiteral("Animate1"));
    animate_->setAlignment(Qt::AlignCenter);
    busy_->setObjectName(QStringLiteral("StockAnimation"));
    busy_->setTextVisible(false);
    busy_->hide();
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, Enter does not press Cancel.
    cancel_->setAutoDefault(false);
}

// Any earlier movie is dropped first. A file that fails to load is deleted at once, and the busy
// bar stands in when a stock animation is asked for. Either animation starts stopped.
void TxProgressForm::ShowAnimation(const QString& file, TCommonAVI stock) {
    delete movie_;
    movie_ = nullptr;
    animate_->clear();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        auto* movie = new QMovie(file, QByteArray(), this);
        if (movie->isValid()) {
            movie_ = movie;
            animate_->setMovie(movie_);
        } else {
            delete movie;
        }
    }
    busy_->setVisible(movie_ == nullptr && stock != TCommonAVI::aviNone);
    SetAnimationRunning(false);
}

bool TxProgressForm::HasAnimation() const {
    return movie_ != nullptr || !busy_->isHidden();
}

void TxProgressForm::SetAnimationRunning(bool running) {
    if (movie_ != nullptr) {
        if (running) {
            movie_->start();
        } else {
            movie_->stop();
        }
    }
    // A bar with an empty range is the platform's "busy" animation.
    busy_->setRange(0, running ? 0 : 1);
    busy_->setValue(0);
}

void TxProgressForm::NextAnimationFrame() {
    if (movie_ != nullptr && movie_->state() == QMovie::Running) {
        movie_->jumpToNextFrame();
    }
}

bool TxProgressForm::AnimationRunning() const {
    // Without a movie, the bar counts as running when it is visible and has an empty range.
    return movie_ != nullptr ? movie_->state() == QMovie::Running
                             : !busy_->isHidden() && busy_->maximum() == 0;
}

void TxProgressForm::SetInfo(const QString& text) {
    label_->setText(text);
}

void TxProgressForm::LayOut(TxLabelPosition position, bool cancelButton, double scale) {
    setFixedSize(Scaled(kClientSize.width(), scale), Scaled(kClientSize.height(), scale));
    const bool right = position == TxLabelPosition::xlpRight;
    QPoint animationAt = kAnimationBox.topLeft();
    QPoint labelAt = right ? QPoint(60, 24) : QPoint(20, 52);
    // Without the button, the free space goes to centring. The middle is 50, so a label on the
    // right sits at 42, a label at the bottom at 70, and the animation box at 30.
    if (!cancelButton) {
        const int middle = kClientSize.height() / 2;
        labelAt.setY(right ? middle - 8 : middle + 20);
        animationAt.setY(middle - 20);
    }
    const QRect animation(Scaled(animationAt.x(), scale), Scaled(animationAt.y(), scale),
                          Scaled(kAnimationBox.width(), scale),
                          Scaled(kAnimationBox.height(), scale));
    animate_->setGeometry(animation);
    // A slim bar in the middle of the animation's square reads as "busy" rather than as a button.
    const int barHeight = std::max(animation.height() / 3, 6);
    // At scale 1 the box is 32 high, so the bar is 10 high and centred on the box.
    busy_->setGeometry(animation.x(), animation.center().y() - barHeight / 2, animation.width(),
                       barHeight);
    // The label's height follows the font, not the scale.
    label_->setGeometry(Scaled(labelAt.x(), scale), Scaled(labelAt.y(), scale), Scaled(300, scale),
                        fontMetrics().height());
    cancel_->setGeometry(Scaled(152, scale), Scaled(67, scale), Scaled(76, scale),
                         Scaled(23, scale));
    cancel_->setVisible(cancelButton);
}

void TxProgressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (work_) {
        // The event is posted rather than called, so exec()'s loop handles it after the window is
        // shown.
        QCoreApplication::postEvent(this, new QEvent(kStartWorkEvent));
    }
}

bool TxProgressForm::event(QEvent* event) {
    if (event->type() == kStartWorkEvent) {
        // work_ is emptied before the work runs, so a later show does not run it again.
        const auto work = std::exchange(work_, {});
        if (work) {
            work();
        }
        // Accepting ends exec() once the work has returned.
        accept();
        return true;
    }
    return QDialog::event(event);
}

} // namespace zr
