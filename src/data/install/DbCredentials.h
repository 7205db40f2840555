#pragma once

namespace zr {

// The database account an accounting installation is set up with. The local settings file
// can name another; these are only what is assumed (and written) when it names none.
inline constexpr const char* kDefaultDbUser = "QUENDA";
inline constexpr const char* kDefaultDbPassword = "lomvat";

} // namespace zr
