#pragma once

#include "platform/Date.h"

namespace zr::fb {

// A TIMESTAMP value: the date and the time of day to a ten-thousandth of a second, the
// resolution of the database.
struct Timestamp {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0; // 1/10000 s

    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

} // namespace zr::fb
