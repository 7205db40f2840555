#pragma once

#include <stdexcept>
#include <string>

namespace zr {

// Codes of EDataExportError.
inline constexpr int kExportErrorTotals = 1;     // the statements could not be totalled
inline constexpr int kExportErrorEmptyLabel = 2; // a statement line has no print name
inline constexpr int kExportErrorEquity = 6; // the equity statement does not agree (information)

// A failure of the export that the user is shown: what() followed by Where.
class EDataExportError : public std::runtime_error {
public:
    EDataExportError(const std::string& message, std::string where, int errorCode)
        : std::runtime_error(message), Where(std::move(where)), ErrorCode(errorCode) {}

    std::string Where; // the operation that failed; may be empty
    int ErrorCode;
};

} // namespace zr
