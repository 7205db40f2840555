/*
 * Runs one SQL statement through the client library's object interface, keeping every handle and
 * buffer in a QueryState. Prepare turns the :NAME text into positional markers, prepares it in the
 * active transaction and records where each output column lies in one row buffer; the Set methods
 * store a ParamValue at each position of a name. Execute and Open build a fresh input message from
 * those values on every call. Execute then writes any output into the row buffer, while Open
 * starts a cursor whose Next fetches into the same buffer, which Field reads. Prepare and the
 * destructor first call Unprepare, which closes the cursor before the statement is freed.
 */
#include "fb/Blob.h"
#include "fb/Cancel.h"
#include "fb/Connection.h"
#include "fb/Master.h"
#include "fb/QueryState.h"
#include "fb/SqlText.h"
#include "fb/Text.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <cstring>
#include <ibase.h>

namespace zr::fb {
namespace {

constexpr unsigned kDialect = 3;
// The most bytes a VARCHAR parameter carries; its length travels in 16 bits, and the engine
// takes no more than this.
constexpr std::size_t kMaxTextParameterBytes = 32765;

// Releases a reference-counted interface when leaving the scope.
template <class T> struct Released {
    T* object;
    ~Released() {
        if (object != nullptr) {
            object->release();
        }
    }
};

// Compares byte by byte with toupper, so only case may differ: "kcode" matches "KCODE", but
// "KCODE" does not match "KCODE2", since the four-iterator std::equal also requires equal lengths.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool IsSelect(unsigned statementType) {
    return statementType == isc_info_sql_stmt_select ||
           statementType == isc_info_sql_stmt_select_for_upd;
}

// The input message: each parameter is described with the type of the value bound to it, so
// the server converts to the column's type as it would a literal.
struct InputMessage {
    InputMessage() = default;
    InputMessage(InputMessage&&) = default;
    // Its texts may hold a password.
    ~InputMessage() {
        if (!buffer.empty()) {
            ::explicit_bzero(buffer.data(), buffer.size());
        }
    }

    Released<Firebird::IMessageMetadata> meta{nullptr};
    std::vector<unsigned char> buffer;
};

// Starts from the server's description of the inputs and overrides each set parameter with the
// type of its own value, so the layout follows the values. It then fills a zeroed buffer with null
// indicators and data at the offsets the built metadata gives. Each call writes new blobs, in the
// active transaction, for texts bound to BLOB parameters.
InputMessage BuildInput(QueryState& q, Status& status) {
    InputMessage input;
    Released<Firebird::IMessageMetadata> described{q.statement->getInputMetadata(&status)};
    const unsigned count = described.object->getCount(&status);
    Released<Firebird::IMetadataBuilder> builder{described.object->getBuilder(&status)};
    for (unsigned i = 0; i < count; ++i) {
        // params holds one value per positional marker, in the order Prepare got the names from
        // ToPositional.
        const ParamValue& value = q.params[i];
        // Clearing the low bit drops the nullable flag of the type code, so a nullable BLOB counts
        // too.
        const bool toBlob = (described.object->getType(&status, i) & ~1u) == SQL_BLOB;
        // These keep the server's described type: a null needs only its indicator, and a text for
        // a BLOB is sent as a blob ID, written below.
        if (value.kind == ParamValue::Kind::Null ||
            (value.kind == ParamValue::Kind::Text && toBlob)) {
            continue;
        }
        auto describe = [&](unsigned type, unsigned length, int scale) {
            builder.object->setType(&status, i, type);
            builder.object->setSubType(&status, i, 0);
            builder.object->setLength(&status, i, length);
            builder.object->setScale(&status, i, scale);
        };
        switch (value.kind) {
        case ParamValue::Kind::Text:
            // A longer text would arrive cut short, and a cut text can compare equal to what
            // it is not (a password, a key).
            if (value.bytes.size() > kMaxTextParameterBytes) {
                throw Error("The text for parameter " + q.paramNames[i] +
                            " is too long: " + std::to_string(value.bytes.size()) +
                            " bytes, at most " + std::to_string(kMaxTextParameterBytes) + " fit.");
            }
            // An empty text is declared one byte long, while the length written into its slot
            // stays 0.
            describe(SQL_VARYING, std::max<unsigned>(1, static_cast<unsigned>(value.bytes.size())),
                     0);
            break;
        case ParamValue::Kind::Integer:
            // The value travels as a scaled 64-bit integer: integer 12345 with scale -4, as
            // SetAmount uses, means 1.2345.
            describe(SQL_INT64, sizeof(ISC_INT64), value.scale);
            break;
        case ParamValue::Kind::Double:
            describe(SQL_DOUBLE, sizeof(double), 0);
            break;
        case ParamValue::Kind::Date:
            describe(SQL_TYPE_DATE, sizeof(ISC_DATE), 0);
            break;
        case ParamValue::Kind::Timestamp:
            describe(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0);
            break;
        case ParamValue::Kind::Null:
            break;
        }
    }
    input.meta.object = builder.object->getMetadata(&status);
    Firebird::IMessageMetadata* meta = input.meta.object;
    // Zero-filled, so bytes no parameter writes, such as the data slot of a null, stay 0; the
    // indicator below is -1 for null and 0 for a value.
    input.buffer.assign(meta->getMessageLength(&status), 0);
    unsigned char* base = input.buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const ParamValue& value = q.params[i];
        auto* isNull = reinterpret_cast<short*>(base + meta->getNullOffset(&status, i));
        unsigned char* data = base + meta->getOffset(&status, i);
        *isNull = value.kind == ParamValue::Kind::Null ? -1 : 0;
        switch (value.kind) {
        case ParamValue::Kind::Null:
            break;
        case ParamValue::Kind::Text:
            // The built type is BLOB only where the described type was kept, that is for a text
            // bound to a BLOB, so this matches toBlob above.
            if ((meta->getType(&status, i) & ~1u) == SQL_BLOB) {
                const ISC_QUAD id = WriteBlob(q.attachment, q.ActiveTransaction(), value.bytes);
                std::memcpy(data, &id, sizeof id);
            } else {
                // A VARCHAR slot is a 16-bit length followed by the bytes: "ABC" gives length 3,
                // then A, B, C. The cast cannot cut, as longer texts were refused above.
                const auto length = static_cast<ISC_USHORT>(value.bytes.size());
                std::memcpy(data, &length, sizeof length);
                std::memcpy(data + sizeof length, value.bytes.data(), value.bytes.size());
            }
            break;
        case ParamValue::Kind::Integer:
            std::memcpy(data, &value.integer, sizeof value.integer);
            break;
        case ParamValue::Kind::Double:
            std::memcpy(data, &value.real, sizeof value.real);
            break;
        case ParamValue::Kind::Date:
            std::memcpy(data, &value.timestamp.timestamp_date, sizeof(ISC_DATE));
            break;
        case ParamValue::Kind::Timestamp:
            std::memcpy(data, &value.timestamp, sizeof value.timestamp);
            break;
        }
    }
    return input;
}

ISC_DATE EncodeDate(Date date) {
    return Util()->encodeDate(static_cast<unsigned>(date.Year()),
                              static_cast<unsigned>(date.Month()),
                              static_cast<unsigned>(date.Day()));
}

} // namespace

// Every server call here goes through this, so one made without an active transaction throws
// before reaching the server.
Firebird::ITransaction* QueryState::ActiveTransaction() const {
    if (!transaction.InTransaction()) {
        throw Error("The transaction is not active.");
    }
    return transaction.Handle();
}

const Column& QueryState::ColumnAt(unsigned index) const {
    if (index >= columns.size()) {
        throw Error("No column " + std::to_string(index) + " in: " + sql);
    }
    return columns[index];
}

// Every position whose name matches is set, since a name used more than once in the SQL appears
// once per use in paramNames; each gets its own copy of the value. An unknown name throws and
// changes nothing.
void QueryState::Set(std::string_view name, ParamValue value) {
    bool found = false;
    for (std::size_t i = 0; i < paramNames.size(); ++i) {
        if (SameName(paramNames[i], name)) {
            // The old bytes may be a password, so they are wiped before the assignment replaces
            // them.
            ClearSecret(params[i].bytes);
            params[i] = value;
            found = true;
        }
    }
    if (!found) {
        throw Error("No parameter " + std::string(name) + " in: " + sql);
    }
}

// hasRow is dropped even without a cursor, so Field sees no row once Close has been called.
void QueryState::CloseCursor() noexcept {
    hasRow = false;
    if (cursor == nullptr) {
        return;
    }
    // The member is cleared before closing, so a throwing close leaves no pointer to an interface
    // that is then released.
    Firebird::IResultSet* open = cursor;
    cursor = nullptr;
    try {
        Status status;
        open->close(&status); // releases the interface on success
    } catch (const std::exception&) {
        open->release(); // its transaction already ended
    }
}

// The cursor is closed before the statement it came from is freed; the row buffer and the
// attachment are left for the next Prepare to replace.
void QueryState::Unprepare() noexcept {
    CloseCursor();
    if (outMeta != nullptr) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (statement != nullptr) {
        try {
            Status status;
            statement->free(&status);
        } catch (const std::exception&) {
            statement->release(); // its attachment is gone
        }
        statement = nullptr;
    }
    columns.clear();
}

Query::Query(Transaction& transaction) : impl_(std::make_unique<QueryState>(transaction)) {}

Query::~Query() {
    impl_->Unprepare();
}

void Query::Prepare(std::string_view sql) {
    QueryState& q = *impl_;
    q.Unprepare();
    q.sql = sql;
    PositionalSql positional = ToPositional(sql);
    q.paramNames = std::move(positional.names);
    // Every parameter starts as null, so values set for an earlier statement never carry over.
    q.params.assign(q.paramNames.size(), ParamValue{});

    const Connection& connection = q.transaction.GetConnection();
    if (!connection.IsConnected()) {
        throw Error("The database is not connected.");
    }
    const std::string text = EncodeForServer(positional.sql);
    Firebird::ITransaction* transaction = q.ActiveTransaction();
    Status status;
    q.attachment = connection.Handle();
    // Prefetching brings the statement type and output metadata back with the prepare itself.
    q.statement = q.attachment->prepare(&status, transaction, static_cast<unsigned>(text.size()),
                                        text.c_str(), kDialect,
                                        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    q.statementType = q.statement->getType(&status);
    q.outMeta = q.statement->getOutputMetadata(&status);
    const unsigned count = q.outMeta->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
        Column column;
        column.name = DecodeServerText(q.outMeta->getAlias(&status, i));
        column.type = q.outMeta->getType(&status, i) & ~1u;
        column.subType = q.outMeta->getSubType(&status, i);
        column.scale = q.outMeta->getScale(&status, i);
        column.charSet = q.outMeta->getCharSet(&status, i);
        column.offset = q.outMeta->getOffset(&status, i);
        column.nullOffset = q.outMeta->getNullOffset(&status, i);
        column.length = q.outMeta->getLength(&status, i);
        q.columns.push_back(std::move(column));
    }
    // One buffer the size of the output message is reused by Execute and every Next, so a Field
    // reads whatever the latest fetch wrote.
    q.row.assign(q.outMeta->getMessageLength(&status), 0);
}

const std::string& Query::Sql() const {
    return impl_->sql;
}

void Query::SetString(std::string_view name, std::string_view utf8) {
    ParamValue value;
    value.kind = ParamValue::Kind::Text;
    // Converted to the server's character set; SetBytes below stores its bytes unconverted, and
    // otherwise both bind the same way.
    value.bytes = EncodeForServer(utf8);
    impl_->Set(name, std::move(value));
}

void Query::SetBytes(std::string_view name, std::string_view bytes) {
    ParamValue value;
    value.kind = ParamValue::Kind::Text;
    value.bytes = bytes;
    impl_->Set(name, std::move(value));
}

void Query::SetInt(std::string_view name, std::int32_t value) {
    SetInt64(name, value);
}

void Query::SetInt64(std::string_view name, std::int64_t value) {
    ParamValue param;
    param.kind = ParamValue::Kind::Integer;
    param.integer = value;
    impl_->Set(name, param);
}

void Query::SetAmount(std::string_view name, Amount value) {
    ParamValue param;
    param.kind = ParamValue::Kind::Integer;
    param.integer = value.Raw();
    // Scale -4 makes the server read the raw integer in ten-thousandths: a raw 12345 arrives as
    // 1.2345.
    param.scale = -4;
    impl_->Set(name, param);
}

void Query::SetDouble(std::string_view name, double value) {
    ParamValue param;
    param.kind = ParamValue::Kind::Double;
    param.real = value;
    impl_->Set(name, param);
}

void Query::SetDate(std::string_view name, Date value) {
    ParamValue param;
    param.kind = ParamValue::Kind::Date;
    param.timestamp.timestamp_date = EncodeDate(value);
    impl_->Set(name, param);
}

void Query::SetTimestamp(std::string_view name, const Timestamp& value) {
    ParamValue param;
    param.kind = ParamValue::Kind::Timestamp;
    param.timestamp.timestamp_date = EncodeDate(value.date);
    param.timestamp.timestamp_time = Util()->encodeTime(
        static_cast<unsigned>(value.hour), static_cast<unsigned>(value.minute),
        static_cast<unsigned>(value.second), static_cast<unsigned>(value.fraction));
    impl_->Set(name, param);
}

void Query::SetNull(std::string_view name) {
    impl_->Set(name, ParamValue{});
}

std::int64_t Query::Execute() {
    QueryState& q = *impl_;
    if (q.statement == nullptr) {
        throw Error("No statement has been prepared.");
    }
    if (IsSelect(q.statementType)) {
        throw Error("A SELECT is run with Open: " + q.sql);
    }
    // Checked before the input is built, so no blob is written for a run that stops here.
    RefuseWorkAfterStopRequest();
    Firebird::ITransaction* transaction = q.ActiveTransaction();
    Status status;
    InputMessage input = BuildInput(q, status);
    const bool hasOutput = !q.columns.empty();
    // Cleared first, so a failing execute leaves no stale row; after success the output message,
    // when the statement has one, is the current row.
    q.hasRow = false;
    q.statement->execute(&status, transaction, input.meta.object, input.buffer.data(),
                         hasOutput ? q.outMeta : nullptr, hasOutput ? q.row.data() : nullptr);
    q.hasRow = hasOutput;
    return static_cast<std::int64_t>(q.statement->getAffectedRecords(&status));
}

void Query::Open() {
    QueryState& q = *impl_;
    if (q.statement == nullptr) {
        throw Error("No statement has been prepared.");
    }
    // Any earlier cursor is closed first, which also drops the current row; the new cursor stands
    // before its first row until Next.
    Close();
    RefuseWorkAfterStopRequest();
    Firebird::ITransaction* transaction = q.ActiveTransaction();
    Status status;
    InputMessage input = BuildInput(q, status);
    q.cursor = q.statement->openCursor(&status, transaction, input.meta.object, input.buffer.data(),
                                       q.outMeta, 0);
}

bool Query::Next() {
    QueryState& q = *impl_;
    if (q.cursor == nullptr) {
        throw Error("The query is not open: " + q.sql);
    }
    // Cleared before fetching, so a fetch that throws leaves no row to read.
    q.hasRow = false;
    RefuseWorkAfterStopRequest();
    Status status;
    // Only RESULT_OK means a row; at the end of the set any other result gives false, and the
    // cursor stays open until Close.
    q.hasRow = q.cursor->fetchNext(&status, q.row.data()) == Firebird::IStatus::RESULT_OK;
    return q.hasRow;
}

void Query::Close() {
    impl_->CloseCursor();
}

bool Query::IsOpen() const {
    return impl_->cursor != nullptr;
}

unsigned Query::FieldCount() const {
    return static_cast<unsigned>(impl_->columns.size());
}

std::string Query::FieldName(unsigned index) const {
    return impl_->ColumnAt(index).name;
}

Field Query::FieldByName(std::string_view name) const {
    const auto& columns = impl_->columns;
    for (unsigned i = 0; i < columns.size(); ++i) {
        // The first match wins when two columns share a name apart from case.
        if (SameName(columns[i].name, name)) {
            return Field(*this, i);
        }
    }
    throw Error("No column " + std::string(name) + " in: " + impl_->sql);
}

Field Query::Fields(unsigned index) const {
    // Called only for its bounds check, so an out-of-range index throws here rather than when the
    // field is read.
    impl_->ColumnAt(index);
    return Field(*this, index);
}

} // namespace zr::fb
