/*
 * Gives each test its own folder under ZR_TEST_TMP, or /tmp, named after the test and the process
 * id. It creates a database there on construction and removes the folder on destruction, and Run
 * executes a script on the open connection.
 */
#include "TempDatabase.h"

#include "fb/Script.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zr::fb::test {
namespace {

std::filesystem::path NewFolder() {
    const char* root = std::getenv("ZR_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "fb" /
                                   (std::string(info->test_suite_name()) + "." + info->name() +
                                    "." + std::to_string(::getpid()));
    // Leftovers from an earlier run with the same name are removed first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TempDatabase::TempDatabase() : folder_(NewFolder()) {
    connection_.Create(Path(), kUser, kPassword);
}

TempDatabase::~TempDatabase() {
    connection_.Detach();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void TempDatabase::Run(const std::string& script) {
    ExecuteScript(connection_, script);
}

} // namespace zr::fb::test
