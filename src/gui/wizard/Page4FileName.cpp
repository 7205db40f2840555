#include "gui/wizard/Page4FileName.h"

#include "corptax/ConfirmationSummary.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"
#include "platform/SystemPaths.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zr {

Page4FileName::Page4FileName(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    const THojinZeiDataExport& exportObject = form.ExportObject();
    Label4a = new QLabel(QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。")
                             .arg(Q(exportObject.TargetName)),
                         this);
    GroupBox4a = new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ"), this);
    Edit4a = new QLineEdit(Q(exportObject.ExportFile), GroupBox4a);
    Edit4a->setObjectName(QStringLiteral("Edit4a"));
    BitBtn4a = new QPushButton(QStringLiteral("参照"), GroupBox4a);
    BitBtn4a->setObjectName(QStringLiteral("BitBtn4a"));
    BitBtn4a->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn4a->setFocusPolicy(Qt::ClickFocus);
    connect(BitBtn4a, &QPushButton::clicked, this, &Page4FileName::BitBtn4aClick);
    auto* fileLayout = new QHBoxLayout(GroupBox4a);
    fileLayout->addWidget(Edit4a, 1);
    fileLayout->addWidget(BitBtn4a);

    Label4b = new QLabel(
        QStringLiteral(
            "中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。"),
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4a);
    layout->addWidget(GroupBox4a);
    layout->addStretch();
    layout->addWidget(Label4b);
}

bool Page4FileName::AcceptNext() {
    const std::string name = Edit4a->text().toStdString();
    if (const std::string refusal = ExportFileNameRefusal(name); !refusal.empty()) {
        Say(form_, refusal, MessageIcon::Warning, MessageButtons::Ok);
    } else if (const std::optional<Message> target =
                   ExportTargetRefusal(ResolveExportFile(name, DocumentsDir()), form_.Context());
               target && !(GoesToDocumentsFolder(name) &&
                           &target->Entry() == &messages::kTargetFolderMissing)) {
        // The same check of the file as the export command makes: a regular file of this
        // user's or a new name, outside the installation. The documents folder is made when
        // the file is written.
        Say(form_, *target, MessageIcon::Warning, MessageButtons::Ok);
    } else {
        return true;
    }
    // The warning is about the name: the user goes on typing there.
    Edit4a->setFocus();
    Edit4a->selectAll();
    return false;
}

QWidget* Page4FileName::FirstControl() const {
    return Edit4a;
}

void Page4FileName::BitBtn4aClick() {
    QFileDialog dialog(form_.Window(), QStringLiteral("中間ﾌｧｲﾙの指定"),
                       QString::fromStdString(DocumentsDir().string()));
    dialog.setObjectName(QStringLiteral("SaveDialog4a"));
    // Qt's own dialog: the same on every desktop, and one the tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("中間ﾌｧｲﾙ (*.xml)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    if (QFileInfo::exists(Edit4a->text())) {
        dialog.selectFile(Edit4a->text());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Edit4a->setText(dialog.selectedFiles().first());
    }
}

} // namespace zr
