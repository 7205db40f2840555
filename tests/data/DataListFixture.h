#pragma once

#include "TdmFixture.h"
#include "data/selection/DataSentakuListCtl.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zr::test {

// A copy of the demo installation whose data list names the copy's own folders (the shared
// server's among them), with operator 11 logged on.
class DataListTest : public TdmTest {
protected:
    void SetUp() override;

    std::filesystem::path Share(const std::string& code) const {
        return copy->Root() / "share" / code;
    }
    std::filesystem::path SystemDatabase() const { return copy->SysDir() / "qdaccdef.fdb"; }
    // The first column of the first row of sql on the system database, through the module's
    // own connection ("" when there is none).
    std::string Scalar(const std::string& sql);
    std::int64_t Count(const std::string& sql) { return std::stoll(Scalar(sql)); }
};

} // namespace zr::test
