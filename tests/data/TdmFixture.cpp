#include "TdmFixture.h"

#include "data/DbCredentials.h"
#include "data/DbErrorReport.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "sample/SampleInstallation.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kJournalLines = 40;

fs::path TestTmp() {
    const char* tmp = std::getenv("ZR_TEST_TMP");
    const fs::path dir = tmp != nullptr ? fs::path(tmp) : fs::temp_directory_path() / "zr-test";
    fs::create_directories(dir);
    return dir;
}

// Changes whenever the test program is rebuilt, so a new generator makes a new installation.
std::string BuildStamp() {
    struct stat info {};
    if (::stat("/proc/self/exe", &info) != 0) {
        return "0";
    }
    return std::to_string(info.st_mtim.tv_sec) + "-" + std::to_string(info.st_size);
}

class FileLock {
public:
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR, 0666)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            throw std::runtime_error("cannot lock " + path.string());
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

fs::path MasterInstallation() {
    static const fs::path root = [] {
        const fs::path tmp = TestTmp();
        FileLock lock(tmp / "tdm-master.lock");
        const fs::path folder = tmp / ("tdm-master-" + BuildStamp());
        const fs::path marker = folder / "ready";
        if (!fs::exists(marker)) {
            for (const auto& entry : fs::directory_iterator(tmp)) {
                if (entry.path().filename().string().starts_with("tdm-master-")) {
                    fs::remove_all(entry.path());
                }
            }
            sample::SampleOptions options;
            options.appDataDir = folder;
            options.journalLines = kJournalLines;
            options.force = true;
            const sample::SampleInstallation made = sample::CreateSampleInstallation(options);
            std::ofstream(marker) << fs::relative(made.dataRoot, folder).string();
        }
        std::string relative;
        std::getline(std::ifstream(marker), relative);
        return folder / relative;
    }();
    return root;
}

InstallationCopy::InstallationCopy(const std::string& name)
    : root_(TestTmp() / ("tdm-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(root_);
    fs::copy(MasterInstallation(), root_, fs::copy_options::recursive);
}

InstallationCopy::~InstallationCopy() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void InstallationCopy::OpenToEveryone() const {
    fs::permissions(root_, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    }
}

void FillContext(AppContext& context, const fs::path& root, EnvKind kind) {
    TSystemDef& def = context.SystemDef;
    def.GroupId = 10000;
    def.InstallDir = root.string();
    def.DataRoot = root.string();
    def.LogDir = (root / "log").string();
    def.TempDir = (root / "temp").string();
    def.WorkDir = def.TempDir;
    def.SysDir = (root / "data").string();
    def.ServerName = kind == EnvKind::ClientServer ? "localhost" : "";
    def.DbUser = kDefaultDbUser;
    def.DbPassword = kDefaultDbPassword;
    def.ComputerName = "tdm-test";
    context.EnvKind = kind;
    context.Constants.DataFile = "qdacc.fdb";
    context.Constants.DataDefFile = "qdaccdef.fdb";
}

bool ServerListening() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listening =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listening;
}

void RunSql(const fs::path& databaseFile, const std::string& sql) {
    fb::Connection connection;
    connection.Attach(databaseFile.string(), "SYSDBA", "");
    fb::Transaction transaction(connection);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Execute();
    transaction.Commit();
}

void TdmTest::SetUp() {
    if (ClientServer()) {
        ZR_REQUIRE_SERVER();
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        c = (c == '/') ? '-' : c;
    }
    copy = std::make_unique<InstallationCopy>(name);
    copy->OpenToEveryone();
    FillContext(context, copy->Root(), GetParam());
    InstallUi(&ui);
    SetApplicationEnd([] { ADD_FAILURE() << "a database error ended the application"; });
    dm = std::make_unique<TDM>(context);
}

void TdmTest::TearDown() {
    dm.reset();
    InstallUi(nullptr);
    copy.reset();
}

void TdmTest::LogOn(int code) {
    ASSERT_TRUE(dm->fnAccDefConnected());
    const TLogonTestResult result = dm->LogonUserTest(code, "demo");
    ASSERT_EQ(result.NUM, 1) << "logon of operator " << code;
}

std::string ModeName(const ::testing::TestParamInfo<EnvKind>& info) {
    return info.param == EnvKind::ClientServer ? "ClientServer" : "StandAlone";
}

} // namespace zr::test
