#include "gui/wizard/Page5Summary.h"

#include "corptax/ConfirmationSummary.h"
#include "corptax/CorpTaxRun.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "export/TextHelpers.h"
#include "gui/controls/JapaneseFont.h"
#include "gui/controls/TxAnimeProgressDialog.h"
#include "gui/dialogs/TFileReviewBox.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"
#include "platform/SystemPaths.h"
#include "review/BooksComparison.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zr {
namespace {

constexpr const char* kWrittenMessage = "中間ファイルが作成されました。\r";
constexpr const char* kFailedMessage = "中間ファイルの作成に失敗しました。\r";

constexpr const char* kReviewFileName = "review.xml";
constexpr const char* kNoReviewFolderMessage =
    "内容の確認用の一時フォルダーを作成できませんでした。\r";
constexpr const char* kNoComparisonMessage = "前期比較を作成できませんでした。";

// Passes messages on to shown, but keeps an error's text instead of showing it.
class ErrorKept final : public UiPort {
public:
    explicit ErrorKept(UiPort& shown) : shown_(shown) {}

    std::string error;

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        if (icon != MessageIcon::Error) {
            return shown_.ShowMessage(text, caption, icon, buttons);
        }
        error = text;
        return MessageAnswer::Ok;
    }
    void OpenProgress(const std::string& caption, const std::string& text) override {
        shown_.OpenProgress(caption, text);
    }
    void SetProgressText(const std::string& text) override { shown_.SetProgressText(text); }
    void ProgressStep() override { shown_.ProgressStep(); }
    void CloseProgress() override { shown_.CloseProgress(); }
    void SetBusyCursor(bool busy) override { shown_.SetBusyCursor(busy); }
    bool BusyCursorShown() const override { return shown_.BusyCursorShown(); }
    void ShowDataState(const std::string& text, const std::vector<std::string>& lines) override {
        shown_.ShowDataState(text, lines);
    }

private:
    UiPort& shown_;
};

} // namespace

Page5Summary::Page5Summary(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    Memo5a = NewMemo({QStringLiteral("以上で設定が完了しました。"),
                      QStringLiteral("内容を確認し、よろしければ[完了]をクリックしてください。")},
                     this);
    Memo5a->setObjectName(QStringLiteral("Memo5a"));
    MakeHeading(Memo5a);

    Memo5b = new QPlainTextEdit(this);
    Memo5b->setObjectName(QStringLiteral("Memo5b"));
    Memo5b->setReadOnly(true);
    Memo5b->setFont(JapaneseFixedFont());
    Memo5b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo5b->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read with the keys too: the arrows and the page keys scroll it.
    Memo5b->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo5b->setFocusPolicy(Qt::StrongFocus);

    btnNaiyouKakunin = new QPushButton(QStringLiteral("内容の確認..."), this);
    btnNaiyouKakunin->setObjectName(QStringLiteral("btnNaiyouKakunin"));
    connect(btnNaiyouKakunin, &QPushButton::clicked, this, &Page5Summary::btnNaiyouKakuninClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnNaiyouKakunin);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo5a);
    layout->addWidget(Memo5b, 1);
    layout->addLayout(buttons);
}

void Page5Summary::BuildSummary(const RunConditions& conditions, const QString& fileName) {
    THojinZeiDataExport& exportObject = form_.ExportObject();
    exportObject.Conditions = conditions;
    const bool withFile = !form_.HasHost();
    if (withFile) {
        exportObject.ExportFile = fileName.toStdString();
    }
    QStringList lines;
    for (const std::string& line :
         ConfirmationSummary(exportObject, withFile, DocumentsDir(), DisplayEras(form_))) {
        lines.append(Q(line));
    }
    Memo5b->setPlainText(lines.join(QLatin1Char('\n')));
}

QWidget* Page5Summary::FirstControl() const {
    return Memo5b;
}

QString Page5Summary::ComparisonPage(const RunConditions& conditions) {
    ExportSession& session = form_.Session();
    try {
        return Q(review::RenderComparisonHtml(
            review::CompareWithPreviousYear(session.Statements().Context(), session.AccInf(),
                                            conditions, review::ComparisonRule{})));
    } catch (const std::exception& error) {
        // The file's own view stays to be read; the tab says why it has nothing.
        return QStringLiteral("<p>%1</p><p>%2</p>")
            .arg(QString::fromUtf8(kNoComparisonMessage), Q(EscapeXmlText(error.what())));
    }
}

void Page5Summary::btnNaiyouKakuninClick() {
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        Say(form_, kNoReviewFolderMessage, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const std::string reviewFile =
        folder.filePath(QString::fromLatin1(kReviewFileName)).toStdString();
    THojinZeiDataExport& exportObject = form_.ExportObject();
    // The chosen file stays chosen: only this run writes elsewhere.
    struct ChosenFile {
        THojinZeiDataExport& exportObject;
        std::string chosen = exportObject.ExportFile;
        ~ChosenFile() { exportObject.ExportFile = chosen; }
    } chosenFile{exportObject};
    exportObject.ExportFile = reviewFile;

    TxAnimeProgressDialog progress;
    ShowProgress(progress, form_, QStringLiteral("内容の確認"),
                 QStringLiteral("確認用の連動データを作成中です…"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString html;
    QString comparisonHtml;
    std::optional<Message> failure;
    try {
        // A failure of the export has been shown by the export itself.
        const CorpTaxRunResult result = RunCorpTaxExport(form_.Session(), exportObject, Ui());
        if (result.Failure) {
            std::rethrow_exception(result.Failure);
        }
        if (result.Outcome == RunOutcome::Written) {
            const review::IntermediateFile file = review::ReadIntermediateFile(reviewFile);
            html = Q(review::RenderHtml(file, review::CheckFile(file)));
            comparisonHtml = ComparisonPage(exportObject.Conditions);
        }
    } catch (const std::exception& error) {
        failure = FailureMessage(error);
    }
    progress.Close();
    QApplication::restoreOverrideCursor();
    if (failure) {
        Say(form_, *failure, MessageIcon::Error, MessageButtons::Ok);
    } else if (!html.isEmpty()) {
        TFileReviewBox box(html, form_.Window(), comparisonHtml);
        box.exec();
    }
}

RunOutcome Page5Summary::Run() {
    THojinZeiDataExport& exportObject = form_.ExportObject();
    // The file goes where the summary said: a bare name into the documents folder.
    if (GoesToDocumentsFolder(exportObject.ExportFile)) {
        // The folder the desktop names, made now that a file is written there; one that cannot
        // be made is refused below as a missing folder.
        std::error_code ignored;
        std::filesystem::create_directories(DocumentsDir(), ignored);
    }
    exportObject.ExportFile = ResolveExportFile(exportObject.ExportFile, DocumentsDir()).string();
    // The host's file has seen no file page, and the page's file may have changed since: the
    // run writes nothing the command line would refuse to write.
    if (const std::optional<Message> refusal =
            ExportTargetRefusal(exportObject.ExportFile, form_.Context())) {
        return Failed(refusal->Sentence(), refusal->Detail());
    }

    TxAnimeProgressDialog progress;
    ShowProgress(progress, form_, QStringLiteral("連動データの作成中"),
                 QStringLiteral("連動データの作成中です…"));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The export's own error box would come before the box that says the run failed: its text
    // becomes that box's reason instead.
    ErrorKept ui(Ui());
    const CorpTaxRunResult run = RunCorpTaxExport(form_.Session(), exportObject, ui);
    progress.Close();
    QApplication::restoreOverrideCursor();

    std::optional<Message> failure;
    if (run.Failure) {
        try {
            std::rethrow_exception(run.Failure);
        } catch (const std::exception& error) {
            failure = FailureMessage(error);
        } catch (...) {
            // Nothing more to say than that it failed.
        }
    }
    if (run.Outcome == RunOutcome::Failed) {
        return Failed(kFailedMessage, failure ? failure->Text() : ui.error);
    }
    // A failure after the file was written (storing the settings) leaves the file written.
    if (failure) {
        Say(form_, *failure, MessageIcon::Error, MessageButtons::Ok);
    }
    if (run.Outcome == RunOutcome::Written && !form_.HasHost()) {
        Say(form_, kWrittenMessage, MessageIcon::Information, MessageButtons::Ok);
    }
    form_.SetWizardResult(run.Outcome);
    // A run stopped with an information message stays on the summary, to be run again.
    if (run.Outcome != RunOutcome::Stopped) {
        form_.CloseForm();
    }
    return run.Outcome;
}

RunOutcome Page5Summary::Failed(const std::string& text, const std::string& reason) {
    Ui().ShowMessageWithDetail(text, reason, form_.ExportObject().Caption, MessageIcon::Error,
                               MessageButtons::Ok);
    // The host's file cannot be changed here: the host is told. Without a host the user
    // chooses another file or folder and runs again, every choice kept.
    if (form_.HasHost()) {
        form_.SetWizardResult(RunOutcome::Failed);
        form_.CloseForm();
    }
    return RunOutcome::Failed;
}

} // namespace zr
