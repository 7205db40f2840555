/*
 * Builds the environment for the database-module tests: a copy of a demo master with a short
 * journal, a context whose folders all lie under the copy's root, a recording UI, and a TDM. Any
 * database error that would end the application is turned into a test failure. TearDown removes
 * these in reverse order.
 */
#include "TdmFixture.h"

#include "data/errors/DbErrorReport.h"
#include "data/install/DbCredentials.h"

namespace zr::test {

namespace fs = std::filesystem;

fs::path TdmMaster() {
    // 40 journal lines keep the generated master small.
    constexpr int kJournalLines = 40;
    return MasterInstallation("tdm", kJournalLines);
}

void FillContext(AppContext& context, const fs::path& root, EnvKind kind) {
    TSystemDef& def = context.SystemDef;
    def.GroupId = 10000;
    def.InstallDir = root.string();
    def.DataRoot = root.string();
    def.LogDir = (root / "log").string();
    def.TempDir = (root / "temp").string();
    // Work files go to the temp folder.
    def.WorkDir = def.TempDir;
    def.SysDir = (root / "data").string();
    // Only client/server uses a server name. Stand-alone leaves it empty.
    def.ServerName = kind == EnvKind::ClientServer ? "localhost" : "";
    def.DbUser = kDefaultDbUser;
    def.DbPassword = kDefaultDbPassword;
    def.ComputerName = "tdm-test";
    context.EnvKind = kind;
    context.Constants.DataFile = "qdacc.fdb";
    context.Constants.DataDefFile = "qdaccdef.fdb";
}

void TdmTest::SetUp() {
    // The server requirement is checked before any copy is made.
    if (ClientServer()) {
        ZR_REQUIRE_SERVER();
    }
    copy = std::make_unique<InstallationCopy>(TdmMaster());
    copy->OpenToEveryone();
    FillContext(context, copy->Root(), GetParam());
    InstallUi(&ui);
    // A database error that would end the application records a failure instead.
    SetApplicationEnd([] { ADD_FAILURE() << "a database error ended the application"; });
    // Made last because it is built over the filled context.
    dm = std::make_unique<TDM>(context);
}

void TdmTest::TearDown() {
    // The module goes first, before the UI and the copy it was built over.
    dm.reset();
    InstallUi(nullptr);
    copy.reset();
}

void TdmTest::LogOn(int code) {
    // The system database must be connected before logon. NUM equal to 1 is taken as a successful
    // logon.
    ASSERT_TRUE(dm->fnAccDefConnected());
    const TLogonTestResult result = dm->LogonUserTest(code, "demo");
    ASSERT_EQ(result.NUM, 1) << "logon of operator " << code;
}

std::string ModeName(const ::testing::TestParamInfo<EnvKind>& info) {
    return info.param == EnvKind::ClientServer ? "ClientServer" : "StandAlone";
}

} // namespace zr::test
