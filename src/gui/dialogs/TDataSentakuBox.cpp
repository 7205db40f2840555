/*
 * Lets the operator pick a data set from the list read by the list control, filtered by the start
 * parameters and the three search boxes. Execute calls Prepare, which parses the parameter lines,
 * reads the list and fills the table; Fill rebuilds shown_ and the table together, so row i of the
 * table is shown_[i]. Choose, F12 or a double click runs the choice check and accepts with
 * DataPath set. done() handles every close: for some processing types it asks before ending and
 * falls back to the starting folder, then stores the data place and, except for types 2 and 5, the
 * operator's settings.
 */
#include "gui/dialogs/TDataSentakuBox.h"

#include "data/database/TDM.h"
#include "data/selection/DataSentakuCheck.h"
#include "data/shared/ShareData.h"
#include "gui/controls/JapaneseFont.h"
#include "platform/UiPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace zr {
namespace {

constexpr const char* kCaption = "データ選択";
constexpr const char* kServerCaption = "データ選択（サーバー）";
// The "%s" is replaced by the window caption in Prepare.
constexpr const char* kInitFailed = "%s画面の初期化に失敗しました。\r処理を終了します。";
constexpr const char* kNoDataHere = "このフォルダには財務データがありません。\r";
constexpr const char* kPreviousDeleted = "前回、選択したデータは削除されています。\r";
constexpr const char* kEndQuestion = "を終了します。よろしいですか？";
// Size limits for the window; kFrameRoom is taken off each side of the available screen before the
// limits apply.
constexpr int kWidth = 980;
constexpr int kHeight = 420;
constexpr int kFrameRoom = 40;
// Index of the "データフォルダ" heading in kHeadings; its width is capped after every fill.
constexpr int kFolderColumn = 6;
constexpr int kFolderColumnWidth = 240;
constexpr const char* kAutoKeep = "共有データの取得と保管を自動化する";
// Twelve headings, in the order Cells returns its texts.
constexpr const char* kHeadings[] = {
    "No", "コード", "データ名  ", "会計年度", "会計期間",        "バージョン", "データフォルダ",
    "鍵", "共有",   "データ更新", "合算区分", "データステータス"};

// Processing types whose closing writes the operator's settings back; 2 and 5 do not.
bool StoresSettings(int syoriType) {
    return syoriType != 2 && syoriType != 5;
}

// Processing types whose [F12:選択] chooses a data set.
bool ChoosesDataSet(int syoriType) {
    return syoriType == 0 || syoriType == 1 || syoriType == 3 || syoriType == 5;
}

void Warn(const std::string& text) {
    Ui().ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

// One text per heading; codes with no label give an empty cell, so a plain row shows only its
// number, code, name, period and folder.
QStringList Cells(const TDataSentakuRec& e) {
    const auto gassan = [](std::uint8_t kind) {
        switch (kind) {
        case kGassanParent:
            return QStringLiteral("合算");
        case kGassanParentSpread:
            return QStringLiteral("分散");
        case kGassanChild:
            return QStringLiteral("子");
        default:
            return QString();
        }
    };
    // Only rows on a network drive show a share state; KYOYULOCK == 1 marks one already taken
    // (取得中).
    const QString shared = e.NETDRIVE != 1    ? QString()
                           : e.KYOYULOCK == 1 ? QStringLiteral("共有（取得中）")
                                              : QStringLiteral("共有");
    return {QString::number(e.REC),
            QString::fromStdString(e.DATACODE),
            QString::fromStdString(e.ENTTEXT),
            e.NENDO > 0 ? QStringLiteral("%1期").arg(e.NENDO) : QString(),
            QString::fromStdString(e.PeriodText),
            QString::fromStdString(e.VER_TEXT),
            QString::fromStdString(e.LocalPath),
            e.DATALOCK != 0 ? QStringLiteral("使用中") : QString(),
            shared,
            e.UPDATE_LOCK != 0 ? QStringLiteral("禁止") : QString(),
            gassan(e.GASSAN),
            e.DATA_STATUS == 1 ? QStringLiteral("破損") : QString()};
}

} // namespace

const char* TDataSentakuBox::Caption(bool clientServer) {
    return clientServer ? kServerCaption : kCaption;
}

TDataSentakuBox::TDataSentakuBox(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm), list_(dm) {
    setFont(JapaneseUiFont());
    BuildControls();
}

void TDataSentakuBox::BuildControls() {
    // Any environment but stand-alone counts as server work, both for the caption and for which
    // controls are shown.
    const bool server = dm_.Context().EnvKind != EnvKind::StandAlone;
    setWindowTitle(QString::fromUtf8(Caption(server)));

    nameSearch_ = new QLineEdit(this);
    codeSearch_ = new QLineEdit(this);
    tantouSearch_ = new QLineEdit(this);
    tantouSearch_->setMaximumWidth(60);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("データ名:"), this));
    search->addWidget(nameSearch_, 2);
    search->addWidget(new QLabel(QStringLiteral("コード:"), this));
    search->addWidget(codeSearch_, 1);
    search->addWidget(new QLabel(QStringLiteral("担当者:"), this));
    search->addWidget(tantouSearch_);
    placeLabel_ = new QLabel(QStringLiteral("データの場所:"), this);
    place_ = new QComboBox(this);
    placeSettings_ = new QPushButton(QStringLiteral("設定"), this);
    placeSettings_->setEnabled(false); // the data places are kept by the accounting product
    search->addSpacing(12);
    search->addWidget(placeLabel_);
    search->addWidget(place_);
    search->addWidget(placeSettings_);
    // The data-place controls appear only in server work and the share controls below only in
    // stand-alone work, so the two groups are never visible together.
    for (QWidget* widget : {static_cast<QWidget*>(placeLabel_), static_cast<QWidget*>(place_),
                            static_cast<QWidget*>(placeSettings_)}) {
        widget->setVisible(server);
    }
    for (QLineEdit* edit : {nameSearch_, codeSearch_, tantouSearch_}) {
        // Every keystroke in a search box refills the list; Fill takes no argument, so the changed
        // text is read from the boxes themselves.
        connect(edit, &QLineEdit::textChanged, this, &TDataSentakuBox::Fill);
        // The list is what the search is for: its keys move in it from the search boxes.
        edit->installEventFilter(this);
    }

    table_ = new QTableWidget(0, static_cast<int>(std::size(kHeadings)), this);
    QStringList headings;
    for (const char* heading : kHeadings) {
        headings << QString::fromUtf8(heading);
    }
    table_->setHorizontalHeaderLabels(headings);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // A long folder keeps its beginning and its end in view; the whole path is its tip.
    table_->setTextElideMode(Qt::ElideMiddle);
    connect(table_, &QTableWidget::cellDoubleClicked, this, &TDataSentakuBox::Choose);

    autoKeep_ = new QCheckBox(QString::fromUtf8(kAutoKeep), this);
    autoKeep_->setChecked(dm_.SysDef().ShareAutoKeep != 0);
    // The check box writes straight into SysDef; it reaches the settings store only when done()
    // calls fnPutSysDef.
    connect(autoKeep_, &QCheckBox::toggled, this,
            [this](bool on) { dm_.SysDef().ShareAutoKeep = on ? 1 : 0; });
    receive_ = new QPushButton(QStringLiteral("共有取得"), this);
    send_ = new QPushButton(QStringLiteral("共有保管"), this);
    connect(receive_, &QPushButton::clicked, this, &TDataSentakuBox::ReceiveShared);
    connect(send_, &QPushButton::clicked, this, &TDataSentakuBox::SendShared);
    for (QWidget* widget : {static_cast<QWidget*>(autoKeep_), static_cast<QWidget*>(receive_),
                            static_cast<QWidget*>(send_)}) {
        widget->setVisible(!server);
    }
    auto* choose = new QPushButton(QStringLiteral("[F12:選択]"), this);
    auto* cancel = new QPushButton(QStringLiteral("[ESC:ｷｬﾝｾﾙ]"), this);
    choose->setDefault(true);
    connect(choose, &QPushButton::clicked, this, &TDataSentakuBox::Choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(autoKeep_);
    buttons->addWidget(receive_);
    buttons->addWidget(send_);
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    // Fits a 1024×768 screen with room for its frame; wider lists scroll.
    resize(kWidth, kHeight);
    // Example: an 800×600 available area leaves 760×560, so the window becomes 760×420.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize() - QSize(kFrameRoom, kFrameRoom);
        resize(std::min(kWidth, room.width()), std::min(kHeight, room.height()));
    }
}

void TDataSentakuBox::SetParameters(const std::vector<std::string>& lines) {
    parameterLines_ = lines;
}

bool TDataSentakuBox::Prepare() {
    try {
        // A bad processing type stops the start with its message; the exception's text is shown as
        // it is.
        params_ = ParseDataSentakuParams(parameterLines_);
    } catch (const ESyoriTypeRange& error) {
        Ui().ShowMessage(error.what(), "", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    const int style = params_.FormStyle;
    // FormStyle 0, 1 and 2 leave the window ordinary; any other value keeps it above other
    // windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, style != 0 && style != 1 && style != 2);
    TSystemDef& sys = dm_.SysDef();
    // The folder in use at start is what Fill first keeps selected and what done() may fall back
    // to.
    startFolder_ = sys.DataPath;
    list_.SetDataPlace(sys.ServerDataPlace);
    place_->clear();
    // The combo box holds only the current data place, as a number.
    place_->addItem(QString::number(list_.DataPlace()));
    if (!list_.Execute()) {
        std::string text = kInitFailed;
        // Example: in stand-alone work the message starts "データ選択画面の初期化に失敗しました。".
        text.replace(text.find("%s"), 2, Caption(dm_.Context().EnvKind != EnvKind::StandAlone));
        Warn(text);
        return false;
    }
    Fill();
    return true;
}

void TDataSentakuBox::Fill() {
    // After any refresh the row the user was on stays the current one.
    const TDataSentakuRec* before = CurrentRow();
    // With no row highlighted, the starting folder decides the row to select.
    const std::string keep = before != nullptr ? before->LocalPath : startFolder_;
    TDataSentakuJyoken jyoken = params_.Jyoken;
    jyoken.Name = nameSearch_->text().toStdString();
    jyoken.CodePrefix = codeSearch_->text().toStdString();
    // An empty or non-numeric entry gives 0.
    jyoken.Tantou = tantouSearch_->text().toInt();
    shown_.clear();
    for (const TDataSentakuRec& entry : list_.Items()) {
        if (MatchesJyoken(entry, jyoken)) {
            shown_.push_back(entry);
        }
    }
    table_->setRowCount(static_cast<int>(shown_.size()));
    // When no row matches the kept folder the first row is selected; when several match, the last
    // one wins.
    int current = shown_.empty() ? -1 : 0;
    for (int row = 0; row < static_cast<int>(shown_.size()); ++row) {
        const QStringList cells = Cells(shown_[row]);
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            table_->setItem(row, column, item);
        }
        if (shown_[row].LocalPath == keep) {
            current = row;
        }
    }
    table_->resizeColumnsToContents();
    // Columns are first sized to their text, then the folder column is held to at most 240 pixels.
    table_->setColumnWidth(kFolderColumn,
                           std::min(table_->columnWidth(kFolderColumn), kFolderColumnWidth));
    if (current >= 0) {
        table_->selectRow(current);
        table_->scrollToItem(table_->item(current, 0));
    }
}

bool TDataSentakuBox::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the search boxes; arrow and page keys are passed to the table and
    // swallowed, while typing stays in the box.
    if (event->type() == QEvent::KeyPress && watched != table_) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(table_, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TDataSentakuRec* TDataSentakuBox::CurrentRow() {
    const int row = table_->currentRow();
    // A click on the list's empty space takes the highlight away but leaves the focus frame on
    // a row: what the user sees chosen is nothing, and nothing is chosen.
    const bool highlighted = row >= 0 && table_->selectionModel()->isRowSelected(row, {});
    // The bound check guards a table row that shown_ does not hold.
    return highlighted && row < static_cast<int>(shown_.size()) ? &shown_[row] : nullptr;
}

void TDataSentakuBox::Choose() {
    TDataSentakuRec* row = CurrentRow();
    // Processing types 2 and 4 (and any other not listed) show the list but never choose from it.
    if (row == nullptr || !ChoosesDataSet(params_.SyoriType)) {
        return;
    }
    TSystemDef& sys = dm_.SysDef();
    // Cleared before every check, whatever its outcome.
    sys.DataBroken = 0;
    switch (CheckDataSentakuChoice(dm_, *row)) {
    case TChoiceCheck::Usable:
        sys.DataPath = row->LocalPath;
        chosenPasName_ = row->PASNAME;
        chosen_ = true;
        // chosen_ is set before accept so that done() treats this close as a choice and skips the
        // fallback.
        accept();
        return;
    case TChoiceCheck::NoData:
        Warn(kNoDataHere);
        return;
    case TChoiceCheck::Refused:
        // A data set found damaged shows so in the list.
        if (row->DATA_STATUS == 1) {
            // row points into shown_, so the offset is its table row; the last column is the
            // data-status one.
            const int line = static_cast<int>(row - shown_.data());
            table_->item(line, table_->columnCount() - 1)->setText(QStringLiteral("破損"));
        }
        return;
    }
}

void TDataSentakuBox::ReceiveShared() {
    TDataSentakuRec* row = CurrentRow();
    // Only rows on a network drive can be received; sending further needs KYOYULOCK == 1, the row
    // shown as 共有（取得中）.
    if (row == nullptr || row->NETDRIVE != 1) {
        return;
    }
    try {
        TDataSentakuRec entry;
        if (list_.FillEntryForFolder(row->LocalPath, entry)) {
            // The share action works on a fresh entry for the folder, not on the shown row.
            TShareData(dm_, list_).ListReceive(entry, false);
        }
    } catch (const std::exception& error) {
        Warn(error.what());
    }
    // The list is read again and refilled even after a failure, so the rows show their current
    // share state; Fill keeps the same folder selected.
    list_.Execute();
    Fill();
}

void TDataSentakuBox::SendShared() {
    TDataSentakuRec* row = CurrentRow();
    if (row == nullptr || row->NETDRIVE != 1 || row->KYOYULOCK != 1) {
        return;
    }
    try {
        TDataSentakuRec entry;
        if (list_.FillEntryForFolder(row->LocalPath, entry)) {
            TShareData(dm_, list_).ListSend(entry, false);
        }
    } catch (const std::exception& error) {
        Warn(error.what());
    }
    list_.Execute();
    Fill();
}

void TDataSentakuBox::keyPressEvent(QKeyEvent* event) {
    // F12 chooses from anywhere in the dialog; other keys, ESC among them, go to QDialog.
    if (event->key() == Qt::Key_F12) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TDataSentakuBox::ConfirmEnd() {
    // Example: the product's display name followed by "を終了します。よろしいですか？".
    const std::string question = dm_.SysDef().AppDisplayName + kEndQuestion;
    return Ui().ShowMessage(question, "", MessageIcon::Question, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

void TDataSentakuBox::FallBackToStartFolder() {
    TSystemDef& sys = dm_.SysDef();
    // No starting folder leaves no data path at all.
    if (startFolder_.empty()) {
        sys.DataPath.clear();
        return;
    }
    TDataSentakuRec start;
    if (!list_.FillEntryForFolder(startFolder_, start)) {
        // A folder outside the list: only its database can be looked at.
        start = TDataSentakuRec();
        start.LocalPath = startFolder_;
    }
    start.LocalPath = startFolder_;
    // The starting folder is kept only when the same check a choice goes through finds it usable;
    // otherwise DataPath is cleared, with a warning when its data is gone.
    switch (CheckDataSentakuChoice(dm_, start)) {
    case TChoiceCheck::Usable:
        sys.DataPath = startFolder_;
        return;
    case TChoiceCheck::NoData:
        Warn(kPreviousDeleted);
        sys.DataPath.clear();
        return;
    case TChoiceCheck::Refused:
        sys.DataPath.clear();
        return;
    }
}

void TDataSentakuBox::done(int result) {
    // Every close without a choice, ESC and the window's close button included, passes here.
    if (!chosen_ || result != QDialog::Accepted) {
        // For processing type 1 a No answer returns before QDialog::done, so the dialog stays
        // open.
        if (params_.SyoriType == 1 && !ConfirmEnd()) {
            return;
        }
        if (params_.SyoriType == 1 || params_.SyoriType == 3) {
            FallBackToStartFolder();
        }
    }
    TSystemDef& sys = dm_.SysDef();
    // The data place is written back on every close, chosen or not.
    sys.ServerDataPlace = list_.DataPlace();
    if (StoresSettings(params_.SyoriType)) {
        dm_.fnPutSysDef();
    }
    QDialog::done(result);
}

// Example: a choice returns QDialog::Accepted, 1; ESC returns 0.
int TDataSentakuBox::Execute(bool modal) {
    if (!Prepare()) {
        return -1;
    }
    if (!modal) {
        show();
        return 1;
    }
    // The launcher shows the wait cursor until the dialog ends; the dialog itself waits for
    // the user.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const int result = exec();
    if (busy) {
        QApplication::restoreOverrideCursor();
    }
    return result;
}

int RunDataSentakuBox(TDM& dm, const std::vector<std::string>& parameters, QWidget* parent) {
    // The box lives on the stack, so it is gone when the call returns; only DataPath and the
    // result remain.
    TDataSentakuBox box(dm, parent);
    std::vector<std::string> lines = parameters;
    lines.push_back("FormStyle=2"); // a modal start, as the launcher makes it
    box.SetParameters(lines);
    return box.Execute(true);
}

} // namespace zr
