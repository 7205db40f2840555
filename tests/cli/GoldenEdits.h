#pragma once

#include <string>
#include <vector>

namespace zr::test {

// One case of tests/cli/golden-edits.txt: a reviewed file edited, and what show makes of it.
struct GoldenEdit {
    std::string name;
    std::string golden; // the reviewed file's name in tests/golden
    int exitCode = 0;
    std::vector<std::string> failingChecks; // "~id": the check must say 注意 instead
    std::string edits;
};

std::vector<GoldenEdit> GoldenEdits();

// The file's bytes with the edits made (the fixture's header says how they read), written
// again in CP932. Throws std::runtime_error naming an edit that finds nothing to edit.
std::string Edited(const std::string& fileBytes, const std::string& edits);

} // namespace zr::test
