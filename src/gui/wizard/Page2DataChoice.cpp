/*
 * Builds the wizard page where the source accounting data set is chosen and its particulars are
 * listed. The button closes any open data set. ChooseLoop then runs the selection process until a
 * data set is chosen, received and opened, or the operator gives up. On success the particulars
 * fill listDataInfo and a work copy is prepared. The choice lives in the shared context's
 * SystemDef.DataPath, read after each selection run and restored or cleared by this page.
 * AcceptNext lets the wizard move on only with a path and listed rows, copies the data set's
 * values into the export object and runs SetUpFollowingPages when one is set.
 */
#include "gui/wizard/Page2DataChoice.h"

#include "corptax/ConfirmationSummary.h"
#include "corptax/CorpTaxRun.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "corptax/WorkCopy.h"
#include "data/selection/DataSentakuJyoken.h"
#include "gui/controls/TxAnimeProgressDialog.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zr {
namespace {

// The process name passed to RunProcess. kDataChosen is the result meaning a data set was chosen,
// and kChooseToOpen is the processing type this page asks for.
constexpr const char* kSelectionProcess = "VqDataSenkaku";
constexpr int kDataChosen = 1;
constexpr int kChooseToOpen = 3;

constexpr const char* kNoChoiceMessage =
    "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。";
constexpr const char* kSharedPathQuestion =
    "共有データパスの変換に失敗しました。\rデータ選択画面を開き、選択しなおしますか？\r";

// Strips spaces and tabs at both ends: "  ab\t" gives "ab", and an all-blank text gives the empty
// string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos
               ? std::string()
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The selection lists the data sets the export takes, of every account scheme.
std::string SelectionParameters(int syoriType, const std::string& requiredVersion) {
    const TDataSentakuJyoken jyoken = ExportSelectionJyoken(requiredVersion);
    // Builds "\r"-separated key=value lines. A syoriType of 3 gives text starting
    // "SyoriType=3\rJyokenSet=1\r".
    return "SyoriType=" + std::to_string(syoriType) +
           "\rJyokenSet=1\rDataType=" + std::to_string(jyoken.DataType) +
           "\rCodeType=" + std::to_string(jyoken.CodeType) +
           "\rDataVerMajor=" + jyoken.DataVerMajor;
}

} // namespace

Page2DataChoice::Page2DataChoice(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    Label2a = new QLabel(
        QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。"),
        this);
    btnDataSentaku = new QPushButton(QStringLiteral("データ選択を開く"), this);
    btnDataSentaku->setObjectName(QStringLiteral("btnDataSentaku"));
    btnDataSentaku->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnDataSentaku->setMinimumHeight(32);
    connect(btnDataSentaku, &QPushButton::clicked, this, &Page2DataChoice::btnDataSentakuClick);

    listDataInfo = new QTableWidget(0, 2, this);
    listDataInfo->setObjectName(QStringLiteral("listDataInfo"));
    listDataInfo->setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("内容")});
    listDataInfo->verticalHeader()->hide();
    listDataInfo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    listDataInfo->setColumnWidth(0, 150);
    listDataInfo->setColumnWidth(1, 261);
    listDataInfo->horizontalHeader()->setStretchLastSection(true);
    listDataInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    listDataInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listDataInfo->setFixedWidth(150 + 261 + 4);

    Label2c = new QLabel(
        QStringLiteral(
            "対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。"),
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2a);
    layout->addWidget(btnDataSentaku, 0, Qt::AlignLeft);
    layout->addWidget(listDataInfo, 1, Qt::AlignLeft);
    layout->addWidget(Label2c);
}

int Page2DataChoice::DataLineCount() const {
    return listDataInfo->rowCount();
}

bool Page2DataChoice::AcceptNext() {
    const std::string& dataPath = form_.Context().SystemDef.DataPath;
    // An empty path or an empty list blocks Next with a warning.
    if (dataPath.empty() || DataLineCount() == 0) {
        Say(form_, kNoChoiceMessage, MessageIcon::Warning, MessageButtons::Ok);
        btnDataSentaku->setFocus();
        return false;
    }
    const TACCINF& info = form_.Session().AccInf();
    CopyDataSetValues(info, dataPath, form_.ExportObject());
    // With no SetUpFollowingPages set, Next is accepted. Otherwise its result decides.
    return !SetUpFollowingPages || SetUpFollowingPages(info);
}

QWidget* Page2DataChoice::FirstControl() const {
    // Points the page's first focus at the button only while nothing is listed.
    return DataLineCount() == 0 ? btnDataSentaku : nullptr;
}

void Page2DataChoice::btnDataSentakuClick() {
    AppContext& context = form_.Context();
    ExportSession& session = form_.Session();
    TSystemDef& def = context.SystemDef;
    // An open data set is closed before choosing again. With SysMode 0, SendDataBack follows, as
    // after each failed attempt in ChooseLoop.
    if (session.DataSetOpen()) {
        session.CloseDataSet();
        if (context.SysMode == 0) {
            form_.SendDataBack();
        }
    }
    if (ChooseLoop(kChooseToOpen)) {
        ShowDataInfo();
        PrepareWorkCopy(session.Dm(), WorkCopyPath(def));
    } else if (!def.DataPath.empty() && DataLineCount() > 0) {
        // The data set chosen before stays the choice: open it again.
        try {
            session.OpenDataSet(def.DataPath, form_.ExportObject().RequiredVersion);
        } catch (const EExportSetupError& refused) {
            Say(form_, refused.what(), MessageIcon::Error, MessageButtons::Ok);
            // Clearing the path makes the check below empty the list, so Next is refused.
            def.DataPath.clear();
        }
    }
    if (def.DataPath.empty()) {
        listDataInfo->setRowCount(0);
    }
}

bool Page2DataChoice::ChooseLoop(int syoriType) {
    TSystemDef& def = form_.Context().SystemDef;
    // Kept so a cancelled or unreceived selection restores the earlier choice.
    const std::string saved = def.DataPath;
    const std::string parameters =
        SelectionParameters(syoriType, form_.ExportObject().RequiredVersion);
    for (;;) {
        // Any result other than kDataChosen counts as cancelled.
        if (form_.RunProcess(kSelectionProcess, parameters) != kDataChosen) {
            def.DataPath = saved;
            return false;
        }
        // A path of only spaces or tabs counts as no choice.
        if (Trimmed(def.DataPath).empty()) {
            def.DataPath.clear();
            return false;
        }
        if (form_.Context().SysMode == 0) {
            const SharedDataStep step = form_.ReceiveChosenData();
            // If the shared path could not be converted, OK restores the saved path and runs the
            // selection again. Any other answer clears the path and gives up.
            if (step == SharedDataStep::PathNotConverted) {
                if (Say(form_, kSharedPathQuestion, MessageIcon::Question,
                        MessageButtons::OkCancel) != MessageAnswer::Ok) {
                    def.DataPath.clear();
                    return false;
                }
                def.DataPath = saved;
                continue;
            }
            // Data that was not received just runs the selection again, with no question.
            if (step == SharedDataStep::NotReceived) {
                def.DataPath = saved;
                continue;
            }
        }
        bool giveUp = false;
        if (OpenChosen(giveUp)) {
            return true;
        }
        // giveUp is set only when the operator declines to choose another data set.
        if (giveUp) {
            def.DataPath.clear();
            return false;
        }
        if (form_.Context().SysMode == 0) {
            form_.SendDataBack();
        }
    }
}

bool Page2DataChoice::OpenChosen(bool& giveUp) {
    std::string question;
    {
        TxAnimeProgressDialog progress;
        ShowProgress(progress, form_, QStringLiteral("接続中"),
                     QStringLiteral("会計データに接続中です…"));
        try {
            form_.Session().OpenDataSet(form_.Context().SystemDef.DataPath,
                                        form_.ExportObject().RequiredVersion);
        } catch (const EDataSetRefused& refused) {
            // The refusal supplies its own question. Any other failure gets the generic
            // connect-failed text.
            question = refused.Question;
        } catch (const std::exception&) {
            // The database module has reported what went wrong.
            question =
                std::string(kDataConnectFailedMessage) + "\r" + kChooseAnotherDataQuestion + "\r";
        }
        progress.Close();
    }
    if (question.empty()) {
        return true;
    }
    // OK means choose again. Cancel, or closing the box, gives up.
    giveUp =
        Say(form_, question, MessageIcon::Question, MessageButtons::OkCancel) != MessageAnswer::Ok;
    return false;
}

void Page2DataChoice::ShowDataInfo() {
    const auto lines = DataInfoLines(form_.Session().AccInf(), DisplayEras(form_));
    // The row count is set first, then each row gets its key and value as items.
    listDataInfo->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < listDataInfo->rowCount(); ++row) {
        const auto& [key, value] = lines[static_cast<std::size_t>(row)];
        listDataInfo->setItem(row, 0, new QTableWidgetItem(Q(key)));
        listDataInfo->setItem(row, 1, new QTableWidgetItem(Q(value)));
    }
}

} // namespace zr
