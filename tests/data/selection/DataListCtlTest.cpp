#include "DataListFixture.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class DataListCtlTest : public DataListTest {};

TEST_P(DataListCtlTest, LocalFoldersConvertToTheirShareFolders) {
    TDataSentakuListCtl list(*dm);
    const struct {
        fs::path folder;
        fs::path share;
        int netDrive;
    } cases[] = {
        // Registered as PASNAME: its own share folder.
        {copy->DataSet("0001"), copy->DataSet("0001"), 0},
        // Local working folders of the shared server's data sets.
        {copy->DataSet("0006"), Share("0006"), 1},
        {copy->DataSet("0007") / "3", Share("0007") / "3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        TSharePath path;
        ASSERT_TRUE(list.ConvLocalPathToSharePath(c.folder.string(), path));
        EXPECT_EQ(path.ShareFolder, c.share.string());
        EXPECT_EQ(path.NETDRIVE, c.netDrive);
        EXPECT_EQ(path.KYOYULOCK, 0);
    }
    TSharePath blank;
    EXPECT_FALSE(list.ConvLocalPathToSharePath("  ", blank));

    // The merged parent's entry comes with its children and their local working folders.
    TDataSentakuRec merged;
    ASSERT_TRUE(list.FillEntryForFolder(copy->DataSet("0007").string(), merged));
    EXPECT_EQ(merged.REC, 7);
    EXPECT_EQ(merged.GASSAN, kGassanParent);
    EXPECT_EQ(merged.LocalPath, copy->DataSet("0007").string());
    ASSERT_EQ(merged.Children.size(), 2u);
    EXPECT_EQ(merged.Children[0].ROWNO, 1);
    EXPECT_EQ(merged.Children[1].ROWNO, 3);
    EXPECT_EQ(merged.Children[1].LocalPath, (copy->DataSet("0007") / "3").string());
    EXPECT_EQ(merged.Children[1].PeriodText, "2018/04/01 ～ 2019/03/31");

    TDataSentakuRec unknown;
    EXPECT_FALSE(list.FillEntryForFolder((copy->SysDir() / "0042").string(), unknown));
    EXPECT_EQ(unknown.REC, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(DataListCtlTest, AnEmptiedAreaLosesItsChildren) {
    TDataSentakuListCtl list(*dm);
    TDataSentakuRec merged;
    ASSERT_TRUE(list.FillEntryForFolder(copy->DataSet("0007").string(), merged));
    merged.ENTTEXT = "改名";
    ASSERT_TRUE(list.UpdateDataListRecord(merged, true, true));
    EXPECT_EQ(Scalar("SELECT ENTTEXT FROM DATALIST WHERE REC=7"), "改名");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=7"), 2);

    merged.SHOUGOU.clear();
    merged.KISHU = Date();
    merged.KIMATU = Date();
    ASSERT_TRUE(list.UpdateDataListRecord(merged, true, true));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=7"), 0);
    EXPECT_EQ(Scalar("SELECT KISHU FROM DATALIST WHERE REC=7"), "");
}

TEST_P(DataListCtlTest, TheServerCatalogueKeepsOneRowPerFolder) {
    const std::string share = Share("0006").string();
    for (int rec : {3, 4}) {
        RunSqlAsOwner(
            SystemDatabase(),
            "INSERT INTO SERVERDATALIST(GROUPID,DRIVELETTER,REC,PASNAME) VALUES(10000,'/'," +
                std::to_string(rec) + ",'" + share + "')");
    }
    TDataSentakuListCtl list(*dm);
    TDataSentakuRec shared;
    ASSERT_TRUE(list.FillEntryForFolder(copy->DataSet("0006").string(), shared));
    ASSERT_TRUE(list.UpdateDataListRecord(shared, true, true));
    const std::string rows = "SELECT COUNT(*) FROM SERVERDATALIST WHERE PASNAME='" + share + "'";
    EXPECT_EQ(Count(rows), 1);
    EXPECT_EQ(Scalar("SELECT SHOUGOU FROM SERVERDATALIST WHERE PASNAME='" + share + "'"),
              shared.SHOUGOU);
    // The next update reuses the row.
    ASSERT_TRUE(list.UpdateDataListRecord(shared, false, true));
    EXPECT_EQ(Count(rows), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVERDATALIST"), 1);
}

// The batch's workers receive shared data sets side by side, each with a module of its own on
// the run's one system attachment: the catalogue rows they add at once all get numbers of
// their own.
TEST_P(DataListCtlTest, WorkersAddingCatalogueRowsAtOnceNumberThemApart) {
    TDataSentakuListCtl list(*dm);
    TDataSentakuRec shared;
    ASSERT_TRUE(list.FillEntryForFolder(copy->DataSet("0006").string(), shared));
    constexpr int kWorkers = 4;
    constexpr int kRowsEach = 12;
    std::vector<AppContext> contexts(kWorkers, context);
    std::vector<std::thread> workers;
    std::atomic<int> failed{0};
    for (AppContext& workerContext : contexts) {
        workers.emplace_back([&, n = workers.size()] {
            TDM worker(workerContext);
            worker.IBDatabaseDEF.Share(dm->IBDatabaseDEF);
            TDataSentakuListCtl workerList(worker);
            for (int i = 0; i < kRowsEach; ++i) {
                TDataSentakuRec entry = shared;
                entry.PASNAME =
                    (copy->Root() / "share" / ("w" + std::to_string(n) + "-" + std::to_string(i)))
                        .string();
                fs::create_directories(entry.PASNAME);
                failed += workerList.UpdateServerDataListRecord(entry, true) ? 0 : 1;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVERDATALIST"), kWorkers * kRowsEach);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT REC) FROM SERVERDATALIST"), kWorkers * kRowsEach);
}

TEST_P(DataListCtlTest, RemovingAllChildrenMatchesTheParentFolderLiterally) {
    // Folder names holding LIKE's wildcards must match only themselves.
    const fs::path parent = copy->Root() / "share" / "50%_a";
    const struct {
        fs::path folder;
        bool removed;
    } rows[] = {
        {parent / "1", true},
        {parent / "3", true},
        {copy->Root() / "share" / "50%xa" / "1", false},
        {copy->Root() / "share" / "500_a" / "1", false},
        {parent.string() + "1", false},
    };
    for (const auto& row : rows) {
        RunSqlAsOwner(SystemDatabase(), "INSERT INTO CHILD_SERVERDATALIST(GROUPID,DRIVELETTER,REC,"
                                        "PASNAME) VALUES(10000,'/',7,'" +
                                            row.folder.string() + "')");
    }
    TDataSentakuListCtl list(*dm);
    TDataSentakuRec merged;
    merged.REC = 7;
    merged.NETDRIVE = 1;
    merged.GASSAN = kGassanParent;
    merged.PASNAME = parent.string();
    ASSERT_TRUE(list.DeleteDataListChildRecord(merged, true));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder.string());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_SERVERDATALIST WHERE PASNAME='" +
                        row.folder.string() + "'"),
                  row.removed ? 0 : 1);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=7"), 0);
}

INSTANTIATE_TEST_SUITE_P(List, DataListCtlTest, ::testing::Values(EnvKind::StandAlone), ModeName);

// In client/server work the list may have been changed by another computer since it was read.
class DataListServerTest : public DataListTest {};

TEST_P(DataListServerTest, ARowNowHoldingAnotherFolderIsNotOverwritten) {
    TDataSentakuListCtl list(*dm);
    TDataSentakuRec entry;
    entry.GASSAN = kGassanNone;
    entry.REC = 3;
    ASSERT_TRUE(list.GetDataListRecord(entry, true));
    const std::string folder = entry.PASNAME;

    TDataSentakuRec stale = entry;
    stale.PASNAME = (copy->SysDir() / "elsewhere").string();
    stale.ENTTEXT = "古い名前";
    EXPECT_TRUE(list.UpdateDataListRecord(stale, true, true));
    EXPECT_EQ(Scalar("SELECT PASNAME FROM DATALIST WHERE REC=3"), folder);
    EXPECT_NE(Scalar("SELECT ENTTEXT FROM DATALIST WHERE REC=3"), "古い名前");

    // The same folder written in other letters is the same row.
    TDataSentakuRec current = entry;
    for (char& c : current.PASNAME) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    current.ENTTEXT = "新しい名前";
    EXPECT_TRUE(list.UpdateDataListRecord(current, true, true));
    EXPECT_EQ(Scalar("SELECT ENTTEXT FROM DATALIST WHERE REC=3"), "新しい名前");
    EXPECT_TRUE(ui.messages.empty());
}

// The server lets a run's system connection go (a restart, a line that dropped): the lock on
// the run's logon registration goes with it, and to the other runs this run looks gone. Made
// again by the run that logged on, the connection locks the registration again before the run
// takes a data set; a worker of the run that makes a connection of its own takes none.
TEST_P(DataListServerTest, ADataSetIsTakenOnlyWhileTheRunsLogonIsHeld) {
    const auto cutSystemConnection = [&](TDM& holder) {
        fb::Transaction read(holder.IBDatabaseDEF);
        fb::TransactionScope scope(read);
        fb::Query own(read);
        own.Prepare("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
        own.Open();
        ASSERT_TRUE(own.Next());
        const std::int64_t id = own.FieldByName("ID").AsInt64();
        own.Close();
        scope.Commit();
        fb::Connection server;
        server.Attach(holder.IBDatabaseDEF.DatabaseName(), context.SystemDef.DbUser,
                      context.SystemDef.DbPassword);
        fb::Transaction cut(server);
        cut.Start();
        fb::Query q(cut);
        q.Prepare("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=" + std::to_string(id));
        q.Execute();
        cut.Commit();
    };
    TDataSentakuRec entry;
    entry.GASSAN = kGassanNone;
    entry.REC = 1;
    ASSERT_TRUE(TDataSentakuListCtl(*dm).GetDataListRecord(entry, true));
    std::int32_t holder = 0;

    cutSystemConnection(*dm);
    ASSERT_TRUE(dm->ReopenConnections());
    TDataSentakuListCtl list(*dm);
    EXPECT_EQ(list.TakeDataLock(entry, holder), TDataSentakuListCtl::DataLockTake::Taken);
    list.ReleaseDataLock(entry);

    // A worker works on the run's connection until it makes one of its own.
    TDM worker(context);
    worker.IBDatabaseDEF.Share(dm->IBDatabaseDEF);
    cutSystemConnection(*dm);
    ASSERT_TRUE(worker.ReopenConnections());
    TDataSentakuListCtl workerList(worker);
    EXPECT_THROW(workerList.TakeDataLock(entry, holder), TDataSentakuListCtl::ELogonNotHeld);
    // Once the run has made its connection again, its workers take data sets again.
    ASSERT_TRUE(dm->ReopenConnections());
    EXPECT_EQ(workerList.TakeDataLock(entry, holder), TDataSentakuListCtl::DataLockTake::Taken);
    workerList.ReleaseDataLock(entry);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DATALIST WHERE DATALOCK<>0"), 0);
}

INSTANTIATE_TEST_SUITE_P(List, DataListServerTest, ::testing::Values(EnvKind::ClientServer),
                         ModeName);

} // namespace
} // namespace zr::test
