#pragma once

#include <QDialog>
#include <QLabel>
#include <QList>
#include <string>
#include <vector>

namespace zr {

// A message of several lines, each on a label of its own (at most ten), with an OK button.
class TMessageBox2 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxLines = 10;

    TMessageBox2(const QString& title, const std::vector<std::string>& lines,
                 QWidget* parent = nullptr);

    const QList<QLabel*>& LineLabels() const { return labels_; }

    // Shows the lines modally over parent.
    static void ShowLines(const QString& title, const std::vector<std::string>& lines,
                          QWidget* parent);

private:
    QList<QLabel*> labels_;
};

} // namespace zr
