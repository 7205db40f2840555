#pragma once

#include "acclib/ConsumptionTax.h"
#include "acclib/DataSetFacts.h"
#include "acclib/StatementContext.h"
#include "acclib/StatementLayout.h"
#include "acclib/TdmStatementSource.h"
#include "data/install/AccInfo.h"
#include "data/install/SystemDef.h"

namespace zr {

class TDM;

// What the statement loaders need of a data set's descriptor and of the operator's settings.
DataSetFacts MakeDataSetFacts(const TACCINF& info, const TSystemDef& operatorSettings);
// The data set's consumption-tax settings and tax accounts.
TaxSettings MakeTaxSettings(const TACCINF& info);

// The statement side of the data set that the database module has open: its layout, what the
// loaders know of it, its tax settings and the database source. The wizard and the export
// call Open after every successful fnGetAccInfo and before any line is loaded, so a data set
// of the other kind never sees the layout of the one before it.
//
//   TdmStatements statements(dm);
//   if (dm.fnGetAccInfo()) statements.Open();
//   std::vector<TBALANCE> lines(statements.Layout().GetSlotCount());
//   LoadStatementLines(statements.Context(), lines, order, 1, taxMode, calcType, 0);
class TdmStatements {
public:
    // Until Open the ordinary layout and empty facts are in force.
    explicit TdmStatements(TDM& dm) : dm_(dm), source_(dm) {}
    TdmStatements(const TdmStatements&) = delete;
    TdmStatements& operator=(const TdmStatements&) = delete;

    // Takes the open data set from the module's context: the multi-business layout for a
    // medical corporation of the general code type, the ordinary one for every other data
    // set; facts and tax settings read afresh.
    void Open();

    StatementContext Context() { return {layout_, facts_, source_}; }
    const StatementLayout& Layout() const { return layout_; }
    const DataSetFacts& Facts() const { return facts_; }
    const TaxSettings& Tax() const { return tax_; }
    StatementSource& Source() { return source_; }

private:
    TDM& dm_;
    StatementLayout layout_;
    DataSetFacts facts_;
    TaxSettings tax_;
    TdmStatementSource source_;
};

} // namespace zr
