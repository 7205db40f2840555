#include "ReportBrowser.h"

#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kChromium = "/usr/bin/chromium";
// Chromium's own traffic (its updates, its accounts) has no page behind it.
constexpr const char* kNoPage = "not an origin";

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs Chromium on the page with these words; its output goes to a log in folder.
void RunBrowser(const TestFolder& folder, const std::string& words, const fs::path& page) {
    const fs::path log = folder.Path() / "browser.log";
    // words is spliced in unquoted so callers can add shell redirections of their own, as Browse
    // does with --dump-dom >dom.
    const std::string command =
        std::string(kChromium) +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --hide-scrollbars --user-data-dir=" +
        Quoted(folder.Path() / "profile") + " " + words + " " +
        Quoted("file://" + fs::absolute(page).string()) + " 2>" + Quoted(log);
    // ASSERT in a void helper only returns from RunBrowser; the caller carries on and its own
    // later checks then fail.
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(log);
}

} // namespace

bool BrowserAtHand() {
    if (fs::exists(kChromium)) {
        return true;
    }
    // A missing browser only skips locally, but under CI=true the failure is recorded while false
    // is still returned.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") {
        ADD_FAILURE() << "chromium is not installed";
    }
    return false;
}

BrowsedPage Browse(const fs::path& page) {
    TestFolder folder;
    const fs::path dom = folder.Path() / "dom.html";
    const fs::path netLog = folder.Path() / "net.json";
    BrowsedPage browsed;
    RunBrowser(folder, "--log-net-log=" + Quoted(netLog) + " --dump-dom >" + Quoted(dom), page);
    browsed.dom = ReadBytes(dom);
    const json log = json::parse(ReadBytes(netLog));
    // Event types in the net log are numbers, so the id is looked up in the log's own constants
    // table rather than assumed.
    const int startJob = log.at("constants").at("logEventTypes").at("URL_REQUEST_START_JOB");
    for (const json& event : log.at("events")) {
        const auto params = event.find("params");
        if (event.at("type") != startJob || params == event.end()) {
            continue;
        }
        // Only requests started by the page are kept; the URL is empty when the event has none.
        if (params->value("initiator", std::string(kNoPage)) != kNoPage) {
            browsed.requests.push_back(params->value("url", std::string()));
        }
    }
    return browsed;
}

void Screenshot(const fs::path& page, const fs::path& png, int width, int height) {
    TestFolder folder;
    fs::create_directories(png.parent_path());
    // A leftover png from an earlier run would otherwise pass the existence check below.
    fs::remove(png);
    RunBrowser(folder,
               "--window-size=" + std::to_string(width) + "," + std::to_string(height) +
                   " --screenshot=" + Quoted(png),
               page);
    EXPECT_TRUE(fs::exists(png)) << png;
}

void PrintToPdf(const fs::path& page, const fs::path& pdf) {
    TestFolder folder;
    fs::create_directories(pdf.parent_path());
    fs::remove(pdf);
    RunBrowser(folder, "--no-pdf-header-footer --print-to-pdf=" + Quoted(pdf), page);
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
}

} // namespace zr::test
