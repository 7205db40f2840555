/*
 * Checks the account-register settings store. Reads convert the stored text to the requested type,
 * and a missing key is created with its default. Writes keep the row's stored type, and blobs come
 * back as files or as CRLF text. Each test works through dm->IBTransactionDAT, and all but one run
 * with no caller transaction open. Row reads the table directly, so the tests see what was stored
 * rather than what the store reports.
 */
#include "data/settings/AccReg.h"

#include "StoreFixture.h"
#include "fb/Error.h"
#include "support/FileBytes.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class AccRegTest : public StoreTest {
protected:
    // The stored row as (ATYPE, ATEXT), read past the store; "-" when there is none.
    std::pair<std::string, std::string> Row(const std::string& group, const std::string& code) {
        // Runs in its own scope, so the check neither needs nor leaves an open transaction. A
        // missing row gives ("-","-"), which no test stores.
        fb::TransactionScope scope(dm->IBTransactionDAT);
        fb::Query query(dm->IBTransactionDAT);
        query.Prepare("SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:G AND ACODE=:C");
        query.SetString("G", group);
        query.SetString("C", code);
        query.Open();
        if (!query.Next()) {
            return {"-", "-"};
        }
        return {query.FieldByName("ATYPE").AsString(), query.FieldByName("ATEXT").AsString()};
    }
};

TEST_P(AccRegTest, ReadsTheStoredTextByTheRequestedType) {
    struct Case {
        const char* stored;
        const char* type;
        SettingValue expected;
    };
    // Only the shown spellings of true count, so "1" reads as false. Unparsable numbers and dates
    // fall back to 0 and Date(), and empty text reads back as a single space. An unknown type name
    // returns kSettingTypeError as the value.
    const Case cases[] = {
        {"true", kSettingBool, true},
        {"TRUE", kSettingBool, true},
        {"1", kSettingBool, false},
        {"", kSettingText, std::string(" ")},
        {"12", kSettingInt, 12},
        {"x12", kSettingInt, 0},
        {"2024/04/01", kSettingDate, Date::FromYmd(2024, 4, 1)},
        {"2024/13/01", kSettingDate, Date()},
        {"1,250,000", kSettingAmount, Amount::FromYen(1250000)},
        {"12", "色", std::string(kSettingTypeError)},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A distinct code per case (case0, case1, ...) gives each check its own fresh row. Every
        // row is stored as text, and only the read type varies.
        const std::string code = "case" + std::to_string(n++);
        SCOPED_TRACE(code);
        PutAccReg(dm->IBTransactionDAT, "テスト", code, kSettingText, std::string(c.stored));
        EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", code, c.type, "0"), c.expected);
    }
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

TEST_P(AccRegTest, MissingSettingIsCreatedWithItsDefault) {
    // The default "7" is stored with the requested type, so the later read with default "9" still
    // returns 7.
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "新しい設定", kSettingInt, "7"),
              SettingValue(7));
    EXPECT_EQ(Row("テスト", "新しい設定"),
              std::make_pair(std::string(kSettingInt), std::string("7")));
    // Read again: the stored row answers, not the new default.
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "新しい設定", kSettingInt, "9"),
              SettingValue(7));
}

TEST_P(AccRegTest, WritingKeepsTheStoredTypeAndDeletingRemovesTheRow) {
    PutAccReg(dm->IBTransactionDAT, "テスト", "名前", kSettingText, std::string("株式会社"));
    // The second write names int, but the row stays text and only ATEXT changes to "42".
    PutAccReg(dm->IBTransactionDAT, "テスト", "名前", kSettingInt, 42);
    EXPECT_EQ(Row("テスト", "名前"), std::make_pair(std::string(kSettingText), std::string("42")));

    // An empty Date() is stored as empty text, and true is stored as "TRUE".
    PutAccReg(dm->IBTransactionDAT, "テスト", "日付", kSettingDate, Date());
    EXPECT_EQ(Row("テスト", "日付").second, "");
    PutAccReg(dm->IBTransactionDAT, "テスト", "論理", kSettingBool, true);
    EXPECT_EQ(Row("テスト", "論理").second, "TRUE");

    DeleteAccReg(dm->IBTransactionDAT, "テスト", "名前");
    EXPECT_EQ(Row("テスト", "名前").first, "-");
}

TEST_P(AccRegTest, CallersTransactionSeesItsOwnSettingsAndStaysOpen) {
    // The caller starts the transaction, so PutAccReg writes inside it without committing, and
    // GetAccReg sees the uncommitted 5.
    dm->IBTransactionDAT.Start();
    PutAccReg(dm->IBTransactionDAT, "テスト", "未確定", kSettingInt, 5);
    EXPECT_TRUE(dm->IBTransactionDAT.InTransaction());
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "未確定", kSettingInt, "0"),
              SettingValue(5));
    // After the rollback the row is gone, so the read returns its default 0.
    dm->IBTransactionDAT.Rollback();
    EXPECT_EQ(GetAccReg(dm->IBTransactionDAT, "テスト", "未確定", kSettingInt, "0"),
              SettingValue(0));
}

TEST_P(AccRegTest, FailedWriteIsRolledBackAndPassedOn) {
    const std::string tooLong(200, 'G'); // more than AGROUP holds
    EXPECT_THROW(PutAccReg(dm->IBTransactionDAT, tooLong, "x", kSettingInt, 1), fb::Error);
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
    // Reading fails the same way, because a missing key is written, and it also leaves no
    // transaction behind.
    EXPECT_THROW(GetAccReg(dm->IBTransactionDAT, tooLong, "x", kSettingInt, "1"), fb::Error);
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
    EXPECT_TRUE(ui.messages.empty()); // the caller decides about messages
}

TEST_P(AccRegTest, PictureComesBackAsAFileOfItsKind) {
    const fs::path picture = fs::path(context.SystemDef.TempDir) / "logo.jpg";
    // The length is given explicitly because the bytes contain embedded zeros that would end a C
    // string early.
    const std::string bytes("\xFF\xD8\xFF\xE0\0\x10JFIF\0binary\x81", 19);
    WriteBytes(picture, bytes);
    PutAccRegBlob(dm->IBTransactionDAT, "画像", "ロゴ", kBlobJpg, picture.string());
    // Removed so the blob read below can only come from the database.
    fs::remove(picture);

    // Seeded with another value to show the read overwrites it with kBlobPicture, though kBlobJpg
    // was written.
    std::string type = "文字";
    const std::string path =
        GetAccRegBlob(dm->IBTransactionDAT, dm->SysDef().WorkDir, "画像", "ロゴ", type, "");
    EXPECT_EQ(type, kBlobPicture);
    EXPECT_EQ(fs::path(path).extension(), ".jpg");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(context.SystemDef.WorkDir));
    EXPECT_EQ(ReadBytes(path), bytes);

    // A missing key returns the passed last argument unchanged and leaves the type as it was.
    std::string noType = "文字";
    EXPECT_EQ(GetAccRegBlob(dm->IBTransactionDAT, dm->SysDef().WorkDir, "画像", "ない", noType,
                            "as passed"),
              "as passed");
    EXPECT_EQ(noType, "文字");
}

TEST_P(AccRegTest, MemoRoundTripsLineByLine) {
    PutAccRegBlob(dm->IBTransactionDAT, "ゼノム連動", "設定情報", kBlobMemo,
                  "[HJ_株主資本等変動計算書]\nSakuseiKubun=1");
    std::string type = kSettingText;
    // Lines written with \n come back each ended by \r\n, the last one included.
    EXPECT_EQ(GetAccRegBlob(dm->IBTransactionDAT, dm->SysDef().WorkDir, "ゼノム連動", "設定情報",
                            type, ""),
              "[HJ_株主資本等変動計算書]\r\nSakuseiKubun=1\r\n");
    EXPECT_EQ(type, kBlobMemo);

    // Written again over the same key: replaced, not added to.
    PutAccRegBlob(dm->IBTransactionDAT, "ゼノム連動", "設定情報", kBlobMemo, "①～㈱\r\n");
    EXPECT_EQ(GetAccRegBlob(dm->IBTransactionDAT, dm->SysDef().WorkDir, "ゼノム連動", "設定情報",
                            type, ""),
              "①～㈱\r\n");
}

TEST_P(AccRegTest, ReportTextIsCreatedWithItsDefault) {
    EXPECT_EQ(GetReportText(dm->IBTransactionDAT, "報告", "表題", "文字", "決算報告書"),
              "決算報告書");
    EXPECT_EQ(GetReportText(dm->IBTransactionDAT, "報告", "表題", "文字", "別の既定"),
              "決算報告書");
    // An empty default reads back as a single space, as empty stored text does.
    EXPECT_EQ(GetReportText(dm->IBTransactionDAT, "報告", "空", "文字", ""), " ");
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Store, AccRegTest, ::testing::Values(EnvKind::StandAlone), ModeName);

} // namespace
} // namespace zr::test
