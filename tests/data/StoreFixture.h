#pragma once

#include "TdmFixture.h"

#include <filesystem>
#include <string>

namespace zr::test {

// A stand-alone copy of the demo installation with data set 0001 open.
class StoreTest : public TdmTest {
protected:
    void SetUp() override {
        TdmTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        context.SystemDef.DataPath = Folder().string();
        std::filesystem::create_directories(context.SystemDef.WorkDir);
        std::filesystem::create_directories(context.SystemDef.LogDir);
        ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), false));
    }

    std::filesystem::path Folder() const { return copy->DataSet("0001"); }
    std::filesystem::path DataFile() const { return Folder() / "qdacc.fdb"; }
};

// Every line of a text file, CP932 decoded.
std::string ReadText(const std::filesystem::path& file);

} // namespace zr::test
