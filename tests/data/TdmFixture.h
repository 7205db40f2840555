#pragma once

#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "support/MasterInstallation.h"
#include "support/OwnerSql.h"
#include "support/RecordingUi.h"
#include "support/ServerListening.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zr::test {

// The demo installation the database-module suites copy, generated with a short journal.
std::filesystem::path TdmMaster();

// A context for the copy: stand-alone or client/server through "localhost", the demo
// database account, no operator logged on yet.
void FillContext(AppContext& context, const std::filesystem::path& root, EnvKind kind);

// A copy, a context and a database module over it, in one of the two modes, with a recording
// message port installed.
class TdmTest : public ::testing::TestWithParam<EnvKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects the system database and logs operator code on (password "demo").
    void LogOn(int code);
    bool ClientServer() const { return GetParam() == EnvKind::ClientServer; }

    std::unique_ptr<InstallationCopy> copy;
    AppContext context;
    std::unique_ptr<TDM> dm;
    RecordingUi ui;
};

std::string ModeName(const ::testing::TestParamInfo<EnvKind>& info);

} // namespace zr::test
