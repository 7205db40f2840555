#pragma once

#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "support/FileBytes.h"
#include "support/RecordingUi.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zr::test {

// A private copy of the demo corporation's data set (from the demo installation generated once
// per build of the test program with a short journal) opened in a database module, with the temp
// folder in the test's own folder and a recording message port installed.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement on the data set in a transaction of its own.
    void Sql(const std::string& sql);
    // The first column of the first row, as text ("" without a row).
    std::string Single(const std::string& sql);

    TestFolder folder;
    AppContext context;
    std::unique_ptr<TDM> dm;
    RecordingUi ui;
};

} // namespace zr::test
