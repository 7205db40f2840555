#pragma once

#include <QDialog>

class QTextBrowser;

namespace zr {

// "内容の確認": the statements of an intermediate file and their checks, as the page the file
// view renders (review::RenderHtml), in a modal window to read before the file is made.
class TFileReviewBox : public QDialog {
    Q_OBJECT

public:
    explicit TFileReviewBox(const QString& html, QWidget* parent = nullptr);

    QTextBrowser* View() const { return view_; }

private:
    QTextBrowser* view_;
};

} // namespace zr
