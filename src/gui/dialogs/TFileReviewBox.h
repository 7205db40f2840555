#pragma once

#include <QDialog>

class QTabWidget;
class QTextBrowser;

namespace zr {

// "内容の確認": the statements of an intermediate file and their checks, as the page the file
// view renders (review::RenderHtml), in a modal window to read before the file is made. Given
// the page of the data set's statements beside its own previous year
// (review::RenderComparisonHtml), the window shows it in a tab "前期比較" beside the file's.
class TFileReviewBox : public QDialog {
    Q_OBJECT

public:
    explicit TFileReviewBox(const QString& html, QWidget* parent = nullptr,
                            const QString& comparisonHtml = {});

    QTextBrowser* View() const { return view_; }
    // The comparison's view; nullptr when none was given.
    QTextBrowser* ComparisonView() const { return comparisonView_; }
    // The tabs of the file's view and the comparison's; nullptr without a comparison.
    QTabWidget* Tabs() const { return tabs_; }

private:
    QTextBrowser* view_;
    QTextBrowser* comparisonView_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

} // namespace zr
