#pragma once

#include <string>

namespace zr::test {

// The page as a browser draws it (headless Chromium), kept in the build's screenshots folder as
// name.png to be looked at. Skipped without Chromium, failed under CI=true.
void ShootInBrowser(const std::string& html, const std::string& name);

} // namespace zr::test
