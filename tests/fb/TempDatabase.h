#pragma once

#include "fb/Connection.h"

#include <filesystem>
#include <string>

namespace zr::fb::test {

// A database of its own for one test, in a fresh folder under $ZR_TEST_TMP, attached as the
// embedded engine wants (SYSDBA, any password). The folder goes when the test ends.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();

    static constexpr const char* kUser = "SYSDBA";
    static constexpr const char* kPassword = "masterkey";

    const std::filesystem::path& Folder() const { return folder_; }
    std::string Path() const { return (folder_ / "test.fdb").string(); }
    Connection& Db() { return connection_; }
    // Runs a script of DDL and DML on the database.
    void Run(const std::string& script);

private:
    std::filesystem::path folder_;
    Connection connection_;
};

} // namespace zr::fb::test
