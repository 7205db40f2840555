/*
 * Provides the shared temp root, a test name that is safe to use in a file name, and per-test
 * folders that are unique within the process and across processes by pid and counter.
 */
#include "support/TestFolder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zr::test {

namespace fs = std::filesystem;

fs::path TestTmp() {
    const char* tmp = std::getenv("ZR_TEST_TMP");
    const fs::path dir =
        tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::temp_directory_path() / "zr-test";
    fs::create_directories(dir);
    return dir;
}

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) {
        return "no-test";
    }
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Suite "Inst/Suite" and test "Case/0" give "Inst_Suite.Case_0".
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

TestFolder::TestFolder() {
    // Test processes run side by side (ctest -j), and one test may hold several folders.
    static int made = 0;
    path_ = TestTmp() /
            (CurrentTestName() + "." + std::to_string(::getpid()) + "." + std::to_string(++made));
    // This clears anything left by an earlier process that had the same pid.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TestFolder::~TestFolder() {
    // The error code keeps removal failures from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace zr::test
