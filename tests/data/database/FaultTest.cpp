/*
 * Drives the data-store layer through two failures on a stand-alone installation copy. The first
 * is a data set whose database file has been garbled; the second is a settings row held by an
 * uncommitted update on a second connection. Each test checks what the recording UI shows, what
 * lands in the information file, the system database or the error log, and that the store recovers
 * afterwards. DataStatus opens its own connection to the system database and is used here only
 * after CloseSystem.
 */
#include "StoreFixture.h"
#include "data/database/DataInfomation.h"
#include "data/database/DataValidation.h"
#include "data/errors/DbErrorReport.h"
#include "data/settings/AccReg.h"
#include "fb/Error.h"
#include "support/FileBytes.h"

#include <cstdlib>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDamagedMessage =
    "データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行っている"
    "場合は、適正な方法で破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い合わせ先"
    "をご確認の上ご連絡下さい。";

// Returns DATA_STATUS of the DATALIST row with the given REC, or -1 when no such row exists;
// connection, transaction and query all end with the function.
int DataStatus(const fs::path& systemDatabase, int rec) {
    fb::Connection connection;
    connection.Attach(systemDatabase.string(), "SYSDBA", "");
    fb::Transaction transaction(connection);
    transaction.Start();
    fb::Query query(transaction);
    query.Prepare("SELECT DATA_STATUS FROM DATALIST WHERE REC=:REC");
    query.SetInt("REC", rec);
    query.Open();
    return query.Next() ? query.FieldByName("DATA_STATUS").AsInt() : -1;
}

class FaultTest : public StoreTest {};

TEST_P(FaultTest, DamagedDataSetIsFoundAndMarked) {
    dm->CloseDataSet("", false);
    const fs::path damaged = copy->DataSet("0002");
    GarbleDatabase(damaged / "qdacc.fdb");
    // Turning the check on and routing DataCheckHook to HostDataCheck makes a failed open run the
    // data check in this process, which is what marks the damaged set below.
    context.SystemDef.DataCheckEnabled = 1;
    dm->DataCheckHook = [this](const std::string& server, const std::string& folder, bool quiet) {
        return HostDataCheck(*dm, server, folder, quiet);
    };
    ASSERT_TRUE(dm->fnAccDefConnected());

    // A sound data set passes; the open data connection comes back after the check.
    ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), false));
    // HostDataCheck gives 1 for a sound set and 0 for a damaged one, and must leave the data
    // connection that was open before it still open.
    EXPECT_EQ(HostDataCheck(*dm, "", Folder().string(), false), 1);
    EXPECT_TRUE(dm->IBDatabaseDAT.IsConnected());
    dm->CloseDataSet("", false);

    // Opening the damaged one fails; the check behind it marks it without a second message.
    EXPECT_FALSE(dm->fnAccDatConnected("", damaged.string(), false));
    EXPECT_EQ(context.SystemDef.DataBroken, 1);
    // Only the connection failure reaches the user; the check behind the failed open marks the set
    // without showing kDamagedMessage.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.starts_with("ユーザーデータベースの接続処理に失敗しました。"));
    // The mark is kept in two places: the set's own qdacc.ini, checked here, and its DATALIST row,
    // checked after CloseSystem.
    EXPECT_EQ(ReadDataInfoFile(damaged / "qdacc.ini").STATUS, kDataStatusDamaged);

    // Asked directly, the check says so.
    ui.messages.clear();
    EXPECT_EQ(HostDataCheck(*dm, "", damaged.string(), false), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kDamagedMessage});

    dm->CloseSystem();
    // REC 2 is the row of the damaged set 0002 and must read 1; REC 1, the sound set opened above,
    // stays 0.
    EXPECT_EQ(DataStatus(copy->SysDir() / "qdaccdef.fdb", 2), 1);
    EXPECT_EQ(DataStatus(copy->SysDir() / "qdaccdef.fdb", 1), 0);
    EXPECT_EQ(ReadDataInfoFile(Folder() / "qdacc.ini").STATUS, kDataStatusClosed);
}

TEST_P(FaultTest, RowLockedByAnotherTransactionFailsAtOnceAndIsRolledBack) {
    // Writes 1 first so the row exists before the other connection takes its lock on it.
    PutAccReg(dm->IBTransactionDAT, "テスト", "共有", kSettingInt, 1);
    fb::Connection other;
    other.Attach(dm->IBDatabaseDAT.DatabaseName(), "SYSDBA", "");
    fb::Transaction holder(other);
    holder.Start();
    fb::Query update(holder);
    update.Prepare("UPDATE ACCREG SET ATEXT='2' WHERE AGROUP=:G AND ACODE=:C");
    update.SetString("G", "テスト");
    update.SetString("C", "共有");
    // The update stays uncommitted, so holder keeps the row locked until Commit below.
    update.Execute();

    try {
        PutAccReg(dm->IBTransactionDAT, "テスト", "共有", kSettingInt, 3);
        FAIL() << "the locked row was written";
    } catch (const fb::Error& error) {
        // Either conflict code is accepted; what matters is that the write fails without waiting
        // for holder.
        EXPECT_TRUE(error.HasCode(fb::codes::kLockConflict) ||
                    error.HasCode(fb::codes::kUpdateConflict))
            << error.what();
        // The failed write is rolled back before the error reaches the caller, so later work
        // starts a fresh transaction.
        EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
        // Shows the message with its detail section and writes an entry naming the caller to
        // ErrFbAccess.txt in the log folder, both checked below.
        ReportDbError(*dm, error, "TForm1.SaveSettings", "設定の保存に失敗しました。");
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.starts_with(
        "設定の保存に失敗しました。\r\r[詳細情報]\rIBXエラーコード:"));
    EXPECT_NE(ReadText(fs::path(context.SystemDef.LogDir) / "ErrFbAccess.txt")
                  .find("Error=TForm1.SaveSettings"),
              std::string::npos);

    // The other transaction's work is not lost, and the row is writable once it ends.
    holder.Commit();
    // Reads holder's 2, not 3: the refused write left nothing behind.
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "共有", kSettingInt, "0"), SettingValue(2));
    PutAccReg(dm->IBTransactionDAT, "テスト", "共有", kSettingInt, 3);
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "共有", kSettingInt, "0"), SettingValue(3));
}

INSTANTIATE_TEST_SUITE_P(Store, FaultTest, ::testing::Values(EnvKind::StandAlone), ModeName);

} // namespace
} // namespace zr::test
