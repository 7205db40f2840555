#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zr::test {

// An empty folder of the running test below $ZR_TEST_TMP (the system temp folder outside
// CTest), removed again at the end of the test.
class TestFolder {
public:
    TestFolder() {
        const char* root = std::getenv("ZR_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests
        path_ = std::filesystem::path(root != nullptr && *root != '\0'
                                          ? root
                                          : std::filesystem::temp_directory_path().string()) /
                (name + "." + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace zr::test
