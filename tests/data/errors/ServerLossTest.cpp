#include "StoreFixture.h"
#include "data/errors/DbErrorReport.h"
#include "platform/StopRequest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zr::test {
namespace {

// These tests stop the shared loopback server, so CTest runs them alone (RUN_SERIAL, set by
// name in CMakeLists.txt).
class ServerLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ZR_REQUIRE_SERVER();
        copy = std::make_unique<InstallationCopy>(TdmMaster());
        copy->OpenToEveryone();
        FillContext(context, copy->Root(), EnvKind::ClientServer);
        InstallUi(&ui);
        SetApplicationEnd([] { ADD_FAILURE() << "a database error ended the application"; });
        dm = std::make_unique<TDM>(context);
        std::filesystem::create_directories(context.SystemDef.LogDir);
        ASSERT_TRUE(dm->fnAccDefConnected());
        ASSERT_EQ(dm->LogonUserTest(11, "demo").NUM, 1);
        context.SystemDef.DataPath = copy->DataSet("0001").string();
        ASSERT_TRUE(dm->fnAccDatConnected("", context.SystemDef.DataPath, false));
    }
    void TearDown() override {
        Server("start"); // whatever happened, the next tests find it running
        dm.reset();
        InstallUi(nullptr);
        copy.reset();
    }

    // Stops or starts the server and waits until it has gone or listens.
    static void Server(const std::string& action) {
        // The server must not inherit this process's lock folder for the embedded engine.
        const std::string command = "env -u FIREBIRD_LOCK bash " ZR_SOURCE_DIR
                                    "/scripts/firebird-server.sh " +
                                    action + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const bool start = action == "start";
        for (int wait = 0; wait < 150; ++wait) {
            const bool running = std::system("pgrep -x firebird >/dev/null") == 0;
            if (start ? ServerListening() : !running) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the server did not " << action;
    }

    std::unique_ptr<InstallationCopy> copy;
    AppContext context;
    std::unique_ptr<TDM> dm;
    RecordingUi ui;
};

TEST_F(ServerLossTest, ConnectionsAreReopenedWhenTheServerIsBack) {
    Server("stop");
    Server("start");
    // The first operation finds its connection gone: logged, no message, both reopened.
    EXPECT_EQ(dm->fnGetDataBaseVer(), "0.0.0");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_FALSE(DbShutdownStarted());
    EXPECT_NE(ReadText(std::filesystem::path(context.SystemDef.LogDir) / "ErrFbAccess.txt")
                  .find("Error=TDM.fnGetDataBaseVer"),
              std::string::npos);
    EXPECT_EQ(dm->fnGetDataBaseVer(), "9.3.0");
    EXPECT_TRUE(dm->IBDatabaseDEF.IsConnected());
}

// What the child shows goes to stderr, where the parent looks for it.
class StderrUi : public RecordingUi {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        std::fprintf(stderr, "[box]%s[/box]\n", text.c_str());
        return RecordingUi::ShowMessage(text, caption, icon, buttons);
    }
};

// The application ends by stopping its work, which then releases what it holds; the process is
// not ended under it.
TEST_F(ServerLossTest, ServerThatStaysAwayEndsTheApplication) {
    EXPECT_EXIT(
        {
            StderrUi stderrUi;
            InstallUi(&stderrUi);
            SetApplicationEnd(nullptr);
            Server("stop");
            dm->fnGetDataBaseVer();
            std::exit(StopRequested() ? 1 : 0);
        },
        ::testing::ExitedWithCode(1),
        "\\[box\\]何らかの原因でネットワークが物理的に切断されている か "
        "Firebirdサービス\\(RDBMS\\)との通信が切断されました。\r\r\\[OK\\]ボタンを押すと"
        "アプリケーションの終了処理に入ります。（\\[OK\\]後、何回かメッセージが表示される場合があり"
        "ます）\rアプリケーションが終了しましたら再起動して下さい。\r\\[/box\\]");
}

} // namespace
} // namespace zr::test
