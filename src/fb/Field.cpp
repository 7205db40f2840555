/*
 * Converts the columns of a query's current row into the values Field hands out. A Cell finds a
 * column's bytes and null flag in the row buffer by the column's offsets. It reads each SQL type
 * in its own way: integers as a value with a decimal exponent, floats, text or blob bytes (blobs
 * fetched through the query's active transaction), and dates and times decoded by the client
 * library. Each Field accessor builds a fresh Cell, so every call checks that a row is present.
 * NULL gives an empty or zero value; otherwise the accessor converts between types and throws
 * Error when the stored value does not fit the one asked for.
 */
#include "fb/Blob.h"
#include "fb/Master.h"
#include "fb/QueryState.h"
#include "fb/Transaction.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ibase.h>
#include <limits>

namespace zr::fb {
namespace {

// Character set id 1 marks binary text, which is returned as stored without CP932 conversion.
constexpr unsigned kCharSetOctets = 1;

// A decimal number as value x 10^scale, the form integer columns carry; scale is negative for
// places after the point.
struct Scaled {
    std::int64_t value;
    int scale;
};

// An exponent of 0 or less gives 1.
std::int64_t PowerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

// value x 10^scale brought to targetScale (<= 0), halves away from zero when digits drop.
std::int64_t Rescale(Scaled number, int targetScale) {
    // Raising the precision multiplies: 12 x 10^-2 brought to -4 gives 1200.
    if (number.scale >= targetScale) {
        return number.value * PowerOfTen(number.scale - targetScale);
    }
    const std::int64_t divisor = PowerOfTen(targetScale - number.scale);
    const std::int64_t quotient = number.value / divisor;
    const std::int64_t remainder = number.value % divisor;
    // The rounding is half away from zero. 125 x 10^-3 brought to -2 has quotient 12 and remainder
    // 5, and 2 x 5 >= 10 gives 13. -125 gives -13.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor) {
        return quotient + (number.value < 0 ? -1 : 1);
    }
    return quotient;
}

// "1234.5", "-0.25", "100": the decimal text without trailing zeros.
std::string ScaledText(Scaled number) {
    // A non-negative scale prints as a whole number: 12 x 10^2 gives "1200".
    if (number.scale >= 0) {
        return std::to_string(number.value * PowerOfTen(number.scale));
    }
    const auto places = static_cast<std::size_t>(-number.scale);
    const bool negative = number.value < 0;
    std::string digits = std::to_string(number.value);
    if (negative) {
        digits.erase(0, 1);
    }
    // Zeros are padded so that one digit stays before the point: 5 x 10^-3 becomes "0005", giving
    // "0.005".
    if (digits.size() <= places) {
        digits.insert(0, places + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    // Trailing zeros are dropped, and an all-zero fraction vanishes: 12500 x 10^-4 gives "1.25",
    // and 1000 x 10^-2 gives "10".
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = (negative ? "-" : "") + whole;
    return fraction.empty() ? text : text + "." + fraction;
}

// Only spaces are trimmed; text of nothing but spaces gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A plain decimal number ("-12", "3.25") as value x 10^scale; nothing else is accepted.
bool ParseDecimal(std::string_view text, Scaled& number) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    int scale = 0;
    bool digits = false;
    bool point = false;
    // A second point, an exponent or any other character rejects the text. A lone sign or "." has
    // no digits and fails.
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // The check keeps value * 10 + digit within int64, so once value passes max / 10 - 9 no
        // further digit is taken. Leading zeros keep value at 0 and cost nothing.
        if (c < '0' || c > '9' || value > std::numeric_limits<std::int64_t>::max() / 10 - 9) {
            return false;
        }
        value = value * 10 + (c - '0');
        digits = true;
        // Each digit after the point lowers the scale: "3.25" gives 325 x 10^-2.
        scale -= point ? 1 : 0;
    }
    number = {negative ? -value : value, scale};
    return digits;
}

Date DecodeDate(ISC_DATE date) {
    unsigned year = 0, month = 0, day = 0;
    Util()->decodeDate(date, &year, &month, &day);
    return Date::FromYmd(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

void DecodeTime(ISC_TIME time, Timestamp& into) {
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    Util()->decodeTime(time, &hours, &minutes, &seconds, &fractions);
    into.hour = static_cast<int>(hours);
    into.minute = static_cast<int>(minutes);
    into.second = static_cast<int>(seconds);
    // Firebird time fractions are ten-thousandths of a second.
    into.fraction = static_cast<int>(fractions);
}

std::string TimeText(const Timestamp& time) {
    char text[16];
    // Only hours, minutes and seconds are shown; the fraction is dropped.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

// The value is copied out with memcpy, so the row buffer's offsets need not be aligned for T.
template <class T> T Load(const unsigned char* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Reads one column of the current row.
class Cell {
public:
    // Throws before touching the buffer when no row is fetched. The null indicator is a short at
    // nullOffset, and any nonzero value means NULL.
    Cell(const QueryState& q, unsigned index) : q_(q), column_(q.ColumnAt(index)) {
        if (!q.hasRow) {
            throw Error("No current row for column " + column_.name + " in: " + q.sql);
        }
        data_ = q.row.data() + column_.offset;
        null_ = Load<short>(q.row.data() + column_.nullOffset) != 0;
    }

    bool IsNull() const { return null_; }
    unsigned Type() const { return column_.type; }

    [[noreturn]] void Fail(const char* target) const {
        throw Error("The value of column " + column_.name + " cannot be read as " + target + ".");
    }

    bool IsInteger() const {
        return Type() == SQL_SHORT || Type() == SQL_LONG || Type() == SQL_INT64 ||
               Type() == SQL_BOOLEAN;
    }

    Scaled Integer() const {
        switch (Type()) {
        case SQL_SHORT:
            return {Load<ISC_SHORT>(data_), column_.scale};
        case SQL_LONG:
            return {Load<ISC_LONG>(data_), column_.scale};
        case SQL_INT64:
            return {Load<ISC_INT64>(data_), column_.scale};
        // A BOOLEAN reads its first byte as 0 or 1 with scale 0. Integer types carry the column's
        // scale, so 1234 in a column of scale -2 means 12.34.
        default: // SQL_BOOLEAN
            return {*data_ != 0 ? 1 : 0, 0};
        }
    }

    bool IsFloat() const {
        return Type() == SQL_FLOAT || Type() == SQL_DOUBLE || Type() == SQL_D_FLOAT;
    }

    // SQL_D_FLOAT is read as a double.
    double Float() const { return Type() == SQL_FLOAT ? Load<float>(data_) : Load<double>(data_); }

    bool IsText() const { return Type() == SQL_TEXT || Type() == SQL_VARYING; }
    bool IsTextBlob() const { return Type() == SQL_BLOB && column_.subType == 1; }

    // Stored bytes of text and blob columns; other types have none.
    std::string Bytes() const {
        if (Type() == SQL_TEXT) {
            return std::string(reinterpret_cast<const char*>(data_), column_.length);
        }
        if (Type() == SQL_VARYING) {
            // The length prefix is a 2-byte count, followed by that many bytes.
            return std::string(reinterpret_cast<const char*>(data_) + sizeof(ISC_USHORT),
                               Load<ISC_USHORT>(data_));
        }
        // Any other type is taken as a blob id and read in full; each caller reaches this only for
        // SQL_BLOB.
        return ReadBlob(q_.attachment, q_.ActiveTransaction(), Load<ISC_QUAD>(data_));
    }

    // Text and text blobs as UTF-8; CHAR padding dropped.
    std::string Text() const {
        std::string bytes = Bytes();
        if (Type() == SQL_TEXT) {
            bytes.erase(bytes.find_last_not_of(' ') + 1);
        }
        // Octets columns and non-text blobs come back raw; all other text is taken as CP932 and
        // converted.
        if (column_.charSet == kCharSetOctets || (Type() == SQL_BLOB && !IsTextBlob())) {
            return bytes;
        }
        try {
            return Cp932ToUtf8(bytes);
        } catch (const EncodingError&) {
            throw Error("The text of column " + column_.name + " is not CP932.");
        }
    }

    Timestamp Stamp() const {
        Timestamp stamp;
        switch (Type()) {
        // A DATE leaves the time parts at the Timestamp defaults, and a TIME leaves the date at
        // its default.
        case SQL_TYPE_DATE:
            stamp.date = DecodeDate(Load<ISC_DATE>(data_));
            break;
        case SQL_TIMESTAMP: {
            const auto value = Load<ISC_TIMESTAMP>(data_);
            stamp.date = DecodeDate(value.timestamp_date);
            DecodeTime(value.timestamp_time, stamp);
            break;
        }
        case SQL_TYPE_TIME:
            DecodeTime(Load<ISC_TIME>(data_), stamp);
            break;
        default:
            Fail("a date");
        }
        return stamp;
    }

private:
    const QueryState& q_;
    const Column& column_;
    const unsigned char* data_ = nullptr;
    bool null_ = false;
};

} // namespace

std::string Field::Name() const {
    return query_.impl_->ColumnAt(index_).name;
}

bool Field::IsNull() const {
    return Cell(*query_.impl_, index_).IsNull();
}

std::string Field::AsString() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return {};
    }
    // BOOLEAN is matched before the integer case, which would print it as "1" or "0".
    if (cell.Type() == SQL_BOOLEAN) {
        return cell.Integer().value != 0 ? "True" : "False";
    }
    if (cell.IsInteger()) {
        return ScaledText(cell.Integer());
    }
    if (cell.IsFloat()) {
        char text[32];
        // %.15g gives up to 15 significant digits, so 0.1 prints as "0.1".
        std::snprintf(text, sizeof text, "%.15g", cell.Float());
        return text;
    }
    if (cell.IsText() || cell.Type() == SQL_BLOB) {
        return cell.Text();
    }
    // Any remaining type goes to Stamp, which fails unless the column is DATE, TIME or TIMESTAMP.
    const Timestamp stamp = cell.Stamp();
    switch (cell.Type()) {
    case SQL_TYPE_DATE:
        return stamp.date.FormatSlashed();
    case SQL_TYPE_TIME:
        return TimeText(stamp);
    default:
        return stamp.date.FormatSlashed() + " " + TimeText(stamp);
    }
}

// Scaled integers round half away from zero, so 25 x 10^-1 gives 3, and floats round by llround.
// Text must be a whole number: "12" passes and "12.0" fails.
std::int64_t Field::AsInt64() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return 0;
    }
    if (cell.IsInteger()) {
        return Rescale(cell.Integer(), 0);
    }
    if (cell.IsFloat()) {
        return std::llround(cell.Float());
    }
    Scaled number{};
    if ((cell.IsText() || cell.IsTextBlob()) && ParseDecimal(cell.Text(), number) &&
        number.scale == 0) {
        return number.value;
    }
    // Fail never returns, so no value is needed after it.
    cell.Fail("an integer");
}

std::int32_t Field::AsInt() const {
    const std::int64_t value = AsInt64();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        // A Cell is built again only so the error names the column.
        Cell(*query_.impl_, index_).Fail("a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

// Every branch gives the value in units of 10^-4. A column value of 1234 x 10^-2 gives raw 123400.
// Unlike AsInt64, text may have any number of places: "0.00005" rounds to 1.
Amount Field::AsAmount() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return {};
    }
    if (cell.IsInteger()) {
        return Amount::FromRaw(Rescale(cell.Integer(), -4));
    }
    if (cell.IsFloat()) {
        return Amount::FromRaw(std::llround(cell.Float() * Amount::kScale));
    }
    Scaled number{};
    if ((cell.IsText() || cell.IsTextBlob()) && ParseDecimal(cell.Text(), number)) {
        return Amount::FromRaw(Rescale(number, -4));
    }
    cell.Fail("an amount");
}

double Field::AsDouble() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return 0;
    }
    if (cell.IsInteger()) {
        const Scaled number = cell.Integer();
        // The scale is applied as a power of ten: 1234 x 10^-2 is divided by 100 to give 12.34,
        // and a positive scale multiplies.
        const double factor = std::pow(10.0, number.scale < 0 ? -number.scale : number.scale);
        const auto value = static_cast<double>(number.value);
        return number.scale < 0 ? value / factor : value * factor;
    }
    if (cell.IsFloat()) {
        return cell.Float();
    }
    if (cell.IsText() || cell.IsTextBlob()) {
        const std::string text(Trim(cell.Text()));
        double value = 0;
        // from_chars must consume the whole trimmed text; it accepts exponents such as "1e3" but
        // no leading '+'.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
            return value;
        }
    }
    cell.Fail("a number");
}

Date Field::AsDate() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return {};
    }
    if (cell.IsText()) {
        std::string text(Trim(cell.Text()));
        // Text dates may use '-' or '/' as the separator; '-' is mapped to '/' before parsing.
        std::replace(text.begin(), text.end(), '-', '/');
        if (const auto date = Date::ParseSlashed(text)) {
            return *date;
        }
        cell.Fail("a date");
    }
    // A TIME has no date part. A TIMESTAMP gives its date, and any other type, text blobs
    // included, fails inside Stamp.
    if (cell.Type() == SQL_TYPE_TIME) {
        cell.Fail("a date");
    }
    return cell.Stamp().date;
}

Timestamp Field::AsTimestamp() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return {};
    }
    // There is no conversion from text here; only DATE, TIME and TIMESTAMP columns can be read.
    return cell.Stamp();
}

std::string Field::AsBytes() const {
    const Cell cell(*query_.impl_, index_);
    if (cell.IsNull()) {
        return {};
    }
    // Text and blob columns give their stored bytes unconverted, with CHAR padding kept; any other
    // type falls back to the text of AsString.
    if (cell.IsText() || cell.Type() == SQL_BLOB) {
        return cell.Bytes();
    }
    return AsString();
}

} // namespace zr::fb
