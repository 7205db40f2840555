#pragma once

#include "platform/Date.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

// GASSAN of a data list row.
inline constexpr std::uint8_t kGassanNone = 0;
inline constexpr std::uint8_t kGassanParent = 1;
inline constexpr std::uint8_t kGassanParentSpread = 2;
inline constexpr std::uint8_t kGassanChild = 10;

inline bool IsMergedParent(std::uint8_t gassan) {
    return gassan == kGassanParent || gassan == kGassanParentSpread;
}

// One entry of the data list (a DATALIST row, or a CHILD_DATALIST row when GASSAN is 10), with
// the folder this installation works in.
struct TDataSentakuRec {
    std::int32_t REC = 0;
    std::int32_t ROWNO = 0;
    std::int32_t GROUPID = 0;
    std::string DATACODE;
    std::string ENTTEXT;
    std::string SHOUGOU;
    std::int32_t NENDO = 0;
    std::string PeriodText; // "%s ～ %s" of KISHU and KIMATU
    Date KISHU;
    Date KIMATU;
    std::int32_t NETDRIVE = 0; // 1: kept on the shared server
    std::string PASNAME;       // the share folder of a shared data set, else its folder
    std::string LocalPath;     // the local working folder
    std::int32_t DATATYPE = 0;
    std::int32_t CODETYPE = 0;
    std::int32_t DATALOCK = 0;
    std::int32_t KYOYULOCK = 0; // 1: this installation holds the shared data set
    std::int32_t TANTOU = 0;
    std::int32_t VER_MAJOR = 0;
    std::int32_t VER_MINOR1 = 0;
    std::int32_t VER_MINOR2 = 0;
    std::string VER_TEXT;
    std::int32_t UPDATE_LOCK = 0;
    std::uint8_t GASSAN = kGassanNone;
    std::string DisplayName;
    std::uint8_t DATA_STATUS = 0; // 1: damaged
    std::string YOBI1;
    std::string YOBI2;
    std::string YOBI3;
    std::int32_t SpareInt = 0;
    std::string SpareText;
    std::vector<TDataSentakuRec> Children;
};

} // namespace zr
