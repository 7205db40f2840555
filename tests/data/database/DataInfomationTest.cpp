/*
 * Tests the data-information file. It checks reading a file directly and writing status sections
 * that keep the other keys. It checks that opening and closing the data set record the operator
 * and the journal count while the share state is kept. It checks that reading creates the file
 * when it is missing. The data-set tests use StoreTest with data set 0001 open and run in
 * stand-alone mode only.
 */
#include "data/database/DataInfomation.h"

#include "StoreFixture.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "support/TestFolder.h"

#include <fstream>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// A file with no status sections reads as closed and not taken. 12345678901 does not fit in 32
// bits, so SIWAKE must be read as a 64-bit value, and VERSION1 is split into three numbers.
TEST(DataInfoFileTest, FileWithoutStatusSectionReadsAsClosedAndNotTaken) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "datainfo.ini";
    std::ofstream(file) << "[DATAINFO]\r\nSHOUGOU=Test Co.\r\nKISHU=2024/04/01\r\n"
                           "VERSION1=9.3.1\r\nSIWAKE=12345678901\r\n";
    TDataInfomationRec record = ReadDataInfoFile(file);
    EXPECT_EQ(record.STATUS, kDataStatusClosed);
    EXPECT_EQ(record.SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(record.DATALISTNAME, "Test Co.");
    EXPECT_EQ(record.KISHU, Date::FromYmd(2024, 4, 1));
    EXPECT_EQ(record.SIWAKE, 12345678901);
    EXPECT_EQ(std::tie(record.VerMajor, record.VerMinor1, record.VerMinor2),
              std::make_tuple(9, 3, 1));

    // Writes the status sections, after which the info keys such as SHOUGOU are read back
    // unchanged.
    WriteDataStatus(file, kDataStatusOpen, 100011, "経理　太郎");
    WriteShareStatus(file, kShareStatusTaken, 100012, "総務");
    record = ReadDataInfoFile(file);
    EXPECT_EQ(record.STATUS, kDataStatusOpen);
    EXPECT_EQ(record.OPCODE, 100011);
    EXPECT_EQ(record.OPERATOR, "経理　太郎");
    EXPECT_EQ(record.SHARE_OPERATOR, "総務");
    EXPECT_EQ(record.SHOUGOU, "Test Co."); // other keys stay

    // Closing clears the operator, but the share section is written separately and keeps its
    // operator.
    WriteDataStatus(file, kDataStatusClosed, 100011, "経理　太郎");
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("OPERATOR=経理"), std::string::npos);
    EXPECT_NE(text.find("SHARE_OPERATOR=総務"), std::string::npos);
}

class DataInfomationTest : public StoreTest {
protected:
    fs::path InfoFile() const { return Folder() / "qdacc.ini"; }
};

// Marks the share as taken and writes stale counts of 7. It then closes the data set the fixture
// opened, so that reopening with record set to true is what writes the record.
TEST_P(DataInfomationTest, OpeningAndClosingRecordTheUseAndKeepTheShareState) {
    context.SystemDef.OpCode = 100011;
    context.SystemDef.OpName = "経理";
    WriteShareStatus(InfoFile(), kShareStatusTaken, 100012, "総務"); // a received copy
    TDataInfomationRec stale = ReadDataInfoFile(InfoFile());
    stale.SIWAKE = stale.TOTALSIWAKE = 7;
    WriteDataInfoFile(InfoFile(), stale, DataInfoSections::Info);
    dm->CloseDataSet(Folder().string(), false);

    // Opening with record true marks the file open under the context's operator.
    ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), true));
    TDataInfomationRec record = ReadDataInfoFile(InfoFile());
    EXPECT_EQ(record.STATUS, kDataStatusOpen);
    EXPECT_EQ(record.OPCODE, 100011);
    EXPECT_EQ(record.OPERATOR, "経理");
    EXPECT_EQ(record.SHARE_STATUS, kShareStatusTaken);
    EXPECT_EQ(record.SHARE_OPERATOR, "総務");
    EXPECT_FALSE(record.SHOUGOU.empty());
    EXPECT_EQ(record.DATAKBN, 1);
    EXPECT_EQ(record.VERSION1, "9.3.0");
    std::int64_t journalLines = 0;
    {
        fb::TransactionScope scope(dm->IBTransactionDAT);
        fb::Query count(dm->IBTransactionDAT);
        count.Prepare("SELECT COUNT(REC) AS LINES FROM SIWAKE");
        count.Open();
        ASSERT_TRUE(count.Next());
        journalLines = count.FieldByName("LINES").AsInt64();
    }
    // More than 7 lines keeps the real count apart from the stale 7 written above.
    ASSERT_GT(journalLines, 7);

    // The journal counted while the data set was open is written at the closing.
    ASSERT_TRUE(dm->CloseDataSet(Folder().string(), true));
    record = ReadDataInfoFile(InfoFile());
    EXPECT_EQ(record.STATUS, kDataStatusClosed);
    EXPECT_EQ(record.OPERATOR, "");
    EXPECT_EQ(record.SHARE_STATUS, kShareStatusTaken);
    EXPECT_EQ(record.SIWAKE, journalLines);
    EXPECT_EQ(record.TOTALSIWAKE, journalLines);

    // Closing with record use what was opened without it counts there and then.
    WriteDataInfoFile(InfoFile(), stale, DataInfoSections::Info);
    ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), false));
    ASSERT_TRUE(dm->CloseDataSet(Folder().string(), true));
    EXPECT_EQ(ReadDataInfoFile(InfoFile()).SIWAKE, journalLines);
    // None of these steps may show a message.
    EXPECT_TRUE(ui.messages.empty());
}

// The journal count the data set keeps follows lines written and removed after it was made,
// and one that keeps no count is counted.
TEST_P(DataInfomationTest, TheJournalCountFollowsTheJournalWithOrWithoutTheKeptCount) {
    // Gives -1 when the count query returns no row.
    const auto journalLines = [this] {
        fb::TransactionScope scope(dm->IBTransactionDAT);
        fb::Query count(dm->IBTransactionDAT);
        count.Prepare("SELECT COUNT(REC) AS LINES FROM SIWAKE");
        count.Open();
        return count.Next() ? count.FieldByName("LINES").AsInt64() : -1;
    };
    // Each statement commits on its own, so the kept count seen at closing includes it.
    const auto run = [this](const std::string& sql) {
        fb::TransactionScope scope(dm->IBTransactionDAT);
        fb::Query statement(dm->IBTransactionDAT);
        statement.Prepare(sql);
        statement.Execute();
        scope.Commit();
    };
    dm->CloseDataSet(Folder().string(), false);
    ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), false));
    // Copies three lines with REC moved up by 1000000 so the keys do not clash, then deletes the
    // lowest REC. The net change is +2, and the close must reflect both the insert and the delete.
    run("INSERT INTO SIWAKE(REC,DENDATE,PERIODNO,KARI_KCODE,KASI_KCODE,KINGAKU) "
        "SELECT FIRST 3 REC+1000000,DENDATE,PERIODNO,KARI_KCODE,KASI_KCODE,KINGAKU FROM SIWAKE");
    run("DELETE FROM SIWAKE WHERE REC=(SELECT MIN(REC) FROM SIWAKE)");
    const std::int64_t lines = journalLines();
    ASSERT_TRUE(dm->CloseDataSet(Folder().string(), true));
    EXPECT_EQ(ReadDataInfoFile(InfoFile()).SIWAKE, lines);

    ASSERT_TRUE(dm->fnAccDatConnected("", Folder().string(), false));
    // Dropping the count triggers and table leaves no kept count, so the closing has to count
    // SIWAKE itself. One more delete gives lines - 1.
    for (const char* drop : {"DROP TRIGGER SIWAKE_KENSU_INSERT", "DROP TRIGGER SIWAKE_KENSU_DELETE",
                             "DROP TABLE SIWAKE_KENSU"}) {
        run(drop);
    }
    run("DELETE FROM SIWAKE WHERE REC=(SELECT MIN(REC) FROM SIWAKE)");
    ASSERT_TRUE(dm->CloseDataSet(Folder().string(), true));
    EXPECT_EQ(ReadDataInfoFile(InfoFile()).SIWAKE, lines - 1);
    EXPECT_TRUE(ui.messages.empty());
}

// With the file removed, ReadIniFile creates it from the data set and reads it as closed.
TEST_P(DataInfomationTest, ReadingAMissingFileCreatesItFromTheDataSet) {
    dm->CloseDataSet(Folder().string(), false);
    fs::remove(InfoFile());
    TDataInfomation info(*dm);
    TDataInfomationRec record;
    ASSERT_TRUE(info.ReadIniFile(Folder().string(), record));
    EXPECT_TRUE(fs::exists(InfoFile()));
    EXPECT_EQ(record.STATUS, kDataStatusClosed);
    EXPECT_FALSE(record.SHOUGOU.empty());

    // A folder without a database gives false.
    const fs::path empty = Folder().parent_path() / "empty";
    fs::create_directories(empty);
    EXPECT_FALSE(info.ReadIniFile(empty.string(), record));

    // A database that cannot be opened: read as such, and reported.
    std::ofstream(empty / "qdacc.fdb") << std::string(32768, 'x');
    ASSERT_TRUE(info.ReadIniFile(empty.string(), record));
    EXPECT_EQ(record.STATUS, kDataStatusUnopenable);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Only stand-alone mode is instantiated.
INSTANTIATE_TEST_SUITE_P(Store, DataInfomationTest, ::testing::Values(EnvKind::StandAlone),
                         ModeName);

} // namespace
} // namespace zr::test
