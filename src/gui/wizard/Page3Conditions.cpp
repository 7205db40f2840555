/*
 * The wizard page where the user sets the period to compute on a period panel and chooses
 * tax-included or tax-excluded amounts. SetUp fills both from the accepted data set's TACCINF. The
 * range is then settled by the period rule against the session's accounting info twice: when the
 * mouse is released on the panel, and again on Next. Each time the settled start and end are
 * written back to the panel. Conditions reads the panel and the radio buttons and passes them to
 * SettleConditions, so the page keeps no state beyond its widgets.
 */
#include "gui/wizard/Page3Conditions.h"

#include "corptax/ExportSession.h"
#include "gui/controls/TxKikanPanel16.h"
#include "gui/wizard/WizardForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zr {

Page3Conditions::Page3Conditions(WizardForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    Label3a = new QLabel(QStringLiteral("計算条件を指定してください。"), this);

    GroupBox3a = new QGroupBox(QStringLiteral("計算対象期間"), this);
    xKikanPanel3a = new TxKikanPanel16(GroupBox3a);
    xKikanPanel3a->setObjectName(QStringLiteral("xKikanPanel3a"));
    xKikanPanel3a->SetKikanMove(false);
    // The panel shows the range 0 to 0 until SetUp gives it the data set's numbers.
    xKikanPanel3a->SetStno(0);
    xKikanPanel3a->SetEdno(0);
    xKikanPanel3a->SetBackColor(QColor(0, 0, 128));
    connect(xKikanPanel3a, &TxKikanPanel16::OnMouseUp, this,
            &Page3Conditions::xKikanPanel3aMouseUp);
    lblKikanComment = new QLabel(
        QStringLiteral(
            "期首月～６ヶ月目までを選ぶと上期、７ヶ月目以降を選ぶと通期として処理します。"),
        GroupBox3a);
    // Hidden until SetUp shows it, so the note on first-half and full-year processing appears only
    // once a data set's periods are on the panel.
    lblKikanComment->hide();
    auto* periodLayout = new QVBoxLayout(GroupBox3a);
    periodLayout->addWidget(xKikanPanel3a);
    periodLayout->addWidget(lblKikanComment);

    GroupBox3b = new QGroupBox(QStringLiteral("消費税計算区分"), this);
    RadioButton3a = new QRadioButton(QStringLiteral("税込み"), GroupBox3b);
    RadioButton3b = new QRadioButton(QStringLiteral("税抜き"), GroupBox3b);
    auto* taxLayout = new QHBoxLayout(GroupBox3b);
    taxLayout->addWidget(RadioButton3a);
    taxLayout->addWidget(RadioButton3b);
    taxLayout->addStretch();

    Label3b = new QLabel(
        QStringLiteral("計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。"),
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3a);
    layout->addWidget(GroupBox3a);
    layout->addWidget(GroupBox3b);
    layout->addStretch();
    layout->addWidget(Label3b);
}

void Page3Conditions::SetUp(const TACCINF& info) {
    xKikanPanel3a->SetKikan(info.SIME, info.KAISI, info.KIMATU, info.KISHU);
    xKikanPanel3a->SetStno(info.StartPeriodNo);
    xKikanPanel3a->SetEdno(info.EndPeriodNo);
    // Exactly one button ends up checked: tax-excluded only when the data set's default
    // presentation is Excluded, tax-included otherwise.
    const bool excluded = DefaultTaxPresentation(info) == TaxPresentation::Excluded;
    RadioButton3a->setChecked(!excluded);
    RadioButton3b->setChecked(excluded);
    lblKikanComment->show();
}

bool Page3Conditions::AcceptNext() {
    Settle(PeriodSettling::OnNext);
    return true;
}

QWidget* Page3Conditions::FirstControl() const {
    return xKikanPanel3a;
}

void Page3Conditions::xKikanPanel3aMouseUp() {
    Settle(PeriodSettling::OnSelection);
}

void Page3Conditions::Settle(PeriodSettling moment) {
    // The rule works on the range read back from the panel, so a range the user has just dragged
    // is what gets settled; both ends are written back even when unchanged.
    const PeriodSpan settled = SettlePeriodRange(form_.Session().AccInf(), Shown(), moment);
    xKikanPanel3a->SetStno(settled.Start);
    xKikanPanel3a->SetEdno(settled.End);
}

PeriodSpan Page3Conditions::Shown() const {
    return {xKikanPanel3a->Stno(), xKikanPanel3a->Edno()};
}

RunConditions Page3Conditions::Conditions() const {
    // An unchecked tax-included button counts as Excluded; SetUp always checks one of the two.
    return SettleConditions(form_.Session().AccInf(), Shown(),
                            RadioButton3a->isChecked() ? TaxPresentation::Included
                                                       : TaxPresentation::Excluded);
}

} // namespace zr
