/*
 * Carries out the statement source's reads on the database module's two Firebird transactions:
 * loading reads on the snapshot transaction, and name look-ups and report texts on the data
 * transaction. Every call binds its named parameters through Prepare and opens the query. Result
 * columns are then copied into a record by a static column table, matched by field name once per
 * query through RowMapping. Single reads wrap their work in a TransactionScope and commit it once
 * the rows are copied. Trial-balance rows are streamed instead by a cursor that keeps its own
 * scope and query for as long as it lives. Errors are split into Firebird errors and all other
 * errors before they are shown or logged.
 */
#include "acclib/TdmStatementSource.h"

#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "data/errors/MessageLines.h"
#include "data/errors/ShowDbError.h"
#include "data/settings/AccReg.h"
#include "fb/Error.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace zr {
namespace {

// The text must be prepared before parameters are set; each value is bound as an int or a string
// by which alternative the variant holds.
void Prepare(fb::Query& query, const SqlCall& call) {
    query.Prepare(call.Sql);
    for (const SqlCall::Param& param : call.Params) {
        if (const auto* number = std::get_if<std::int32_t>(&param.Value)) {
            query.SetInt(param.Name, *number);
        } else {
            query.SetString(param.Name, std::get<std::string>(param.Value));
        }
    }
}

// Where a result column goes in the record T.
template <typename T> struct Column {
    std::string Name;
    // Writes one field into the member that the factory captured as a pointer-to-member,
    // converting the field by that member's type.
    std::function<void(T&, const fb::Field&)> Assign;
};

template <typename T> Column<T> Text(const char* name, std::string T::*member) {
    return {name, [member](T& row, const fb::Field& field) { row.*member = field.AsString(); }};
}

template <typename T> Column<T> Integer(const char* name, std::int32_t T::*member) {
    return {name, [member](T& row, const fb::Field& field) { row.*member = field.AsInt(); }};
}

Column<TrialBalanceRow> Money(const char* name, Amount TrialBalanceRow::*member) {
    return {name, [member](TrialBalanceRow& row, const fb::Field& field) {
                row.*member = field.AsAmount();
            }};
}

// name + "%2.2d" of first, first + 1 ... for each element of the array.
template <std::size_t N>
void AddSeries(std::vector<Column<TrialBalanceRow>>& columns, const char* name, int first,
               std::array<Amount, N> TrialBalanceRow::*member) {
    for (std::size_t i = 0; i < N; ++i) {
        char number[16];
        // "%2.2d" pads to two digits, so KAR with first 1 yields KAR01 to KAR16, and ZANM with
        // first 0 yields ZANM00 to ZANM15.
        std::snprintf(number, sizeof number, "%2.2d", first + static_cast<int>(i));
        columns.push_back(
            {std::string(name) + number, [member, i](TrialBalanceRow& row, const fb::Field& field) {
                 (row.*member)[i] = field.AsAmount();
             }});
    }
}

const std::vector<Column<TrialBalanceRow>>& TrialBalanceColumns() {
    // The table is built once on the first call; the static initialisation guarantees a single
    // build even with concurrent first calls.
    static const std::vector<Column<TrialBalanceRow>> columns = [] {
        using R = TrialBalanceRow;
        std::vector<Column<R>> c = {
            Text("GROUPM1", &R::GROUPM1),  Text("GROUPM2", &R::GROUPM2),
            Text("GROUPM3", &R::GROUPM3),  Text("GROUPR1", &R::GROUPR1),
            Text("GROUPR2", &R::GROUPR2),  Text("USERCODE", &R::USERCODE),
            Text("KCODE", &R::KCODE),      Text("KNAME", &R::KNAME),
            Text("BSPL", &R::BSPL),        Integer("TAISHAKU", &R::TAISHAKU),
            Integer("MSTREC", &R::MSTREC), Integer("SUBREC", &R::SUBREC),
            Integer("HOJCNT", &R::HOJCNT), Money("KAISIZAN", &R::KAISIZAN),
            Money("KISHU1", &R::KISHU1),   Money("KISHU0", &R::KISHU0),
            Text("HCODE", &R::HCODE),      Text("HNAME", &R::HNAME),
        };
        AddSeries(c, "KAR", 1, &R::KAR);
        AddSeries(c, "KAS", 1, &R::KAS);
        AddSeries(c, "ZANM", 0, &R::ZANM);
        // The series lengths follow the array sizes: 16 each for KAR, KAS and ZANM, and 14 for
        // ZANP.
        AddSeries(c, "ZANP", 1, &R::ZANP);
        return c;
    }();
    return columns;
}

const std::vector<Column<TotalNameRow>>& TotalNameColumns() {
    using R = TotalNameRow;
    // Names are uppercase because RowMapping compares them with uppercased field names.
    static const std::vector<Column<R>> columns = {
        Integer("REC", &R::REC),
        Text("KGROUP", &R::KGROUP),
        Integer("KESKUBUN", &R::KESKUBUN),
        Integer("ARRAYNUM", &R::ARRAYNUM),
        Text("KOUMOKU", &R::KOUMOKU),
        Text("PLUSNAME", &R::PLUSNAME),
        Text("MINUSNAME", &R::MINUSNAME),
        Integer("MODIFY", &R::MODIFY),
        Text("KESSAN_TEXT", &R::KESSAN_TEXT),
        Integer("KESSAN_USE", &R::KESSAN_USE),
        Integer("MB_JIGYOU", &R::MB_JIGYOU),
    };
    return columns;
}

// The columns of an open query that the record takes, matched once by name.
template <typename T> class RowMapping {
public:
    RowMapping(const fb::Query& query, const std::vector<Column<T>>& columns) {
        // Each field is looked up once. Fields with no column are skipped, and columns with no
        // field leave their member at its default. A field name delivered twice is assigned twice,
        // so the later field wins.
        for (unsigned i = 0; i < query.FieldCount(); ++i) {
            const std::string name = AsciiUpper(query.FieldName(i));
            const auto found = std::find_if(columns.begin(), columns.end(),
                                            [&name](const Column<T>& c) { return c.Name == name; });
            if (found != columns.end()) {
                // The stored pointer refers into the static column table, which outlives every
                // mapping.
                matched_.push_back({i, &*found});
            }
        }
    }

    T Read(const fb::Query& query) const {
        // Starts from a default record, so members without a matched field read as empty or 0 for
        // each row.
        T row;
        for (const auto& [index, column] : matched_) {
            column->Assign(row, query.Fields(index));
        }
        return row;
    }

private:
    std::vector<std::pair<unsigned, const Column<T>*>> matched_;
};

class QueryCursor : public TrialBalanceCursor {
public:
    QueryCursor(fb::Transaction& transaction, const SqlCall& call)
        : scope_(transaction), query_(transaction) {
        Prepare(query_, call);
        query_.Open();
        // The mapping can only be built after Open, when field names are known; that is why it is
        // held as an optional.
        mapping_.emplace(query_, TrialBalanceColumns());
    }

    bool Next(TrialBalanceRow& row) override {
        if (!query_.Next()) {
            // After the last row, row is left unchanged.
            return false;
        }
        row = mapping_->Read(query_);
        return true;
    }

private:
    fb::TransactionScope scope_;
    fb::Query query_;
    std::optional<RowMapping<TrialBalanceRow>> mapping_;
};

} // namespace

void TdmStatementSource::StartSnapshot() {
    // An active snapshot is committed first, so the new snapshot sees every change committed up to
    // now.
    if (dm_.IBTransactionDATSS.InTransaction()) {
        dm_.IBTransactionDATSS.Commit();
    }
    dm_.IBTransactionDATSS.Start();
}

void TdmStatementSource::CommitSnapshot() {
    // Does nothing when no snapshot is active, so a commit or rollback after the transaction has
    // already ended does not fail.
    if (dm_.IBTransactionDATSS.InTransaction()) {
        dm_.IBTransactionDATSS.Commit();
    }
}

void TdmStatementSource::RollbackSnapshot() {
    if (dm_.IBTransactionDATSS.InTransaction()) {
        dm_.IBTransactionDATSS.Rollback();
    }
}

bool TdmStatementSource::StartDataTransaction() {
    // The call starts the transaction only when it is inactive, and the return value tells the
    // caller whether to end it; a caller already inside the transaction keeps control of it.
    if (dm_.IBTransactionDAT.InTransaction()) {
        return false;
    }
    dm_.IBTransactionDAT.Start();
    return true;
}

void TdmStatementSource::CommitDataTransaction() {
    if (dm_.IBTransactionDAT.InTransaction()) {
        dm_.IBTransactionDAT.Commit();
    }
}

void TdmStatementSource::RollbackDataTransaction() {
    if (dm_.IBTransactionDAT.InTransaction()) {
        dm_.IBTransactionDAT.Rollback();
    }
}

std::vector<TotalNameRow> TdmStatementSource::ReadTotalNameRows(const SqlCall& call) {
    fb::TransactionScope scope(dm_.IBTransactionDATSS);
    fb::Query query(dm_.IBTransactionDATSS);
    Prepare(query, call);
    query.Open();
    // The mapping is built after Open, from the field names of this query.
    const RowMapping<TotalNameRow> mapping(query, TotalNameColumns());
    std::vector<TotalNameRow> rows;
    while (query.Next()) {
        rows.push_back(mapping.Read(query));
    }
    query.Close();
    // All rows have been copied out before the scope is committed, so the result does not depend
    // on the transaction.
    scope.Commit();
    return rows;
}

std::unique_ptr<TrialBalanceCursor> TdmStatementSource::OpenTrialBalance(const SqlCall& call) {
    // The cursor holds its own scope and open query on the snapshot transaction until the caller
    // destroys it.
    return std::make_unique<QueryCursor>(dm_.IBTransactionDATSS, call);
}

std::optional<TotalNameText> TdmStatementSource::ReadTotalNameText(const SqlCall& call) {
    fb::TransactionScope scope(dm_.IBTransactionDAT);
    fb::Query query(dm_.IBTransactionDAT);
    Prepare(query, call);
    query.Open();
    std::optional<TotalNameText> text;
    // Only the first row is read; any further rows are ignored.
    if (query.Next()) {
        text = TotalNameText{query.FieldByName("PLUSNAME").AsString(),
                             query.FieldByName("MINUSNAME").AsString(),
                             query.FieldByName("MODIFY").AsInt()};
    }
    query.Close();
    scope.Commit();
    return text;
}

std::optional<std::int32_t> TdmStatementSource::ReadInteger(const SqlCall& call) {
    fb::TransactionScope scope(dm_.IBTransactionDATSS);
    fb::Query query(dm_.IBTransactionDATSS);
    Prepare(query, call);
    query.Open();
    std::optional<std::int32_t> value;
    // The first column of the first row is converted with AsInt; without a row the value stays
    // nullopt.
    if (query.Next()) {
        value = query.Fields(0).AsInt();
    }
    query.Close();
    scope.Commit();
    return value;
}

std::vector<std::string> TdmStatementSource::ReadStrings(const SqlCall& call) {
    fb::TransactionScope scope(dm_.IBTransactionDATSS);
    fb::Query query(dm_.IBTransactionDATSS);
    Prepare(query, call);
    query.Open();
    std::vector<std::string> values;
    while (query.Next()) {
        values.push_back(query.Fields(0).AsString());
    }
    query.Close();
    scope.Commit();
    return values;
}

void TdmStatementSource::Execute(const SqlCall& call) {
    fb::TransactionScope scope(dm_.IBTransactionDATSS);
    fb::Query query(dm_.IBTransactionDATSS);
    Prepare(query, call);
    query.Execute();
    scope.Commit();
}

std::string TdmStatementSource::GetReportText(const std::string& group, const std::string& code,
                                              const std::string& type,
                                              const std::string& defaultText) {
    // Report texts are read on the data transaction, not on the snapshot.
    return zr::GetReportText(dm_.IBTransactionDAT, group, code, type, defaultText);
}

bool TdmStatementSource::ShowDataError(const std::exception& error, const std::string& title) {
    // Only fb::Error counts as a data-access error; every other exception returns false and is
    // left to the caller.
    const auto* dbError = dynamic_cast<const fb::Error*>(&error);
    if (dbError == nullptr) {
        return false;
    }
    // Either a nonzero error code or a nonzero SQL code marks a database error; when both are 0
    // the error comes from the wrapper and is shown as title, comma and message.
    if (dbError->ErrorCode() != 0 || dbError->SqlCode() != 0) {
        ShowDbError(dm_, *dbError, title);
    } else {
        ShowMessageLines(title + "," + dbError->what(), MessageIcon::Error);
    }
    return true;
}

void TdmStatementSource::ReportDbError(const std::exception& error, const std::string& where) {
    if (const auto* dbError = dynamic_cast<const fb::Error*>(&error)) {
        // The call passes an empty extra text along with the operation name.
        zr::ReportDbError(dm_, *dbError, where, "");
    }
}

} // namespace zr
