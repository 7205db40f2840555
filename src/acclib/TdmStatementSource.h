#pragma once

#include "acclib/StatementSource.h"

namespace zr {

class TDM;

// The statement loaders' and calculators' access to the data set that the database module has
// open. Loading reads in the snapshot transaction IBTransactionDATSS, the name look-ups in
// IBTransactionDAT; a read that finds its transaction inactive starts it and ends only what it
// started. Procedure rows are read by column name, so a procedure may deliver its columns in
// any order and leave out those its caller does not ask for.
class TdmStatementSource : public StatementSource {
public:
    explicit TdmStatementSource(TDM& dm) : dm_(dm) {}

    void StartSnapshot() override;
    void CommitSnapshot() override;
    void RollbackSnapshot() override;

    bool StartDataTransaction() override;
    void CommitDataTransaction() override;
    void RollbackDataTransaction() override;

    std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall& call) override;
    std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall& call) override;
    std::optional<TotalNameText> ReadTotalNameText(const SqlCall& call) override;
    std::optional<std::int32_t> ReadInteger(const SqlCall& call) override;
    std::vector<std::string> ReadStrings(const SqlCall& call) override;
    void Execute(const SqlCall& call) override;
    std::string GetReportText(const std::string& group, const std::string& code,
                              const std::string& type, const std::string& defaultText) override;

    // A Firebird error with an error code is a database error (ShowDbError); one raised by the
    // client wrapper itself (code 0: an unknown column, a value that does not convert) is the
    // other kind of data-access error and is shown as lines. Nothing else is a data-access
    // error.
    bool ShowDataError(const std::exception& error, const std::string& title) override;
    // Logs the error to the database error report without a message of its own: the caller
    // raises it again and its own caller tells the operator.
    void ReportDbError(const std::exception& error, const std::string& where) override;

private:
    TDM& dm_;
};

} // namespace zr
