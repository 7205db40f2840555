#pragma once

#include "AmountPrint.h"
#include "acclib/StatementLines.h"
#include "acclib/TdmStatements.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "platform/Amount.h"
#include "support/MasterInstallation.h"
#include "support/RecordingUi.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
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

// Lines and Order sized for the open data set's layout, loaded and computed as the export does
// it: closing variant factor 1, previous-year flag 0, range kind 7 from period 1.
struct LoadedStatement {
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> order;
    int calcType = 0;

    LoadedStatement(const StatementContext& context, int taxMode, int lastPeriod,
                    int variantFactor = 1, int previousYearFlag = 0)
        : lines(static_cast<std::size_t>(context.Layout.GetSlotCount())),
          order(static_cast<std::size_t>(context.Layout.GetSlotCount())),
          calcType(context.Layout.MultiBusiness() ? 16 : 0) {
        LoadStatementLines(context, lines, order, variantFactor, taxMode, calcType,
                           previousYearFlag);
        CalcStatementLines(context, lines, 0, 7, 1, lastPeriod, calcType);
    }

    const TBALANCE& Total(const StatementLayout& layout, TotalGroup group) const {
        return lines.at(static_cast<std::size_t>(layout.Slot(group)));
    }
    // The total line whose statement code is code.
    const TBALANCE& TotalCoded(const StatementLayout& layout, const std::string& code) const {
        for (int slot = 1; slot < layout.FirstLine(); ++slot) {
            if (lines[static_cast<std::size_t>(slot)].GROUPM2 == code) {
                return lines[static_cast<std::size_t>(slot)];
            }
        }
        throw std::runtime_error("no total line " + code);
    }
    std::vector<const TBALANCE*> Accounts(const StatementLayout& layout) const {
        std::vector<const TBALANCE*> accounts;
        for (std::size_t slot = static_cast<std::size_t>(layout.FirstLine()); slot < lines.size();
             ++slot) {
            if (!lines[slot].KCODE.empty()) {
                accounts.push_back(&lines[slot]);
            }
        }
        return accounts;
    }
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
