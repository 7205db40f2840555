#pragma once

#include "fb/Timestamp.h"
#include "platform/Amount.h"
#include "platform/Date.h"

#include <string>
#include <string_view>

namespace zr {

// Date text of the settings and reports: kind 2 "yy/mm/dd", kind 4 "yyyy/mm/dd", any other kind
// "yyyy/mm/dd hh:nn"; "" for the null date.
std::string FormatDateText(int kind, const fb::Timestamp& when);

// Setting text to a value; 0 (the null date) when the text does not convert.
Amount TextToAmount(std::string_view text);
Date TextToDate(std::string_view text);

} // namespace zr
