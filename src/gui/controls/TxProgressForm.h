#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

namespace zr {

enum class TxLabelPosition { xlpRight, xlpBottom };

// The stock animations of this platform's animation control.
enum class TCommonAVI { aviNone, aviBusy };

// The window of TxAnimeProgressDialog: an animation, one line of text and an optional cancel
// button on a fixed 380 × 100 client area (scaled with the font).
class TxProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TxProgressForm(QWidget* parent = nullptr);

    // A file that is missing or no animation leaves the stock animation, if any, in its place.
    void ShowAnimation(const QString& file, TCommonAVI stock);
    bool HasAnimation() const;
    void SetAnimationRunning(bool running);
    bool AnimationRunning() const;
    // Moves a running animation on by one frame without the event loop (work holds it).
    void NextAnimationFrame();

    void SetInfo(const QString& text);
    void LayOut(TxLabelPosition position, bool cancelButton, double scale);

    // Runs work once the window is on screen, from the event loop of exec().
    void RunWhenShown(std::function<void()> work) { work_ = std::move(work); }

    QLabel* AnimationLabel() const { return animate_; }
    QProgressBar* BusyBar() const { return busy_; }
    QLabel* InfoLabel() const { return label_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Progress cannot be dismissed: it ends when the work does.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QLabel* animate_;
    QProgressBar* busy_;
    QLabel* label_;
    QPushButton* cancel_;
    QMovie* movie_ = nullptr;
    std::function<void()> work_;
};

} // namespace zr
