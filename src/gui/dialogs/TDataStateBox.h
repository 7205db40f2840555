#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace zr {

// The data-state box ("選択データの状態"): why a chosen data set cannot be used, in red, above
// the list of its folder and the operator holding it. Modal, centred on the screen.
class TDataStateBox : public QDialog {
    Q_OBJECT

public:
    explicit TDataStateBox(QWidget* parent = nullptr);

    void SetState(const std::string& text, const std::vector<std::string>& lines);

    QLabel* MessageLabel() const { return message_; }
    QListWidget* Lines() const { return lines_; }

private:
    QLabel* message_;
    QListWidget* lines_;
};

// Shows the box modally: what a Qt message port does for UiPort::ShowDataState.
void ShowDataStateBox(const std::string& text, const std::vector<std::string>& lines,
                      QWidget* parent = nullptr);

} // namespace zr
