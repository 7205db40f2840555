#pragma once

#include "fb/Query.h"
#include "fb/Status.h"
#include "platform/Secret.h"

#include <firebird/Interface.h>

namespace zr::fb {

// A bound parameter value, kept in the form it goes to the server. A text may be a password:
// its bytes are cleared when it goes.
struct ParamValue {
    ParamValue() = default;
    ParamValue(const ParamValue&) = default;
    ParamValue(ParamValue&&) = default;
    ParamValue& operator=(const ParamValue&) = default;
    ParamValue& operator=(ParamValue&&) = default;
    ~ParamValue() { ClearSecret(bytes); }

    enum class Kind { Null, Text, Integer, Double, Date, Timestamp };
    Kind kind = Kind::Null;
    std::string bytes;        // Text: CP932 or raw bytes
    std::int64_t integer = 0; // Integer, with scale
    int scale = 0;
    double real = 0;
    ISC_TIMESTAMP timestamp{}; // Date uses timestamp_date only
};

// How one output column lies in the row buffer.
struct Column {
    std::string name;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
};

struct QueryState {
    explicit QueryState(Transaction& transaction) : transaction(transaction) {}

    Transaction& transaction;
    std::string sql;
    std::vector<std::string> paramNames; // per position
    std::vector<ParamValue> params;      // per position
    Firebird::IStatement* statement = nullptr;
    Firebird::IAttachment* attachment = nullptr; // the statement's
    unsigned statementType = 0;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<Column> columns;
    std::vector<unsigned char> row;
    Firebird::IResultSet* cursor = nullptr;
    bool hasRow = false;

    void Set(std::string_view name, ParamValue value);
    Firebird::ITransaction* ActiveTransaction() const;
    const Column& ColumnAt(unsigned index) const;
    void CloseCursor() noexcept;
    void Unprepare() noexcept;
};

} // namespace zr::fb
