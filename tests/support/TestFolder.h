#pragma once

#include <filesystem>
#include <string>

namespace zr::test {

// The folder for everything a test program writes: $ZR_TEST_TMP (CTest sets it to
// <build>/test-tmp), else <system temp folder>/zr-test. Made when missing.
std::filesystem::path TestTmp();

// "<suite>.<test>" of the running test, '/' of parameterised names turned into '_'; "no-test"
// outside a test.
std::string CurrentTestName();

// An empty folder of its own below TestTmp(), named after the running test and the process,
// removed with everything in it at the end. Several may exist at once.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace zr::test
