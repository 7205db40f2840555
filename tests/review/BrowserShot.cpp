/*
 * Draws a page with headless Chromium and keeps the screenshot: the HTML goes into a throwaway
 * TestFolder, a browser is looked for at two fixed paths, and its command writes the PNG into
 * ZR_SCREENSHOT_DIR with its output sent to a log in the folder.
 */
#include "BrowserShot.h"

#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace zr::test {

namespace fs = std::filesystem;

namespace {

std::string Chromium() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (fs::exists(candidate)) {
            return candidate;
        }
    }
    // An empty path tells ShootInBrowser that no browser is installed.
    return {};
}

} // namespace

// The page as a browser draws it, kept in the build's screenshots folder as name.png to be
// looked at.
void ShootInBrowser(const std::string& html, const std::string& name) {
    const std::string browser = Chromium();
    if (browser.empty()) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") {
            // FAIL returns from the function, so under CI=true the skip below is never reached;
            // any other CI value skips.
            FAIL() << "chromium is not installed";
        }
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh)";
    }
    TestFolder folder;
    const fs::path page = folder.Path() / "page.html";
    WriteBytes(page, html);
    const fs::path shots(ZR_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path png = shots / (name + ".png");
    // An old screenshot is removed first, so the exists check below proves this run wrote one.
    fs::remove(png);
    const std::string command =
        browser +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --hide-scrollbars --user-data-dir='" +
        (folder.Path() / "profile").string() + "' --window-size=900,6400 --screenshot='" +
        png.string() + "' 'file://" + page.string() + "' >'" +
        (folder.Path() / "browser.log").string() + "' 2>&1";
    // On a nonzero exit the browser's log, which the command redirected its output into, explains
    // why.
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(folder.Path() / "browser.log");
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 20000u);
}

} // namespace zr::test
