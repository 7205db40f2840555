/*
 * Builds the wizard's first page from two memos. The heading memo says what data goes from which
 * program to which. With hasHost it is one line about linking the data; without a host it is two
 * lines about making an intermediate file. The second memo asks the operator to close the source
 * program and then press Next.
 */
#include "gui/wizard/Page1Welcome.h"

#include "export/ComDataExport.h"
#include "gui/wizard/PageTools.h"

#include <QVBoxLayout>

namespace zr {

Page1Welcome::Page1Welcome(const TComDataExport& exportObject, bool hasHost, QWidget* parent)
    : QWidget(parent) {
    const QString program = Q(exportObject.ProgramName);
    const QString target = Q(exportObject.TargetName);
    const QStringList intro =
        hasHost
            ? QStringList{QStringLiteral("『%1』から『%2』へデータの連動をおこないます。")
                              .arg(program, target)}
            : QStringList{
                  QStringLiteral("『%1』から『%2』へデータを連動させるための").arg(program, target),
                  QStringLiteral("中間ファイルを作成します。")};
    Memo1a = NewMemo(intro, this);
    Memo1a->setObjectName(QStringLiteral("Memo1a"));
    MakeHeading(Memo1a);

    // The five empty strings are blank lines that push the Next prompt down the memo.
    Memo1b = NewMemo({QStringLiteral("『%1』が起動している場合は終了してください。").arg(program),
                      {},
                      {},
                      {},
                      {},
                      {},
                      QStringLiteral("作成を始めるには[次へ]をクリックしてください。")},
                     this);
    Memo1b->setObjectName(QStringLiteral("Memo1b"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1a);
    // Stretch factor 1 gives the second memo all remaining height.
    layout->addWidget(Memo1b, 1);
}

} // namespace zr
