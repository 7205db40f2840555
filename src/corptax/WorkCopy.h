#pragma once

#include <filesystem>

namespace zr {

class TDM;
struct TSystemDef;

// The work copy "ZnRendo.ini" of the wizard's per-data-set settings. It lives in WorkDir; when
// WorkDir is empty (TEMP names no folder) it goes to the program's TempDir rather than the root
// of the file system.
std::filesystem::path WorkCopyPath(const TSystemDef& def);

// Rewrites the work copy from the open data set's settings store, first moving settings still
// kept in SISETUMST.XSTR7 into the store. Settings-store errors pass on.
void PrepareWorkCopy(TDM& dm, const std::filesystem::path& workCopy);

// Stores the work copy's text into the open data set's settings store.
void StoreWorkCopy(TDM& dm, const std::filesystem::path& workCopy);

} // namespace zr
