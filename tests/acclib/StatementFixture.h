#pragma once

#include "AmountPrint.h"
#include "acclib/StatementLines.h"
#include "acclib/StatementSource.h"
#include "acclib/TrialBalance.h"
#include "platform/UiPort.h"
#include "support/RecordingUi.h"

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::test {

// A failure of data access as the database adapter would raise it.
class FakeDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ACCTOTALNAME rows of a corporation's data set.
std::vector<TotalNameRow> CorporationTotalRows();

// An account row: statement code (used for both codes), attribute, B/P, opening balance.
TrialBalanceRow AccountRow(const std::string& code, const std::string& kcode, int taishaku,
                           const std::string& bspl, std::int64_t opening = 0);

// The statement source of the tests: total rows and trial-balance rows set by hand, every call
// recorded.
class FakeStatementSource : public StatementSource {
public:
    std::vector<TotalNameRow> TotalRows;
    std::vector<TrialBalanceRow> Rows;
    // Rows by the value of :BCODE, for statements run once per department.
    std::map<std::string, std::vector<TrialBalanceRow>> RowsByDepartment;
    std::function<std::optional<std::int32_t>(const SqlCall&)> Integers;
    std::vector<std::string> Strings;
    std::map<std::string, std::string> ReportTexts;
    bool FailOnOpen = false;
    bool FailOnNames = false;

    std::vector<SqlCall> Calls;
    std::vector<std::string> Events;
    std::vector<std::string> ShownErrors; // title + ": " + message
    std::vector<std::string> ReportedErrors;

    void StartSnapshot() override { Events.push_back("start snapshot"); }
    void CommitSnapshot() override { Events.push_back("commit snapshot"); }
    void RollbackSnapshot() override { Events.push_back("rollback snapshot"); }
    bool StartDataTransaction() override {
        Events.push_back("start data");
        return true;
    }
    void CommitDataTransaction() override { Events.push_back("commit data"); }
    void RollbackDataTransaction() override { Events.push_back("rollback data"); }

    std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall& call) override;
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall& call) override;
    std::optional<TotalNameText> ReadTotalNameText(const SqlCall& call) override;
    std::optional<std::int32_t> ReadInteger(const SqlCall& call) override;
    std::vector<std::string> ReadStrings(const SqlCall& call) override;
    void Execute(const SqlCall& call) override { Calls.push_back(call); }
    std::string GetReportText(const std::string& group, const std::string& code,
                              const std::string& type, const std::string& defaultText) override;
    bool ShowDataError(const std::exception& error, const std::string& title) override;
    void ReportDbError(const std::exception& error, const std::string& where) override;

    // The calls whose SQL contains the text.
    std::vector<SqlCall> CallsWith(const std::string& text) const;
};

// Value of a named parameter of a call ("" when absent; integers as text).
std::string ParamText(const SqlCall& call, const std::string& name);

// A recording message port installed for its lifetime.
class InstalledRecordingUi : public RecordingUi {
public:
    InstalledRecordingUi() { InstallUi(this); }
    ~InstalledRecordingUi() override { InstallUi(nullptr); }
    InstalledRecordingUi(const InstalledRecordingUi&) = delete;
    InstalledRecordingUi& operator=(const InstalledRecordingUi&) = delete;
};

// An ordinary data set (a corporation unless the facts say otherwise) with the corporation's
// total rows, loaded in the closing mode the export uses.
struct OrdinaryDataSet {
    StatementLayout layout;
    DataSetFacts facts;
    FakeStatementSource source;
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> order;

    OrdinaryDataSet() { source.TotalRows = test::CorporationTotalRows(); }
    StatementContext Context() { return {layout, facts, source}; }

    void Load(int scopeKind = 10, int layoutMode = LayoutMode::Closing,
              const std::string& departmentCode = "dummy", int previousYearFlag = 0) {
        lines.assign(500, TBALANCE{});
        order.assign(500, TQSORT{});
        LoadTrialBalance(Context(), lines, order, "dummy", departmentCode, 1, scopeKind, layoutMode,
                         1, 0, previousYearFlag);
    }
    void Calc(int rangeKind, int first, int last) {
        CalcTrialBalance(Context(), lines, 0, rangeKind, first, last);
    }
    int SlotOf(const std::string& kcode) const {
        for (std::size_t i = 51; i < lines.size(); ++i) {
            if (lines[i].KCODE == kcode) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Position of a slot in the sorted display order.
    int Position(int slot) const {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i].Slot == slot) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    const std::string& KeyOf(int slot) const { return order[Position(slot)].Key; }
};

} // namespace zr::test
