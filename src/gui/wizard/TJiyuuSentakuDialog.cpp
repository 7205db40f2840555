/*
 * A modal dialog that lists either the fixed account names or the fixed change-reason names of the
 * equity calculation, chosen by Kind. The caller may call Preselect to highlight the current
 * assignment before running it. OK or a double click records the selected name and its index,
 * which is looked up again by name in the same fixed list, then accepts. With nothing selected,
 * the user is asked whether to close instead.
 */
#include "gui/wizard/TJiyuuSentakuDialog.h"

#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "gui/controls/JapaneseFont.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;

constexpr const char* kNothingChosenTail =
    "が選択されていません。\r画面を閉じてもよろしいですか？\r";

} // namespace

TJiyuuSentakuDialog::TJiyuuSentakuDialog(WizardForm& form, const QString& printName, Kind kind)
    : QDialog(form.Window()), form_(form), kind_(kind) {
    setObjectName(QStringLiteral("TJiyuuSentakuDialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(JapaneseUiFont());
    // The size is fixed; the layout below only places the label, list and buttons inside it.
    setFixedSize(367, 340);

    const bool accounts = kind == Kind::Kamoku;
    // This word is reused in the title, the prompt, the column header and the nothing-selected
    // question, so all of them name the same kind.
    kindWord_ = accounts ? QStringLiteral("勘定科目") : QStringLiteral("変動事由");
    setWindowTitle(QStringLiteral("使用できる%1").arg(kindWord_));

    Label1 = new QLabel(
        QStringLiteral("[%1]欄に割り当てる%2を選択してください。").arg(printName, kindWord_), this);
    Label1->setWordWrap(true);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(JapaneseFixedFont());
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({kindWord_});
    ListView1->header()->resizeSection(0, 300);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows appear in the order of the fixed list, but the chosen index is later looked up by name,
    // not taken from the row.
    if (accounts) {
        for (const char* name : Keisansyo::ItemNames()) {
            ListView1->addTopLevelItem(new QTreeWidgetItem({Q(name)}));
        }
    } else {
        for (const char* name : Keisansyo::ReasonNames()) {
            ListView1->addTopLevelItem(new QTreeWidgetItem({Q(name)}));
        }
    }
    // A double click takes the same path as OK, including the question when nothing is selected.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TJiyuuSentakuDialog::btnOKClick);

    btnOK = new QPushButton(QStringLiteral("確定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TJiyuuSentakuDialog::btnOKClick);
    btnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Cancel skips btnOKClick, so ChosenName stays empty and ChosenIndex stays -1 unless an
    // earlier OK set them.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
}

void TJiyuuSentakuDialog::Preselect(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    // Only an exact match of the whole name counts; with no match the list keeps its previous
    // selection.
    const auto found = ListView1->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        ListView1->setCurrentItem(found.first());
        ListView1->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
    }
}

void TJiyuuSentakuDialog::btnOKClick() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Yes closes the dialog as rejected; No returns to the list with the dialog still open.
    if (selected.isEmpty()) {
        if (Say(form_, (kindWord_ + QString::fromUtf8(kNothingChosenTail)).toStdString(),
                MessageIcon::Information, MessageButtons::YesNo) == MessageAnswer::Yes) {
            reject();
        }
        return;
    }
    chosenName_ = selected.first()->text(0);
    const std::string name = chosenName_.toStdString();
    // The index comes from the Keisansyo lookup for the kind, so the name and the index refer to
    // the same list entry.
    chosenIndex_ =
        kind_ == Kind::Kamoku ? Keisansyo::ItemIndex(name) : Keisansyo::ReasonIndex(name);
    accept();
}

} // namespace zr
