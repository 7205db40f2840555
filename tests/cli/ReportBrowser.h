#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr::test {

// Headless Chromium on pages written to disk, each opened by its file:// address as a user
// opens it.

// What the browser made of a page once its script ran: the document as it then stands, and
// every address the page asked for (the browser's own traffic, which no page starts, left out).
struct BrowsedPage {
    std::string dom;
    std::vector<std::string> requests;
};
BrowsedPage Browse(const std::filesystem::path& page);

// The page as the browser draws it on a window of that size, into png.
void Screenshot(const std::filesystem::path& page, const std::filesystem::path& png, int width,
                int height);

// The page as the browser prints it (its own print style and paper size), into pdf.
void PrintToPdf(const std::filesystem::path& page, const std::filesystem::path& pdf);

// Whether Chromium is here to run; when it is not, a test skips (under CI=true it has failed).
bool BrowserAtHand();

} // namespace zr::test
