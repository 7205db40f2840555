/*
 * The wizard page for the statement of changes in shareholders' equity. It has a check box for
 * whether to make the statement, and two grids that assign each of the accounting program's print
 * names and change reasons to an account or reason the filing application can use. Prepare shows
 * one of two panels: when the data set does not file the statement, only the notice, with the box
 * off and disabled. Otherwise it opens the data set if needed, loads the settings into the export
 * object's Keisansyo and fills the grids from them. Grid rows and the Kamoku and Jiyuu vectors
 * share row numbers, so the dialog and Delete write the item and the cell together. Next stores
 * SakuseiKubun and refuses while a warning about unassigned items remains.
 */
#include "gui/wizard/Page9Equity.h"

#include "corptax/CorpTaxRun.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/text/WideText.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/TJiyuuSentakuDialog.h"
#include "gui/wizard/WizardForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace zr {
namespace {

// The height of every row, the heading's included; FitRows and NewGrid size the grids from it.
constexpr int kRowHeight = 18;
// Rows shown whole, the heading row among them, as the accounting application's page shows them.
constexpr int kKamokuRows = 8;
constexpr int kJiyuuRows = 7;

void FitRows(QTableWidget* grid, int rows) {
    // Example: 8 rows of 18 pixels with a frame width of 1 give 8 × 18 + 2 = 146 pixels, since the
    // frame is counted at the top and the bottom.
    grid->setFixedHeight(rows * kRowHeight + 2 * grid->frameWidth());
}
constexpr const char* kBlankPrintNameQuestion =
    "決算書の印刷名称は空白ですが使用できる勘定科目を設定しますか？";

QTableWidget* NewGrid(QWidget* parent, const QString& name) {
    // Two columns, the print name and the name assigned to it; FillGrid adds the rows.
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    // The heading is row 0, of the same height as the others.
    grid->horizontalHeader()->setFixedHeight(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The minimum keeps a style from drawing rows smaller than kRowHeight, so FitRows' count of
    // whole rows holds.
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->setColumnWidth(0, 200);
    grid->setColumnWidth(1, 200);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setWordWrap(false);
    // Scrolling one whole row at a time keeps the rows within the fixed height whole.
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    return grid;
}

void FillGrid(QTableWidget* grid, const std::vector<THojinZeiWariateItem>& items,
              const QStringList& header) {
    grid->setHorizontalHeaderLabels(header);
    // The filing application's heading is longer than the column; it is shown whole.
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    for (int column = 0; column < 2; ++column) {
        // Example: a heading 250 pixels wide gives a column of 266 pixels; any heading narrower
        // than 184 pixels leaves the column at 200.
        grid->setColumnWidth(column, std::max(200, metrics.horizontalAdvance(header[column]) + 16));
    }
    // One row per item, in the vector's order: a row number is the index that the double-click and
    // Delete handlers write back to.
    grid->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const THojinZeiWariateItem& item = items[static_cast<std::size_t>(row)];
        grid->setItem(row, 0, new QTableWidgetItem(Q(item.Name)));
        grid->setItem(row, 1, new QTableWidgetItem(Q(item.WariateName)));
    }
}

// The default colour is invalid, so the label keeps its own colour; a style sheet is set only when
// a colour is given.
QLabel* NoticeLabel(const QString& text, QWidget* parent, bool bold, const QColor& color = {}) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    if (color.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
    }
    return label;
}

} // namespace

Page9Equity::Page9Equity(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    // Everything but the notice sits in settings_; Prepare shows either settings_ or pnlHojinIryou
    // and hides the other.
    settings_ = new QWidget(this);
    SakuseiCheck9 = new QCheckBox(QStringLiteral("株主資本等変動計算書を作成する"), settings_);
    SakuseiCheck9->setObjectName(QStringLiteral("SakuseiCheck9"));
    connect(SakuseiCheck9, &QCheckBox::clicked, this, &Page9Equity::SakuseiCheck9Click);
    Label1 = new QLabel(
        QStringLiteral("株主資本等変動計算書で使用する勘定科目と変動事由の割り当てを設定します。"),
        settings_);
    Label2 = new QLabel(QStringLiteral("[勘定科目]"), settings_);
    Label3 = new QLabel(QStringLiteral("[変動事由]"), settings_);
    KamokuList9a = NewGrid(settings_, QStringLiteral("KamokuList9a"));
    KamokuList9b = NewGrid(settings_, QStringLiteral("KamokuList9b"));
    FitRows(KamokuList9a, kKamokuRows);
    FitRows(KamokuList9b, kJiyuuRows);
    for (QTableWidget* grid : {KamokuList9a, KamokuList9b}) {
        // The grid is captured, so one handler serves both grids and tells the account grid from
        // the reason grid; the clicked column does not matter.
        connect(grid, &QTableWidget::cellDoubleClicked, this,
                [this, grid](int row, int) { JiyuuList8DblClick(grid, row); });
        // The filter gives both grids Enter, F2 and Delete.
        grid->installEventFilter(this);
    }
    Memo1 = NewMemo({QStringLiteral("設定方法について:"),
                     QStringLiteral("①設定したい項目行でﾏｳｽをﾀﾞﾌﾞ"),
                     QStringLiteral("ﾙｸﾘｯｸすると「選択ﾀﾞｲｱﾛｸﾞ」が開"),
                     QStringLiteral("きます。"),
                     QStringLiteral("②「選択ﾀﾞｲｱﾛｸﾞ」のリストより"),
                     QStringLiteral("対象項目を選んでください。"),
                     {},
                     {},
                     QStringLiteral("設定した項目の削除について:"),
                     QStringLiteral("①削除したい項目行で[Delete]"),
                     QStringLiteral("ｷｰを押してください。")},
                    settings_);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Blue help while the settings are open, the system's grey with the rest of the page.
    Memo1->setStyleSheet(
        QStringLiteral("#Memo1 { color: blue; } #Memo1:disabled { color: palette(mid); }"));
    Memo1->setBackgroundRole(QPalette::Window);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    // Wide enough for the longest line of the help text, plus the document margin on both sides
    // and 4 pixels more.
    Memo1->setFixedWidth(
        Memo1->fontMetrics().horizontalAdvance(QStringLiteral("ﾙｸﾘｯｸすると「選択ﾀﾞｲｱﾛｸﾞ」が開")) +
        static_cast<int>(2 * Memo1->document()->documentMargin()) + 4);
    Label4 = new QLabel(QStringLiteral("勘定科目、変動事由が正しく割り当てられているか確認し、"
                                       "[次へ]をクリックしてください。"),
                        settings_);

    auto* grids = new QGridLayout;
    grids->addWidget(Label2, 0, 0);
    grids->addWidget(KamokuList9a, 1, 0);
    grids->addWidget(Label3, 2, 0);
    grids->addWidget(KamokuList9b, 3, 0);
    grids->addWidget(Memo1, 1, 1, 3, 1);
    grids->setColumnStretch(0, 1);
    grids->setVerticalSpacing(2);
    auto* settingsLayout = new QVBoxLayout(settings_);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(2);
    settingsLayout->addWidget(SakuseiCheck9);
    settingsLayout->addWidget(Label1);
    settingsLayout->addLayout(grids, 1);
    settingsLayout->addWidget(Label4);

    pnlHojinIryou = new QFrame(this);
    pnlHojinIryou->setObjectName(QStringLiteral("pnlHojinIryou"));
    auto* notice = new QVBoxLayout(pnlHojinIryou);
    notice->addStretch();
    notice->addWidget(NoticeLabel(QStringLiteral("※ 注意 ※"), pnlHojinIryou, true, Qt::red), 0,
                      Qt::AlignHCenter);
    notice->addWidget(
        NoticeLabel(QStringLiteral("損益計算書の 「剰余金増加額」 または 「剰余金減少額」の"
                                   " 科目残高が発生して"),
                    pnlHojinIryou, false),
        0, Qt::AlignHCenter);
    notice->addWidget(NoticeLabel(QStringLiteral("いる場合は該当科目の連動は行われません。"),
                                  pnlHojinIryou, false),
                      0, Qt::AlignHCenter);
    notice->addSpacing(12);
    notice->addWidget(
        NoticeLabel(
            QStringLiteral("データ連動後に、「法人税のゼノム」より残高を入力する必要があります。"),
            pnlHojinIryou, true),
        0, Qt::AlignHCenter);
    notice->addStretch();
    // Hidden until Prepare finds a data set that does not file the statement.
    pnlHojinIryou->hide();

    auto* layout = new QVBoxLayout(this);
    // The two grids' rows take all the height the fixed-size window has.
    QMargins margins = layout->contentsMargins();
    margins.setTop(0);
    margins.setBottom(0);
    layout->setContentsMargins(margins);
    layout->addWidget(settings_);
    layout->addWidget(pnlHojinIryou);
}

bool Page9Equity::Prepare() {
    ExportSession& session = form_.Session();
    THojinZeiDataExport& exportObject = form_.ExportObject();
    // Without the statement the settings are still loaded, without checking the result, and Next
    // finds the box unchecked and stores SakuseiKubun 0.
    if (!FilesEquityStatement(session.AccInf())) {
        LoadEquitySettings(session, exportObject);
        SakuseiCheck9->setEnabled(false);
        SakuseiCheck9->setChecked(false);
        settings_->hide();
        pnlHojinIryou->show();
        return true;
    }
    SakuseiCheck9->setEnabled(true);
    pnlHojinIryou->hide();
    settings_->show();
    // The data set is opened only when the session has none open; a refusal is shown and Prepare
    // returns false.
    if (!session.DataSetOpen()) {
        try {
            session.OpenDataSet(form_.Context().SystemDef.DataPath, exportObject.RequiredVersion);
        } catch (const EExportSetupError& refused) {
            Say(form_, refused.what(), MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
    }
    // A failed load returns false with nothing said here.
    if (!LoadEquitySettings(session, exportObject)) {
        return false;
    }
    // The box follows the stored SakuseiKubun and is checked only for 1. SakuseiCheck9Click is
    // called directly because setChecked does not emit clicked, and it sets the enabled state and
    // text colour before Fill.
    SakuseiCheck9->setChecked(exportObject.Keisansyo->SakuseiKubun == 1);
    SakuseiCheck9Click();
    Fill();
    return true;
}

void Page9Equity::Fill() {
    const THojinZeiDataExport& exportObject = form_.ExportObject();
    const QString program = Q(exportObject.ProgramName);
    FillGrid(KamokuList9a, exportObject.Keisansyo->Kamoku,
             {program + QStringLiteral("　印刷名称"),
              QStringLiteral("法人税のゼノム　使用できる勘定科目")});
    FitRows(KamokuList9a, kKamokuRows);
    FillGrid(KamokuList9b, exportObject.Keisansyo->Jiyuu,
             {program + QStringLiteral("　変動事由"),
              QStringLiteral("法人税のゼノム　使用できる変動事由")});
    FitRows(KamokuList9b, kJiyuuRows);
}

void Page9Equity::SakuseiCheck9Click() {
    const bool on = SakuseiCheck9->isChecked();
    // Everything in the settings but the check box and Label4 follows the box.
    for (QWidget* widget : std::initializer_list<QWidget*>{Label1, Label2, Label3, Memo1,
                                                           KamokuList9a, KamokuList9b}) {
        widget->setEnabled(on);
    }
    for (QTableWidget* grid : {KamokuList9a, KamokuList9b}) {
        // The system's grey comes from the application's palette: the grid's own may hold the
        // black set before.
        const QColor grey = QApplication::palette(grid).color(QPalette::Disabled, QPalette::Text);
        QPalette palette = grid->palette();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // The same colour goes into all three groups, so an enabled grid shows black text even
            // when inactive, and a disabled one shows the application's disabled grey in every
            // group.
            palette.setColor(group, QPalette::Text, on ? QColor(Qt::black) : grey);
        }
        grid->setPalette(palette);
    }
}

bool Page9Equity::AcceptNext() {
    THojinZeiKabunusiSihonHendouKeisansyo& keisansyo = *form_.ExportObject().Keisansyo;
    // Written before the check, so an unchecked box stores 0 and a checked one stores 1 even when
    // the warning then keeps the wizard here.
    keisansyo.SakuseiKubun = 0;
    if (!SakuseiCheck9->isChecked()) {
        return true;
    }
    keisansyo.SakuseiKubun = 1;
    const std::string warning = keisansyo.UnassignedWarning();
    if (!warning.empty()) {
        Say(form_, warning, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}

QWidget* Page9Equity::FirstControl() const {
    // Null while the box is disabled, which is when only the notice is showing.
    return SakuseiCheck9->isEnabled() ? SakuseiCheck9 : nullptr;
}

void Page9Equity::JiyuuList8DblClick(QTableWidget* grid, int row) {
    // A row outside the grid does nothing.
    if (row < 0 || row >= grid->rowCount()) {
        return;
    }
    const QString printName = grid->item(row, 0)->text();
    // trimmed() takes the full-width space for a space too.
    if (printName.trimmed().isEmpty() && Say(form_, kBlankPrintNameQuestion, MessageIcon::Question,
                                             MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The grid decides both the list the dialog offers and the vector the answer is written to.
    const bool accounts = grid == KamokuList9a;
    TJiyuuSentakuDialog dialog(form_, printName,
                               accounts ? TJiyuuSentakuDialog::Kind::Kamoku
                                        : TJiyuuSentakuDialog::Kind::Jiyuu);
    // The current assignment is offered as the dialog's starting choice.
    dialog.Preselect(grid->item(row, 1)->text());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    auto& items =
        accounts ? form_.ExportObject().Keisansyo->Kamoku : form_.ExportObject().Keisansyo->Jiyuu;
    // The item and the cell are updated together, so the grid keeps showing what the export object
    // holds.
    THojinZeiWariateItem& item = items[static_cast<std::size_t>(row)];
    item.WariateName = dialog.ChosenName().toStdString();
    item.WariateIndex = dialog.ChosenIndex();
    grid->item(row, 1)->setText(dialog.ChosenName());
}

void Page9Equity::JiyuuList8KeyUp(QTableWidget* grid) {
    // The current row, not a clicked one; with no current row (-1) nothing happens.
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) {
        return;
    }
    auto& items = grid == KamokuList9a ? form_.ExportObject().Keisansyo->Kamoku
                                       : form_.ExportObject().Keisansyo->Jiyuu;
    // Cleared both in the item and in the cell: an empty name with index -1.
    THojinZeiWariateItem& item = items[static_cast<std::size_t>(row)];
    item.WariateName.clear();
    item.WariateIndex = -1;
    grid->item(row, 1)->setText({});
}

bool Page9Equity::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Enter or F2 on a row opens its assignment, as a double-click does.
        const auto* key = static_cast<QKeyEvent*>(event);
        // No modifier, or only the keypad flag, so the keypad's Enter works but Shift+Enter does
        // not.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_F2) {
                auto* grid = static_cast<QTableWidget*>(watched);
                // With no current row the key is not consumed and goes on to the table.
                if (grid->currentRow() >= 0) {
                    JiyuuList8DblClick(grid, grid->currentRow());
                    return true;
                }
            }
        }
    }
    // Delete acts on release; its press is not filtered and still reaches the table.
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Delete && held == Qt::NoModifier) {
            JiyuuList8KeyUp(static_cast<QTableWidget*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zr
