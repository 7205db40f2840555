/*
 * Reads the single comma-separated launch argument into LaunchArguments. No argument means a
 * person started the program, and any count other than one is refused. The first three fields must
 * parse as integers of their types, or the refusal text names the field that failed. The fourth
 * field is taken as the file name without checks.
 */
#include "gui/app/LaunchArguments.h"

#include "data/text/Placeholder.h"

#include <charconv>
#include <limits>

namespace zr {
namespace {

constexpr const char* kBadArgumentCount =
    "不正な引数が渡されました。\r\rアプリケーションを強制終了します。";
constexpr const char* kNotAnInteger =
    "起動引数の「%s」は整数ではありません。\r\rアプリケーションを強制終了します。";

// Field n (from 1) of the argument; a field that is not there reads empty.
std::string Field(const std::string& argument, int n) {
    std::size_t start = 0;
    // Each step moves past one comma, so field 3 of "1,2,3,x.db" starts after the second comma,
    // and field 3 of "1,2" reads empty.
    for (int i = 1; i < n; ++i) {
        start = argument.find(',', start);
        if (start == std::string::npos) {
            return {};
        }
        ++start;
    }
    // For the last field, find returns npos, and substr cuts the oversized count to the rest of
    // the string.
    return argument.substr(start, argument.find(',', start) - start);
}

template <class Int> std::optional<Int> ReadInteger(const std::string& text) {
    // Parsing into int64 lets the range check reject values outside Int, such as -1 or 4294967296
    // for uint32. A leading '+' is accepted, but an empty field, a lone '+', leading spaces or
    // trailing text such as "12a" are not.
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last ||
        value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(value);
}

} // namespace

LaunchArgumentsRead ReadLaunchArguments(const std::vector<std::string>& args) {
    LaunchArgumentsRead read;
    if (args.empty()) {
        return read;
    }
    if (args.size() != 1) {
        read.Refusal = kBadArgumentCount;
        return read;
    }
    const std::string& argument = args.front();
    LaunchArguments& to = read.Arguments;
    // FromHost is set before the fields are checked, so it is also true on a refusal.
    to.FromHost = true;
    const std::string fields[] = {Field(argument, 1), Field(argument, 2), Field(argument, 3)};
    const auto refuse = [&read](const std::string& field) {
        // The refusal text shows the field exactly as given, for example an empty string when the
        // field is missing.
        read.Refusal = ReplacePlaceholder(kNotAnInteger, "%s", field);
        return read;
    };
    const auto window = ReadInteger<std::uint32_t>(fields[0]);
    if (!window) {
        return refuse(fields[0]);
    }
    const auto message = ReadInteger<std::uint32_t>(fields[1]);
    if (!message) {
        return refuse(fields[1]);
    }
    const auto function = ReadInteger<std::int32_t>(fields[2]);
    if (!function) {
        return refuse(fields[2]);
    }
    to.HostWindow = *window;
    to.HostMessage = *message;
    to.LaunchFunctionId = *function;
    // The file name is empty when the argument has only three fields.
    to.HostFileName = Field(argument, 4);
    return read;
}

} // namespace zr
