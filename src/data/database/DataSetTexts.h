#pragma once

namespace zr {

// Texts of the data-set database that more than one part of the module reads.

// The settings group and key of the merged-data kind in ACCREG.
inline constexpr const char* kBasicGroup = "基本設定";
inline constexpr const char* kMergeKindKey = "合算データ区分";

// The number of departments a data set defines.
inline constexpr const char* kCountDepartments =
    "SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST WHERE BCODE<>''";

} // namespace zr
