#pragma once

#include "platform/Amount.h"
#include "platform/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zr {

// The type words of the settings stores (SYSREG of the system database, ACCREG of a data set).
inline constexpr const char* kSettingText = "文字";
inline constexpr const char* kSettingBool = "論理";
inline constexpr const char* kSettingDate = "日付";
inline constexpr const char* kSettingInt = "整数";
inline constexpr const char* kSettingAmount = "金額";
inline constexpr const char* kSettingReal = "実数";
// What reading a setting under a type word outside the list above gives.
inline constexpr const char* kSettingTypeError = "Data Type Error";

// One setting value converted by its type word; text for "文字" and for unknown type words.
using SettingValue = std::variant<std::string, bool, Date, std::int32_t, Amount, double>;

// The stored text read under a type word. Unreadable text never fails: it gives 0, false or the
// null date; an unknown type word gives the text kSettingTypeError.
SettingValue SettingFromText(std::string_view type, std::string_view text);
// The text a value is stored as under a type word: booleans as "TRUE"/"FALSE", dates as
// "yyyy/mm/dd" (the null date as ""); nullopt for an unknown type word.
std::optional<std::string> SettingToText(std::string_view type, const SettingValue& value);

// Convenience readers: the value when it holds that type, else the zero of the type.
std::int32_t SettingInt(const SettingValue& value);
std::string SettingString(const SettingValue& value);

} // namespace zr
