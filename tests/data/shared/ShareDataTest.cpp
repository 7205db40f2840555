#include "DataListFixture.h"
#include "data/database/DataInfoFile.h"
#include "data/database/DataValidation.h"
#include "data/shared/SharedDataUse.h"
#include "fb/Query.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "共有データは現在使用されています。";
constexpr const char* kCopyFailed =
    "データのコピーに失敗しました。コピー元とコピー先は元のままです。";

// Every STATUS the information file shows while it is watched, each change once. The first is
// read before the watch returns, so a step that follows at once cannot hide it. A mark held only
// for moments could pass unseen; the copy's mark stays through the copy and its pause.
class StatusWatch {
public:
    explicit StatusWatch(fs::path file)
        : file_(std::move(file)), seen_{ReadDataInfoFile(file_).STATUS} {
        thread_ = std::thread([this] {
            while (!stop_) {
                const int status = ReadDataInfoFile(file_).STATUS;
                if (seen_.back() != status) {
                    seen_.push_back(status);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    std::vector<int> Stop() {
        stop_ = true;
        thread_.join();
        return seen_;
    }

private:
    fs::path file_;
    std::vector<int> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Writes beyond limit bytes fail in this process while it lives (EFBIG, as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lower = previous_;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

class ShareDataTest : public DataListTest {
protected:
    void SetUp() override {
        DataListTest::SetUp();
        TSystemDef& sys = context.SystemDef;
        sys.ShareAutoKeep = 1;
        sys.DataCheckEnabled = 1;
        dm->DataCheckHook = [this](const std::string& server, const std::string& folder,
                                   bool quiet) {
            return HostDataCheck(*dm, server, folder, quiet);
        };
    }

    TDataInfomationRec Info(const fs::path& folder) {
        return ReadDataInfoFile(folder / "qdacc.ini");
    }
    std::int64_t KyoyuLock(int rec) {
        return Count("SELECT KYOYULOCK FROM DATALIST WHERE REC=" + std::to_string(rec));
    }
    // Chooses the folder as the selection dialog does and receives it.
    int Prepare(const fs::path& folder, std::string& saved) {
        context.SystemDef.DataPath = folder.string();
        return TSharedDataUse(*dm).PrepareForUse(saved);
    }
    // Opens the received data set, changes its name and closes it, as a run would.
    void ChangeLocalCopy(const fs::path& folder) {
        ASSERT_TRUE(dm->fnAccDatConnected("", folder.string(), true));
        {
            fb::TransactionScope scope(dm->IBTransactionDAT);
            fb::Query change(dm->IBTransactionDAT);
            change.Prepare("UPDATE ACCDEF1 SET ENTTEXT='送信前の変更' WHERE REC=1");
            change.Execute();
            scope.Commit();
        }
        dm->CloseDataSet(folder.string(), true);
    }
};

TEST_P(ShareDataTest, ReceiveThenSendMarksBothPlacesInOrder) {
    const fs::path share = Share("0006");
    const fs::path local = copy->DataSet("0006");
    ASSERT_EQ(Info(share).STATUS, kDataStatusClosed);
    ASSERT_EQ(Info(share).SHARE_STATUS, kShareStatusNotTaken);
    ASSERT_EQ(KyoyuLock(6), 0);

    StatusWatch watch(share / "qdacc.ini");
    std::string saved = "unchanged";
    ASSERT_EQ(Prepare(local, saved), kShareDone);
    EXPECT_EQ(watch.Stop(),
              (std::vector<int>{kDataStatusClosed, kDataStatusTransfer, kDataStatusClosed}));
    EXPECT_EQ(saved, "unchanged");
    TDataInfomationRec held = Info(share);
    EXPECT_EQ(held.STATUS, kDataStatusClosed);
    EXPECT_EQ(held.SHARE_STATUS, kShareStatusTaken);
    EXPECT_EQ(held.SHARE_OPCODE, 100000011);
    EXPECT_EQ(held.SHARE_OPERATOR, "管理者");
    EXPECT_EQ(Info(local).STATUS, kDataStatusClosed);
    EXPECT_EQ(Info(local).SHARE_STATUS, kShareStatusTaken);
    EXPECT_EQ(KyoyuLock(6), 1);
    EXPECT_EQ(ReadBytes(local / "qdacc.fdb"), ReadBytes(share / "qdacc.fdb"));

    // Held here: a second preparation copies nothing.
    const std::string before = ReadBytes(share / "qdacc.ini");
    EXPECT_EQ(Prepare(local, saved), kShareDone);
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), before);

    ChangeLocalCopy(local);
    ASSERT_NE(ReadBytes(local / "qdacc.fdb"), ReadBytes(share / "qdacc.fdb"));
    EXPECT_EQ(TSharedDataUse(*dm).GiveBack(), kShareDone);
    EXPECT_EQ(ReadBytes(share / "qdacc.fdb"), ReadBytes(local / "qdacc.fdb"));
    EXPECT_EQ(Info(share).STATUS, kDataStatusClosed);
    EXPECT_EQ(Info(share).SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(Info(share).SHARE_OPERATOR, "");
    EXPECT_EQ(Info(local).SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(KyoyuLock(6), 0);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_TRUE(ui.dataStates.empty());
}

TEST_P(ShareDataTest, AShareTakenBySomebodyElseIsRefusedWithItsHolder) {
    const fs::path share = Share("0006");
    WriteShareStatus(share / "qdacc.ini", kShareStatusTaken, 100000012, "担当者");
    const std::string shareBefore = ReadBytes(share / "qdacc.ini");
    std::string saved;
    EXPECT_EQ(Prepare(copy->DataSet("0006"), saved), kShareRefused);
    ASSERT_EQ(ui.dataStates.size(), 1u);
    EXPECT_EQ(ui.dataStates[0].text, kInUse);
    EXPECT_EQ(
        ui.dataStates[0].lines,
        (std::vector<std::string>{"【データフォルダ】", "　" + share.string(), "", "【オペレータ】",
                                  "　12", "", "【オペレータ名】", "　担当者"}));
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), shareBefore);
    EXPECT_FALSE(fs::exists(copy->DataSet("0006")));
    EXPECT_EQ(KyoyuLock(6), 0);
}

TEST_P(ShareDataTest, AVanishedShareNamesItsFolderAndLeadsBackToTheLocalFolder) {
    fs::remove_all(Share("0006"));
    std::string saved = "previous";
    EXPECT_EQ(Prepare(copy->DataSet("0006"), saved), kShareFailed);
    EXPECT_EQ(saved, copy->DataSet("0006").string());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(kShareUnreachableMessage) +
                                                   "\r共有データパス: " + Share("0006").string()});
    EXPECT_EQ(KyoyuLock(6), 0);
}

TEST_P(ShareDataTest, WithoutAutomaticKeepingNothingIsTakenOrGivenBack) {
    context.SystemDef.ShareAutoKeep = 0;
    std::string saved;
    EXPECT_EQ(Prepare(copy->DataSet("0006"), saved), kShareFailed);
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{
                  "このデータは共有取得が行われていません。データ選択画面を開きます。"});
    EXPECT_EQ(Info(Share("0006")).SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(TSharedDataUse(*dm).GiveBack(), kShareDone);
}

TEST_P(ShareDataTest, ADamagedLocalCopyIsNeverSentBack) {
    const fs::path share = Share("0006");
    const fs::path local = copy->DataSet("0006");
    std::string saved;
    ASSERT_EQ(Prepare(local, saved), kShareDone);
    const std::string shareBytes = ReadBytes(share / "qdacc.fdb");
    GarbleDatabase(local / "qdacc.fdb");

    EXPECT_EQ(TSharedDataUse(*dm).GiveBack(), kShareFailed);
    EXPECT_EQ(ReadBytes(share / "qdacc.fdb"), shareBytes);
    EXPECT_EQ(Info(share).SHARE_STATUS, kShareStatusTaken);
    EXPECT_EQ(KyoyuLock(6), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text,
              "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。"
              "\rデータのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
    // Once found damaged, later attempts do not even look.
    ui.messages.clear();
    EXPECT_EQ(TSharedDataUse(*dm).GiveBack(), kShareFailed);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(ShareDataTest, AMergedParentBringsTheChildFoldersThatHoldData) {
    const fs::path local = copy->DataSet("0007");
    // The list's children are rebuilt from the share, numbered by their place in its listing.
    RunSqlAsOwner(SystemDatabase(), "DELETE FROM CHILD_DATALIST");
    std::string saved;
    ASSERT_EQ(Prepare(local, saved), kShareDone);
    EXPECT_EQ(Scalar("SELECT LIST(ROWNO) FROM (SELECT ROWNO FROM CHILD_DATALIST WHERE REC=7 "
                     "ORDER BY ROWNO)"),
              "1,3");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE KYOYULOCK=1"), 2);
    EXPECT_TRUE(fs::exists(local / "1" / "qdacc.fdb"));
    EXPECT_TRUE(fs::exists(local / "3" / "qdacc.fdb"));
    EXPECT_FALSE(fs::exists(local / "2"));
    EXPECT_EQ(Info(Share("0007") / "3").SHARE_STATUS, kShareStatusTaken);

    ChangeLocalCopy(local / "3");
    EXPECT_EQ(TSharedDataUse(*dm).GiveBack(), kShareDone);
    EXPECT_EQ(ReadBytes(Share("0007") / "3" / "qdacc.fdb"), ReadBytes(local / "3" / "qdacc.fdb"));
    EXPECT_EQ(Info(Share("0007") / "3").SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(Info(Share("0007")).SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE KYOYULOCK=1"), 0);
    EXPECT_TRUE(fs::exists(Share("0007") / "1" / "qdacc.fdb"));
    EXPECT_TRUE(fs::is_directory(Share("0007") / "2"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(ShareDataTest, ACopyThatFailsHalfWayLeavesBothPlacesAsTheyWere) {
    const fs::path share = Share("0006");
    const fs::path local = copy->DataSet("0006");
    const std::string shareData = ReadBytes(share / "qdacc.fdb");
    const std::string shareInfo = ReadBytes(share / "qdacc.ini");
    ASSERT_GT(shareData.size(), 256u * 1024u);
    TDataSentakuListCtl list(*dm);
    TShareData transfer(*dm, list);
    TDataSentakuRec entry;
    ASSERT_TRUE(list.FillEntryForFolder(local.string(), entry));

    // Receiving: the database is cut off part of the way through. (The limit holds for every
    // file of the process, the system database's too, so only the copy runs under it.)
    {
        FileSizeLimit full(128 * 1024);
        EXPECT_EQ(transfer.CopyFromShare(share.string(), local.string(), true), kShareFailed);
    }
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(ReadBytes(share / "qdacc.fdb"), shareData);
    EXPECT_EQ(Info(share).STATUS, kDataStatusClosed);
    EXPECT_EQ(Info(share).SHARE_STATUS, kShareStatusNotTaken);
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;
    EXPECT_EQ(ui.messages[0].text.rfind(kCopyFailed, 0), 0u) << ui.messages[0].text;
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), shareInfo);
    // Nothing of the attempt is left beside either folder.
    for (const fs::path& place : {share.parent_path(), local.parent_path()}) {
        for (const auto& item : fs::directory_iterator(place)) {
            EXPECT_NE(item.path().filename().string().front(), '.') << item.path();
        }
    }

    // Sending: the share keeps its old data and stays marked as taken; the newer data is local.
    ui.messages.clear();
    ASSERT_TRUE(list.FillEntryForFolder(local.string(), entry));
    ASSERT_EQ(transfer.ListReceive(entry, true), kShareDone);
    ChangeLocalCopy(local);
    const std::string localData = ReadBytes(local / "qdacc.fdb");
    const std::string heldShareInfo = ReadBytes(share / "qdacc.ini");
    const std::string heldLocalInfo = ReadBytes(local / "qdacc.ini");
    {
        FileSizeLimit full(128 * 1024);
        EXPECT_EQ(transfer.ListSend(entry, true), kShareFailed);
    }
    EXPECT_EQ(ReadBytes(share / "qdacc.fdb"), shareData);
    EXPECT_EQ(ReadBytes(local / "qdacc.fdb"), localData);
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), heldShareInfo);
    EXPECT_EQ(ReadBytes(local / "qdacc.ini"), heldLocalInfo);
    EXPECT_EQ(KyoyuLock(6), 1);
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;
    EXPECT_EQ(ui.messages[0].text.rfind(kCopyFailed, 0), 0u) << ui.messages[0].text;
}

// A merged data set whose second child does not fit here: everything taken goes back, the
// copies made here included, as the message says.
TEST_P(ShareDataTest, AFullDiskDuringAMergedReceiveLeavesNothingMarkedTaken) {
    const fs::path share = Share("0007");
    const fs::path local = copy->DataSet("0007");
    // The last child grows beyond what fits; the parent and the first child fit.
    const fs::path last = share / "3" / "qdacc.fdb";
    const std::uintmax_t fits =
        std::max({fs::file_size(SystemDatabase()), fs::file_size(share / "qdacc.fdb"),
                  fs::file_size(share / "1" / "qdacc.fdb")}) +
        256 * 1024;
    WriteBytes(last, ReadBytes(last) + std::string(fits, '\0'));
    std::string saved;
    {
        FileSizeLimit full(fits);
        EXPECT_EQ(Prepare(local, saved), kShareFailed);
    }
    EXPECT_TRUE(fs::exists(local / "qdacc.fdb")) << "the parent was not received first";
    for (const fs::path& place : {share, share / "1", share / "3", local, local / "1"}) {
        if (fs::exists(place / "qdacc.ini")) {
            EXPECT_NE(Info(place).SHARE_STATUS, kShareStatusTaken) << place;
        }
    }
    EXPECT_EQ(KyoyuLock(7), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE KYOYULOCK=1"), 0);
}

// A receive that fails on this computer's side says what failed, and only that: the share's
// server is not to blame.
TEST_P(ShareDataTest, AFullDiskDuringAReceiveIsSaidOnceForWhatItIs) {
    const fs::path share = Share("0006");
    const fs::path local = copy->DataSet("0006");
    const std::uintmax_t systemSize = fs::file_size(SystemDatabase());
    const std::uintmax_t dataSize = fs::file_size(share / "qdacc.fdb");
    ASSERT_GT(dataSize, systemSize + 512 * 1024) << "the data set must be the larger file";
    const std::string shareInfo = ReadBytes(share / "qdacc.ini");
    std::string saved;
    {
        // Room for what the system database may grow by, not for the data set.
        FileSizeLimit full(systemSize + 256 * 1024);
        EXPECT_EQ(Prepare(local, saved), kShareFailed);
    }
    ASSERT_EQ(ui.messages.size(), 1u) << ui.Texts().back();
    EXPECT_EQ(ui.messages[0].text.rfind(kCopyFailed, 0), 0u) << ui.messages[0].text;
    EXPECT_EQ(ReadBytes(share / "qdacc.ini"), shareInfo);
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(KyoyuLock(6), 0);
}

INSTANTIATE_TEST_SUITE_P(Share, ShareDataTest, ::testing::Values(EnvKind::StandAlone), ModeName);

} // namespace
} // namespace zr::test
