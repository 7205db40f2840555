/*
 * Tests the work copy, a settings file that sits between the data set and the statement settings.
 * WorkCopyPath chooses where the file lives. PrepareWorkCopy writes the settings stored in the
 * data set to the file, first moving any left in the facility table into the store. The Keisansyo
 * loads accounts and items from dm and then applies the file, and SaveSettings followed by
 * StoreWorkCopy takes edits back into the data set. The tests follow that order: prepare, load,
 * edit, save, store.
 */
#include "corptax/WorkCopy.h"

#include "EquityFixture.h"
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "data/install/SystemDef.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>
#include <string>

namespace zr {
namespace {

using Keisansyo = THojinZeiKabunusiSihonHendouKeisansyo;
using test::ReadBytes;
using test::WriteBytes;

// WorkDir is used when set. With it cleared the file falls back to TempDir, and the name
// ZnRendo.ini stays the same.
TEST(WorkCopyPath, LivesInTheWorkFolderElseInTheProgramsTempFolder) {
    TSystemDef def;
    def.TempDir = "/data/temp";
    def.WorkDir = "/tmp/user";
    EXPECT_EQ(WorkCopyPath(def), std::filesystem::path("/tmp/user/ZnRendo.ini"));
    def.WorkDir.clear();
    EXPECT_EQ(WorkCopyPath(def), std::filesystem::path("/data/temp/ZnRendo.ini"));
}

class WorkCopyTest : public test::DataSetTest {
protected:
    // Taken from the context's system definition, so the helpers and the code under test agree on
    // one file.
    std::filesystem::path WorkCopy() const { return WorkCopyPath(context.SystemDef); }

    // The stored blob is CP932, and decoding it lets the tests search it with UTF-8 literals.
    std::string StoredText() {
        return Cp932ToUtf8(Single("SELECT FVALUE FROM ACCREG_BLOB_BINARY WHERE "
                                  "FGROUP='ゼノム連動' AND FKEY='設定情報'"));
    }

    // Accounts and free items must load from dm before the file is applied. A failed load is
    // recorded without stopping the test.
    Keisansyo Loaded() {
        Keisansyo settings;
        EXPECT_TRUE(settings.LoadKamoku(*dm));
        EXPECT_TRUE(settings.LoadJiyuu(*dm));
        settings.LoadSettings(WorkCopy());
        return settings;
    }

    // Throws when the key is absent, so a missing key fails the test instead of returning a
    // reference to nothing.
    static const THojinZeiWariateItem& ByKey(const std::vector<THojinZeiWariateItem>& items,
                                             const std::string& key) {
        for (const auto& item : items) {
            if (item.Key == key) {
                return item;
            }
        }
        throw std::out_of_range(key);
    }
};

// A round trip: account 33201 is reassigned and SakuseiKubun set to 0, then the file is saved and
// stored. After the file is deleted and prepared again, the edits come back, 31001 keeps its
// assignment, and the store row has type メモ.
TEST_F(WorkCopyTest, AssignmentsGoThroughTheWorkCopyIntoTheDataSetAndBack) {
    PrepareWorkCopy(*dm, WorkCopy());
    Keisansyo settings = Loaded();
    EXPECT_EQ(ByKey(settings.Kamoku, "31001").WariateName, "資本金");
    EXPECT_EQ(ByKey(settings.Jiyuu, "4").WariateName, "当期純利益");

    for (auto& item : settings.Kamoku) {
        if (item.Key == "33201") {
            item.WariateIndex = Keisansyo::ItemIndex("任意積立金");
        }
    }
    settings.SakuseiKubun = 0;
    settings.SaveSettings(WorkCopy());
    StoreWorkCopy(*dm, WorkCopy());

    // Deleting the file means the second load can only get its values from the data set.
    std::filesystem::remove(WorkCopy());
    PrepareWorkCopy(*dm, WorkCopy());
    const Keisansyo again = Loaded();
    EXPECT_EQ(again.SakuseiKubun, 0);
    EXPECT_EQ(ByKey(again.Kamoku, "33201").WariateName, "任意積立金");
    EXPECT_EQ(ByKey(again.Kamoku, "31001").WariateName, "資本金");
    EXPECT_EQ(Single("SELECT FTYPE FROM ACCREG_BLOB_BINARY WHERE FGROUP='ゼノム連動'"), "メモ");
}

// Settings found in SISETUMST row SCODE ' ' under the [HJ_株主資本等変動計算書] section are moved into the
// store and cleared from XSTR7. The work copy is then written from the store.
TEST_F(WorkCopyTest, SettingsLeftInTheFacilityTableMoveIntoTheSettingsStore) {
    Sql("DELETE FROM ACCREG_BLOB_BINARY WHERE FGROUP='ゼノム連動'");
    Sql("INSERT INTO SISETUMST(SCODE,SNAME,XSTR7) VALUES(' ','',"
        "'[HJ_株主資本等変動計算書]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||"
        "'SakuseiKubun=1' || ASCII_CHAR(13) || ASCII_CHAR(10) ||"
        "'HJ21_Kamoku_31001=資本準備金' || ASCII_CHAR(13) || ASCII_CHAR(10))");
    // If PrepareWorkCopy did not rewrite the file, this stale content would be what gets loaded.
    WriteBytes(WorkCopy(), "stale");

    PrepareWorkCopy(*dm, WorkCopy());
    EXPECT_NE(StoredText().find("HJ21_Kamoku_31001=資本準備金"), std::string::npos);
    EXPECT_EQ(Single("SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '"), "");
    EXPECT_EQ(ByKey(Loaded().Kamoku, "31001").WariateName, "資本準備金");
    EXPECT_EQ(ReadBytes(WorkCopy()).find("stale"), std::string::npos);
}

// XSTR7 text without that section stays untouched, and the store does not change.
TEST_F(WorkCopyTest, OtherTextInTheFacilityTableStaysWhereItIs) {
    Sql("INSERT INTO SISETUMST(SCODE,SNAME,XSTR7) VALUES(' ','','[他の設定]')");
    const std::string before = StoredText();
    PrepareWorkCopy(*dm, WorkCopy());
    EXPECT_EQ(Single("SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '"), "[他の設定]");
    EXPECT_EQ(StoredText(), before);
}

// With nothing stored, a file left over is emptied. Loading then gives the defaults: SakuseiKubun
// 1, not the 0 the old file held, and index -1 for an unassigned account.
TEST_F(WorkCopyTest, ADataSetNeverLinkedStartsWithAnEmptyWorkCopy) {
    Sql("DELETE FROM ACCREG_BLOB_BINARY WHERE FGROUP='ゼノム連動'");
    WriteBytes(WorkCopy(), Utf8ToCp932("[HJ_株主資本等変動計算書]\r\nSakuseiKubun=0\r\n"));
    PrepareWorkCopy(*dm, WorkCopy());
    EXPECT_EQ(ReadBytes(WorkCopy()), "");
    const Keisansyo settings = Loaded();
    EXPECT_EQ(settings.SakuseiKubun, 1);
    EXPECT_EQ(ByKey(settings.Kamoku, "31001").WariateIndex, -1);
}

} // namespace
} // namespace zr
