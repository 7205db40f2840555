#pragma once

#include "data/install/AccInfo.h"
#include "data/install/AppConstants.h"
#include "data/install/AppInfo.h"
#include "data/install/SystemDef.h"

#include <cstdint>
#include <string>

namespace zr {

// What the whole process knows about its installation and environment. The program creates
// one at start and hands it to whoever needs it.
struct AppContext {
    TAppInfoRec AppInfo;
    AppConstants Constants;
    TSystemDef SystemDef;
    zr::EnvKind EnvKind = zr::EnvKind::StandAlone;
    std::uint8_t SysMode = 0; // the shared-data steps run only in mode 0
    bool PartnerEdition = false;
    // The open data set (filled by TDM::fnGetAccInfo) and its version "%d.%d.%d".
    TACCINF AccInf;
    std::string DataVersion;
};

} // namespace zr
