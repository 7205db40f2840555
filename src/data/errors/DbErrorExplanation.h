#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zr {

// One explanation of a database error code for the person reading an error report.
struct DbErrorExplanationRow {
    std::int64_t errorCode;
    int sqlCode; // the row applies only with this SQL code; 0: with any
    const char* text;
};

// The explanation of an error code (with the SQL code it came with), in full-width
// parentheses; " " for a code without one.
std::string DbErrorExplanation(std::int64_t errorCode, int sqlCode);

// Every row, by ascending error code.
std::span<const DbErrorExplanationRow> DbErrorExplanationRows();

} // namespace zr
