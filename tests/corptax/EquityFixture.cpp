#include "EquityFixture.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "sample/DataSetGenerator.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kJournalLines = 40;
constexpr const char* kDataSetCode = "0001";

// Changes whenever the test program is rebuilt, so a new generator makes a new data set.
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

fs::path MasterDataSet() {
    static const fs::path file = [] {
        const fs::path tmp = TestTmp();
        FileLock lock(tmp / "equity-master.lock");
        const fs::path folder = tmp / ("equity-master-" + BuildStamp());
        const fs::path fdb = folder / "qdacc.fdb";
        if (!fs::exists(folder / "ready")) {
            for (const auto& entry : fs::directory_iterator(tmp)) {
                if (entry.path().filename().string().starts_with("equity-master-")) {
                    fs::remove_all(entry.path());
                }
            }
            fs::create_directories(folder);
            for (const sample::DataSetProfile& profile : sample::SampleDataSets()) {
                if (profile.code == kDataSetCode) {
                    sample::CreateDataSetDatabase(fdb, profile, 1, kJournalLines);
                }
            }
            std::ofstream(folder / "ready") << "ok";
        }
        return fdb;
    }();
    return file;
}

} // namespace

fs::path TestTmp() {
    const char* tmp = std::getenv("ZR_TEST_TMP");
    const fs::path dir = tmp != nullptr ? fs::path(tmp) : fs::temp_directory_path() / "zr-test";
    fs::create_directories(dir);
    return dir;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(TestTmp() / ("equity-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void DataSetTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        c = (c == '/') ? '-' : c;
    }
    const fs::path master = MasterDataSet();
    folder = std::make_unique<ScratchFolder>(name);
    fs::copy_file(master, folder->Path() / master.filename());
    context.SystemDef.TempDir = (folder->Path() / "temp").string();
    context.SystemDef.WorkDir = context.SystemDef.TempDir;
    fs::create_directories(context.SystemDef.TempDir);
    InstallUi(&ui);
    dm = std::make_unique<TDM>(context);
    dm->IBDatabaseDAT.Attach((folder->Path() / master.filename()).string(), "SYSDBA", "");
}

void DataSetTest::TearDown() {
    dm.reset();
    InstallUi(nullptr);
    folder.reset();
}

void DataSetTest::Sql(const std::string& sql) {
    fb::Transaction transaction(dm->IBDatabaseDAT);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Execute();
    transaction.Commit();
}

std::string DataSetTest::Single(const std::string& sql) {
    fb::Transaction transaction(dm->IBDatabaseDAT);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare(sql);
    query.Open();
    std::string value = query.Next() ? query.Fields(0).AsString() : std::string();
    query.Close();
    transaction.Commit();
    return value;
}

} // namespace zr::test
