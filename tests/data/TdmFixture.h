#pragma once

#include "data/AppContext.h"
#include "data/TDM.h"
#include "platform/UiPort.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// Every message the code under test shows, answered with Ok.
class RecordingUi : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon,
                              MessageButtons) override {
        messages.push_back(text);
        return MessageAnswer::Ok;
    }
    void OpenProgress(const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}

    std::vector<std::string> messages;
};

// A private copy of the demo installation. The installation is generated once per build of the
// test program (every test process copies it), since one database file can be open in one
// process only.
class InstallationCopy {
public:
    // name: a folder name for this copy below $ZR_TEST_TMP.
    explicit InstallationCopy(const std::string& name);
    ~InstallationCopy();
    InstallationCopy(const InstallationCopy&) = delete;
    InstallationCopy& operator=(const InstallationCopy&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path SysDir() const { return root_ / "data"; }
    std::filesystem::path DataSet(const std::string& code) const { return SysDir() / code; }
    std::filesystem::path LogDir() const { return root_ / "log"; }

    // Lets a database server running as another user read and write every file.
    void OpenToEveryone() const;

private:
    std::filesystem::path root_;
};

// The installation made by the generator once for this build of the test program.
std::filesystem::path MasterInstallation();

// A context for the copy: stand-alone or client/server through "localhost", the demo
// database account, no operator logged on yet.
void FillContext(AppContext& context, const std::filesystem::path& root, EnvKind kind);

// Client/server tests need the loopback server. Under CI its absence is a failure.
bool ServerListening();
#define ZR_REQUIRE_SERVER()                                                                        \
    do {                                                                                           \
        if (!::zr::test::ServerListening()) {                                                      \
            const char* ci = std::getenv("CI");                                                    \
            if (ci != nullptr && std::string(ci) == "true") {                                      \
                FAIL() << "no Firebird server on 127.0.0.1:3050";                                  \
            }                                                                                      \
            GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050 (scripts/firebird-server.sh "    \
                            "start)";                                                              \
        }                                                                                          \
    } while (false)

// Runs SQL as the installation's owner on a database of the copy (embedded, so only while no
// other attachment of this process holds the file through a server).
void RunSql(const std::filesystem::path& databaseFile, const std::string& sql);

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
