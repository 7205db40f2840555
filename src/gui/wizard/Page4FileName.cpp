/*
 * The wizard page where the user names the intermediate file the export writes, by typing it or by
 * picking it in a save dialog. Next runs AcceptName, which checks the name in a fixed order: first
 * the name's own refusal, then the extension (a bare name gets .xml, any other extension needs a
 * Yes). Then the resolved path goes through the export's target checks and the folder's
 * writability, and last comes whether an existing file needs the user's consent to be replaced.
 * Each refusal is said through the form and leaves the page with the name selected for retyping.
 * The export object supplies the first name, the target's name and the company and period the
 * existing file is compared with.
 */
#include "gui/wizard/Page4FileName.h"

#include "corptax/ConfirmationSummary.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "corptax/TargetFolderCheck.h"
#include "gui/wizard/PageTools.h"
#include "gui/wizard/WizardForm.h"
#include "platform/SystemPaths.h"
#include "review/TargetOwner.h"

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
#include <filesystem>
#include <optional>

namespace zr {
namespace {

// Compared without regard to case, so a name ending in .XML passes without the question.
constexpr const char* kIntermediateSuffix = ".xml";
// Asked with No as the default: only an explicit Yes keeps another extension.
constexpr const char* kOtherSuffixQuestion =
    "中間ファイルの拡張子が「.xml」ではありません。\r"
    "法人税のゼノムの取り込みでは表示されないことがあります。\r"
    "この名前で作成しますか？\r";

} // namespace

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
    if (AcceptName()) {
        return true;
    }
    // The warning is about the name: the user goes on typing there.
    Edit4a->setFocus();
    Edit4a->selectAll();
    return false;
}

bool Page4FileName::AcceptName() {
    // Checked on the text as typed, before any suffix is added to it.
    if (const std::string refusal = ExportFileNameRefusal(Edit4a->text().toStdString());
        !refusal.empty()) {
        Say(form_, refusal, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    // The filing application's import and the save dialog list *.xml files only.
    const std::filesystem::path typed = Edit4a->text().toStdString();
    if (!typed.has_extension()) {
        // Example: "kessan" becomes "kessan.xml" in the edit itself, so the checks below, and
        // anything reading the edit later, see the extended name.
        Edit4a->setText(Edit4a->text() + QString::fromLatin1(kIntermediateSuffix));
    } else if (QString::fromStdString(typed.extension().string())
                       .compare(QLatin1String(kIntermediateSuffix), Qt::CaseInsensitive) != 0 &&
               Say(form_, kOtherSuffixQuestion, MessageIcon::Question,
                   MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes) {
        return false;
    }
    // Read again from the edit so that an added suffix is part of the name that is resolved.
    const std::string name = Edit4a->text().toStdString();
    const std::filesystem::path file = ResolveExportFile(name, DocumentsDir());
    // The documents folder is made when the file is written: until then it is not there to
    // be checked.
    const bool documentsFolderToMake =
        GoesToDocumentsFolder(name) && !std::filesystem::exists(file.parent_path());
    // The same checks of the file as the export command makes: a regular file of this user's
    // or a new name, outside the installation, in a folder this user can write.
    std::optional<Message> refusal = ExportTargetRefusal(file, form_.Context());
    // The one refusal waived is a missing folder when it is the documents folder, which does not
    // exist yet. In that case the writability check is skipped too. Any other refusal stands.
    if (refusal && documentsFolderToMake &&
        &refusal->Entry() == &messages::kTargetFolderMissing) {
        refusal.reset();
    } else if (!refusal) {
        // Writability is checked only when the target checks found nothing.
        refusal = UnwritableFolderRefusal(file);
    }
    if (refusal) {
        Say(form_, *refusal, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    const THojinZeiDataExport& exportObject = form_.ExportObject();
    const review::TargetOwner owner = review::ReadTargetOwner(
        file, exportObject.CompanyName, exportObject.PeriodStart, exportObject.PeriodEnd);
    // The question is asked only when the existing file's owner needs consent; any answer but Yes
    // keeps the page.
    return !owner.NeedsConsent() ||
           Say(form_, review::ReplaceQuestion(owner, file), MessageIcon::Question,
               MessageButtons::YesNoDefaultNo) == MessageAnswer::Yes;
}

QWidget* Page4FileName::FirstControl() const {
    return Edit4a;
}

void Page4FileName::BitBtn4aClick() {
    // The dialog opens in the documents folder whatever folder the typed name points to.
    QFileDialog dialog(form_.Window(), QStringLiteral("中間ﾌｧｲﾙの指定"),
                       QString::fromStdString(DocumentsDir().string()));
    dialog.setObjectName(QStringLiteral("SaveDialog4a"));
    // Qt's own dialog: the same on every desktop, and one the tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("中間ﾌｧｲﾙ (*.xml)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*)")});
    // A name picked without a suffix gets xml, the same rule AcceptName applies to typed names.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    // Only a name that exists as a file is preselected in the dialog.
    if (QFileInfo::exists(Edit4a->text())) {
        dialog.selectFile(Edit4a->text());
    }
    // A cancelled dialog leaves the typed name as it was; a chosen file is not checked here but on
    // Next.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Edit4a->setText(dialog.selectedFiles().first());
    }
}

} // namespace zr
