#pragma once

#include "fb/Timestamp.h"
#include "platform/Amount.h"
#include "platform/Date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zr::fb {

class Query;
struct QueryState;
class Transaction;

// One column of the current row, read with the conversions of the classic dataset fields: a
// NUMERIC read as text gives its decimal text ("1234.5"), an integer reads as an Amount, a
// null reads as 0, "" or the null date unless IsNull is asked. A value that cannot be
// converted throws Error (code 0). Text comes back as UTF-8; CHAR columns lose their padding.
class Field {
public:
    std::string Name() const;
    bool IsNull() const;
    std::string AsString() const;
    std::int32_t AsInt() const;
    std::int64_t AsInt64() const;
    Amount AsAmount() const;
    double AsDouble() const;
    Date AsDate() const;
    Timestamp AsTimestamp() const;
    // The bytes as stored, unconverted: binary BLOBs, OCTETS text.
    std::string AsBytes() const;

private:
    friend class Query;
    Field(const Query& query, unsigned index) : query_(query), index_(index) {}
    const Query& query_;
    unsigned index_;
};

// A statement on a transaction. SQL is written with ":NAME" parameters (see SqlText.h), set by
// name before Execute or Open; values stay set across executions and an unset parameter is
// null. SQL text and string values are UTF-8 and cross to the database as CP932. Every call
// that needs the server needs an active transaction.
//
//   Query q(transaction);
//   q.Prepare("SELECT KNAME FROM KAMOKUMST WHERE KCODE=:KCODE");
//   q.SetInt("KCODE", 100);
//   q.Open();
//   while (q.Next()) { use(q.FieldByName("KNAME").AsString()); }
class Query {
public:
    explicit Query(Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void Prepare(std::string_view sql);
    const std::string& Sql() const; // as given to Prepare

    // Unknown names throw Error. Text is stored as CP932; a BLOB parameter receives a new blob.
    void SetString(std::string_view name, std::string_view utf8);
    void SetBytes(std::string_view name, std::string_view bytes);
    void SetInt(std::string_view name, std::int32_t value);
    void SetInt64(std::string_view name, std::int64_t value);
    void SetAmount(std::string_view name, Amount value);
    void SetDouble(std::string_view name, double value);
    void SetDate(std::string_view name, Date value);
    void SetTimestamp(std::string_view name, const Timestamp& value);
    void SetNull(std::string_view name);

    // Runs a statement that is not a SELECT; returns the rows it inserted, updated or
    // deleted. Output of EXECUTE PROCEDURE or RETURNING is readable through the fields after.
    std::int64_t Execute();
    // Runs a SELECT (also over a selectable procedure). Before the first row: call Next.
    void Open();
    // Moves to the next row; false at the end.
    bool Next();
    void Close();
    bool IsOpen() const;

    unsigned FieldCount() const;
    std::string FieldName(unsigned index) const;
    // Column names compare case-insensitively; an unknown name throws Error.
    Field FieldByName(std::string_view name) const;
    Field Fields(unsigned index) const;

private:
    friend class Field;
    std::unique_ptr<QueryState> impl_;
};

} // namespace zr::fb
