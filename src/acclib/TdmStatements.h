#pragma once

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

// The statement side of the data set that the database module has open: its layout, what the
// loaders know of it and the database source. The wizard and the export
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
    // set; facts read afresh.
    void Open();

    StatementContext Context() { return {layout_, facts_, source_}; }
    const StatementLayout& Layout() const { return layout_; }
    const DataSetFacts& Facts() const { return facts_; }
    StatementSource& Source() { return source_; }

private:
    TDM& dm_;
    StatementLayout layout_;
    DataSetFacts facts_;
    TdmStatementSource source_;
};

} // namespace zr
