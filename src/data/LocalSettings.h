#pragma once

#include "data/SystemDef.h"

#include <string_view>

namespace zr {

// The accounting product's local settings file (TSystemDef::IniFile).

// Writes the default file from the current values of systemDef: the LOCAL and SERVER
// connections, the main window's place, no DATABASE or MAINFORM section. Throws on failure.
void WriteDefaultLocalSettings(const TSystemDef& systemDef, EnvKind envKind);

// Reads section LOCAL into systemDef, first writing the default file when the file or its
// LOCAL section is missing. Throws EEnvironmentError (naming appName) when that write fails.
void ReadLocalSettings(TSystemDef& systemDef, EnvKind envKind, std::string_view appName);

} // namespace zr
