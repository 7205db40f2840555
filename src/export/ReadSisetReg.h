#pragma once

#include "data/settings/SettingValue.h"

#include <string>

namespace zr {

class TDM;

// A program setting kept in the open data set (SISETREG), by setting code, group and key,
// converted by type: "文字" text, "論理" boolean, "日付" date, "整数" integer, "金額" amount;
// unreadable text gives 0 or false, any other type word the text "Data Type Error". A missing
// setting is stored at once with type and defaultText, which is then its value. Runs in the data
// transaction, starting it when it is not active and ending only what it started; a database
// error rolls that back and passes on.
SettingValue ReadSisetReg(TDM& dm, const std::string& settingCode, const std::string& group,
                          const std::string& key, const std::string& type,
                          const std::string& defaultText);

} // namespace zr
