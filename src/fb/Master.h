#pragma once

#include <firebird/Interface.h>

namespace zr::fb {

// The client library's entry object. The first call prepares the environment of the embedded
// engine, so every attach and service call passes through here first.
Firebird::IMaster* Master();
Firebird::IUtil* Util();

} // namespace zr::fb
