#pragma once

#include "platform/Amount.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zr {

// One SQL text of the statement loaders with its named parameters (":TAX" ...). Values from
// outside are always bound, never pasted into the text.
struct SqlCall {
    struct Param {
        std::string Name;
        std::variant<std::int32_t, std::string> Value;
    };
    std::string Sql;
    std::vector<Param> Params;
};

// One row of ACCTOTALNAME.
struct TotalNameRow {
    std::int32_t REC = 0;
    std::string KGROUP;
    std::int32_t KESKUBUN = 0;
    std::int32_t ARRAYNUM = 0;
    std::string KOUMOKU;
    std::string PLUSNAME;
    std::string MINUSNAME;
    std::int32_t MODIFY = 0;
    std::string KESSAN_TEXT;
    std::int32_t KESSAN_USE = 0;
    std::int32_t MB_JIGYOU = 0;
};

// PLUSNAME, MINUSNAME and MODIFY of one total group.
struct TotalNameText {
    std::string PLUSNAME;
    std::string MINUSNAME;
    std::int32_t MODIFY = 0;
};

// One row of a trial-balance procedure. Columns that the procedure does not deliver stay
// empty or 0.
struct TrialBalanceRow {
    std::string GROUPM1, GROUPM2, GROUPM3, GROUPR1, GROUPR2;
    std::string USERCODE, KCODE, KNAME, BSPL;
    std::int32_t TAISHAKU = 0;
    std::int32_t MSTREC = 0;
    std::int32_t SUBREC = 0;
    std::int32_t HOJCNT = 0;
    Amount KAISIZAN;
    std::array<Amount, 16> KAR{}; // KAR01..KAR16
    std::array<Amount, 16> KAS{}; // KAS01..KAS16
    Amount KISHU1;
    std::array<Amount, 16> ZANM{}; // ZANM00..ZANM15
    Amount KISHU0;
    std::array<Amount, 14> ZANP{}; // ZANP01..ZANP14
    std::string HCODE, HNAME;
};

class TrialBalanceCursor {
public:
    virtual ~TrialBalanceCursor() = default;
    // Fills the next row; false after the last one.
    virtual bool Next(TrialBalanceRow& row) = 0;
};

// The accounting database as the statement loaders and calculators see it. The database module
// implements it over the data set's connection; tests feed it by hand.
class StatementSource {
public:
    virtual ~StatementSource() = default;

    // The snapshot transaction of loading: Start commits it when active and starts it.
    virtual void StartSnapshot() = 0;
    virtual void CommitSnapshot() = 0;
    virtual void RollbackSnapshot() = 0;

    // The data transaction of the name look-ups. Start returns true when it started it.
    virtual bool StartDataTransaction() = 0;
    virtual void CommitDataTransaction() = 0;
    virtual void RollbackDataTransaction() = 0;

    virtual std::vector<TotalNameRow> ReadTotalNameRows(const SqlCall& call) = 0;
    virtual std::unique_ptr<TrialBalanceCursor> OpenTrialBalance(const SqlCall& call) = 0;
    virtual std::optional<TotalNameText> ReadTotalNameText(const SqlCall& call) = 0;
    // First column of the first row as an integer; nullopt without a row.
    virtual std::optional<std::int32_t> ReadInteger(const SqlCall& call) = 0;
    // First column of every row.
    virtual std::vector<std::string> ReadStrings(const SqlCall& call) = 0;
    virtual void Execute(const SqlCall& call) = 0;
    // A report-text setting of the data set (group, code, type word, default).
    virtual std::string GetReportText(const std::string& group, const std::string& code,
                                      const std::string& type, const std::string& defaultText) = 0;

    // When the error comes from data access, shows it and returns true: a database error as the
    // database error message under the title, any other data-access error as the title, ","
    // and its message split into lines. Returns false for every other error.
    virtual bool ShowDataError(const std::exception& error, const std::string& title) = 0;
    // Writes a database error to the database error report under the operation name; other
    // errors are ignored.
    virtual void ReportDbError(const std::exception& error, const std::string& where) = 0;
};

// Runs a load in the source's snapshot transaction: committed when the load completes; on a
// failure rolled back, shown once when it is a data error, and raised again in every case, so
// the caller never goes on with what was filled before the failure.
void LoadInSnapshot(StatementSource& source, const std::function<void()>& load);

} // namespace zr
