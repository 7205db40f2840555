#pragma once

#include "Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <algorithm>
#include <vector>

namespace zr::test {

// The text a person reads in a box: a message box's text, else its labels line by line.
inline QString ShownText(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        return box->text();
    }
    QStringList lines;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull()) {
            lines.append(label->text());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Presses the button of window whose text is text; false when there is none.
inline bool Press(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == text && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// Answers the modal windows a test brings up, one step per window in the order they appear,
// while the code under test waits inside them. Every window's text is kept; a window nobody
// expected is closed, so a test fails instead of hanging.
class ModalAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget* window)>;

    ModalAnswerer() {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
        timer_.start(20);
    }

    // The next window gets step.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // The next window is a box: its picture is kept as screenshot (when named) and button is
    // pressed.
    void Answer(const QString& button, const QString& screenshot = {}) {
        Then([button, screenshot](QWidget* window) {
            if (!screenshot.isEmpty()) {
                SaveScreenshot(window, screenshot);
            }
            if (!Press(window, button)) {
                window->close();
            }
        });
    }

    const QStringList& Texts() const { return texts_; }
    bool AllAnswered() const { return steps_.empty(); }
    int Unexpected() const { return unexpected_; }

private:
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible() ||
            std::find(seen_.begin(), seen_.end(), window) != seen_.end()) {
            return;
        }
        seen_.emplace_back(window);
        texts_.append(ShownText(window));
        if (steps_.empty()) {
            ++unexpected_;
            window->close();
            return;
        }
        // Run outside this timer's handler: a window the step brings up must find the timer free.
        QTimer::singleShot(0, window, [window, step = std::move(steps_.front())] { step(window); });
        steps_.pop_front();
    }

    QTimer timer_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> seen_;
    QStringList texts_;
    int unexpected_ = 0;
};

} // namespace zr::test
