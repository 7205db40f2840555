#pragma once

#include "AmountPrint.h"
#include "acclib/TdmStatements.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "platform/Amount.h"
#include "support/MasterInstallation.h"
#include "support/RecordingUi.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// A data set of the copy opened as the wizard opens it: the system database, the logon of the
// demo administrator, the operator's settings, the data set, its descriptor and its statement
// side. Installs a recording message port for its lifetime.
class OpenedDataSet {
public:
    OpenedDataSet();
    ~OpenedDataSet();

    // Closes what is open and opens the data set with this code ("0001" ...); throws
    // std::runtime_error when a step fails.
    void Open(const std::string& code);

    TDM& Dm() { return *dm_; }
    TdmStatements& Statements() { return *statements_; }
    const TACCINF& AccInf() const { return context_.AccInf; }
    AppContext& Context() { return context_; }
    const InstallationCopy& Copy() const { return copy_; }
    RecordingUi ui;

    std::int64_t Count(const std::string& sql);

private:
    InstallationCopy copy_;
    AppContext context_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TdmStatements> statements_;
};

// Figures worked out from the journal (SIWAKE), the accounts' opening balances and the
// balances before entry started, with plain SQL sums: no procedure and nothing of the
// statement library. With a tax mode other than 0 the tax of a taxed side goes to the tax
// accounts, as the data set defines its taxed codes.
struct JournalFigures {
    Amount NetIncome;   // income-statement accounts, credit minus debit
    Amount TotalAssets; // accounts 1000-1999, debit minus credit
};
JournalFigures FiguresFromJournal(OpenedDataSet& dataSet, int taxMode, int lastPeriod);

} // namespace zr::test
