/*
 * Checks the sample data sets that CreateDataSetDatabase writes, each opened through
 * DataSetTestDatabase in a fresh TestFolder. A parameterised suite compares each data set's
 * descriptor, version and fixed accounts with a table of expected values. Further tests read
 * single tables of data sets 0001 and 0002 through Single and Rows, and Rows ends every column
 * with '|', so expected rows end with a bar. The generator tests build several files in one folder
 * under distinct names to compare seeds and journal sizes. The last test checks that creation
 * throws on an existing or unreachable path, and that it neither rewrites the existing file nor
 * creates the unreachable one.
 */
#include "DataSetTestDatabase.h"
#include "fb/Error.h"
#include "platform/Cp932.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace zr::sample::test {
namespace {

// Expected descriptor values of one data set, keyed by its code. The strings are compared with the
// database text exactly, so the full-width space in one trade name must match as written.
struct DescriptorCase {
    const char* code;
    const char* dataType;
    const char* kaisiNo;
    const char* version;
    const char* shougou;
};

class DataSetDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

// Each instance is named "D" followed by its code, e.g. D0001.
INSTANTIATE_TEST_SUITE_P(
    DataSets, DataSetDescriptorTest,
    ::testing::Values(DescriptorCase{"0001", "1", "1", "9.3.0", "株式会社ゼノム製作所"},
                      DescriptorCase{"0002", "3", "1", "9.3.0", "医療法人社団ゼノム会"},
                      DescriptorCase{"0003", "1", "7", "9.3.0", "ゼノム商事株式会社"},
                      DescriptorCase{"0004", "2", "1", "9.3.0", "善野　太郎"},
                      DescriptorCase{"0005", "1", "1", "8.5.0", "株式会社ゼノム旧版"}),
    [](const auto& info) { return std::string("D") + info.param.code; });

// What the data list, the descriptor and the version check read, and the fixed accounts the
// computation needs, all resolve in every data set.
TEST_P(DataSetDescriptorTest, OpensWithItsKindVersionAndFixedAccounts) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, GetParam().code);
    // The expected single row is the four fields, each followed by '|'. CODETYPE is 1 in every
    // case.
    EXPECT_EQ(db.Rows("SELECT DATATYPE,CODETYPE,KAISINO,SHOUGOU FROM ACCDEF1 WHERE REC=1"),
              std::vector<std::string>{std::string(GetParam().dataType) + "|1|" +
                                       GetParam().kaisiNo + "|" + GetParam().shougou + "|"});
    EXPECT_EQ(db.Rows("SELECT MAJOR||'.'||MINOR1||'.'||MINOR2 FROM ACCVERSION WHERE REC=1"),
              std::vector<std::string>{std::string(GetParam().version) + "|"});
    // The left join leaves K.KCODE null exactly for an ACCDEF2 account without a KAMOKUMST row, so
    // a count of 0 means every fixed account exists in the account master.
    EXPECT_EQ(db.Single("SELECT COUNT(*) FROM ACCDEF2 A LEFT JOIN KAMOKUMST K ON "
                        "(A.KCODE=K.KCODE) WHERE K.KCODE IS NULL"),
              "0");
    for (const char* name : {"現金", "仮払消費税", "仮受消費税", "諸口"}) {
        // Single returns an empty string when the query has no row, so a non-empty result shows
        // the named fixed account is defined. The streamed name labels a failure.
        EXPECT_NE(db.Single(std::string("SELECT KCODE FROM ACCDEF2 WHERE KNAME='") + name + "'"),
                  "")
            << name;
    }
    // Each total line sits at its own slot, and the slots follow the group codes in order, as
    // the statement calculation walks them; the subcontracting total of a corporation keeps its
    // fixed slot 46, which the calculation addresses by number.
    const auto totals = db.Rows("SELECT KGROUP, ARRAYNUM FROM ACCTOTALNAME "
                                "WHERE KGROUP<>'5688' ORDER BY ARRAYNUM");
    // Asserted first because is_sorted on an empty list would pass without checking anything.
    ASSERT_FALSE(totals.empty());
    // The rows come ordered by ARRAYNUM and compare as "KGROUP|ARRAYNUM|" text, so being sorted
    // means the group codes rise with the slots. Group 5688 is left out of this order check only.
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    // COUNT(DISTINCT) minus COUNT(*) is 0 only when no two total lines share a slot. This check
    // covers every group, 5688 included.
    EXPECT_EQ(db.Single("SELECT COUNT(DISTINCT ARRAYNUM) - COUNT(*) FROM ACCTOTALNAME"), "0");
}

TEST(DataSetContentTest, AccountNameOutsideJisX0208SurvivesTheDatabase) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0001");
    // The LIKE prefix finds the row by its plain leading characters; the equality then checks that
    // the whole name, its unusual last characters included, comes back unchanged.
    EXPECT_EQ(db.Single("SELECT KNAME FROM KAMOKUMST WHERE KNAME LIKE '研究開発費%'"),
              "研究開発費～試作①");
}

// The statement of changes in net assets reads the change records by account group and
// sub-record; they must add up to what the journal booked on each net-assets account.
TEST(DataSetContentTest, EquityChangeRecordsMatchTheJournal) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0001");
    // Each row holds the name, the TAISHAKU nature, the sum of change records sharing the
    // account's group and sub-record, and the journal's credits minus debits. COALESCE turns an
    // empty sum into 0, so every account of group codes from '3000' up to but not including '4000'
    // (compared as text) yields a row.
    const auto mismatches =
        db.Rows("SELECT K.KNAME, K.TAISHAKU, "
                " (SELECT COALESCE(SUM(H.KINGAKU), 0) FROM KES_HENDOUKAMOKU H"
                "   WHERE H.GROUPM1=K.GROUPM1 AND H.SUBREC=K.SUBREC),"
                " (SELECT COALESCE(SUM(S.KINGAKU), 0) FROM SIWAKE S WHERE S.KASI_KCODE=K.KCODE) -"
                " (SELECT COALESCE(SUM(S.KINGAKU), 0) FROM SIWAKE S WHERE S.KARI_KCODE=K.KCODE)"
                " FROM KAMOKUMST K WHERE K.GROUPM1 >= '3000' AND K.GROUPM1 < '4000'");
    int withChanges = 0;
    for (const std::string& row : mismatches) {
        // KNAME|TAISHAKU|records|credit-debit|: credit-natured accounts grow with credits.
        std::vector<std::string> cells;
        // Splits at each '|'. Because Rows ends every column with one, this yields exactly four
        // cells and no empty trailing cell.
        for (std::size_t start = 0, bar; (bar = row.find('|', start)) != std::string::npos;
             start = bar + 1) {
            cells.push_back(row.substr(start, bar - start));
        }
        const Amount records = Amount::ParseOrZero(cells[2]);
        const Amount creditMinusDebit = Amount::ParseOrZero(cells[3]);
        // TAISHAKU 1 or 4 counts as debit nature, as in TrialRow::DebitNature. Example: such an
        // account debited 500 and never credited has creditMinusDebit -500, so its records must
        // total 500.
        const bool debitNature = cells[1] == "1" || cells[1] == "4";
        EXPECT_EQ(records, debitNature ? -creditMinusDebit : creditMinusDebit) << cells[0];
        withChanges += records.IsZero() ? 0 : 1;
    }
    EXPECT_GE(withChanges, 4); // retained earnings, both reserves and treasury stock
    // The reason text of record 4 is the one the settings memo in the next test maps to
    // HJ21_Jiyuu_4.
    EXPECT_EQ(db.Single("SELECT JIYUU FROM KES_HENDOUKEISAN WHERE REC=4"), "当期純利益");
}

TEST(DataSetContentTest, CorporationCarriesTheLinkageSettingsAndNotes) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0001");
    // The template name stored here is the FGROUP under which the settings memo is read below.
    EXPECT_EQ(db.Single("SELECT ATEXT FROM ACCREG WHERE AGROUP='法人決算書' AND "
                        "ACODE='個別注記表テンプレート'"),
              "ゼノム連動");
    const auto types =
        db.Rows("SELECT DISTINCT FTYPE FROM KESSAN_CHUKIHYO_RENDO WHERE FRENDO_ID=1");
    // Rows appends '|' to the single column, hence the bars in the expected set.
    EXPECT_EQ(std::set<std::string>(types.begin(), types.end()),
              (std::set<std::string>{"日付|", "株|", "文字|", "金額|"}));

    // Read with a direct query instead of Single because FVALUE holds raw CP932 bytes, which
    // Cp932ToUtf8 converts before searching. The memo's lines end in CRLF, so each searched entry
    // includes \r\n.
    fb::Query memo(db.Transaction());
    memo.Prepare("SELECT FTYPE, FVALUE FROM ACCREG_BLOB_BINARY WHERE FGROUP='ゼノム連動' AND "
                 "FKEY='設定情報'");
    memo.Open();
    ASSERT_TRUE(memo.Next());
    EXPECT_EQ(memo.FieldByName("FTYPE").AsString(), "メモ");
    const std::string text = Cp932ToUtf8(memo.FieldByName("FVALUE").AsBytes());
    EXPECT_NE(text.find("[HJ_株主資本等変動計算書]\r\n"), std::string::npos);
    EXPECT_NE(text.find("HJ21_Jiyuu_4=当期純利益\r\n"), std::string::npos);
    // The account keys are group code and sub-record of accounts that exist.
    const std::string key =
        "HJ21_Kamoku_" + db.Single("SELECT GROUPM1||SUBREC FROM KAMOKUMST WHERE KNAME='資本金'");
    EXPECT_NE(text.find(key + "=資本金\r\n"), std::string::npos) << key;
}

TEST(DataSetContentTest, OnlyTheFirstDataSetGrantsTheClerkRights) {
    // Counts the rows joining one fixed operator code between OPDEFSISETU and OPLICENSE.
    const char* const rights = "SELECT COUNT(*) FROM OPDEFSISETU OD INNER JOIN OPLICENSE OL ON "
                               "(OD.OPCODE=OL.OPCODE) WHERE OD.OPCODE=100000012";
    zr::test::TestFolder folder;
    DataSetTestDatabase first(folder, "0001");
    // Both databases share one folder; the default file name is the code plus ".fdb", so they do
    // not collide.
    DataSetTestDatabase medical(folder, "0002");
    EXPECT_EQ(first.Single(rights), "1");
    EXPECT_EQ(medical.Single(rights), "0");
}

TEST(DataSetGeneratorTest, SameSeedGivesTheSameJournalAndAnotherSeedAnother) {
    const char* const journal = "SELECT * FROM SIWAKE ORDER BY REC";
    zr::test::TestFolder folder;
    // All three files need explicit names because they share code 0001. The third differs from the
    // first only in seed, 12 instead of 11.
    DataSetTestDatabase first(folder, "0001", 11, 1000, "a.fdb");
    DataSetTestDatabase again(folder, "0001", 11, 1000, "b.fdb");
    DataSetTestDatabase other(folder, "0001", 12, 1000, "c.fdb");
    const auto rows = first.Rows(journal);
    EXPECT_EQ(rows, again.Rows(journal));
    EXPECT_NE(rows, other.Rows(journal));
    const char* const openings = "SELECT KCODE, KAISIZAN FROM KAMOKUMST ORDER BY KCODE";
    // Openings are compared only for equal seeds; nothing is asserted about them under another
    // seed.
    EXPECT_EQ(first.Rows(openings), again.Rows(openings));
    const char* const previousYear =
        "SELECT KCODE, PERIODNO, ZOUGEN FROM ZENKI_ZANDAKA ORDER BY KCODE, PERIODNO";
    EXPECT_EQ(first.Rows(previousYear), again.Rows(previousYear));
    EXPECT_NE(first.Rows(previousYear), other.Rows(previousYear));
}

// The journal's length follows the size asked for, the business's figures do not: a longer
// journal cuts the same year into more, smaller lines.
TEST(DataSetGeneratorTest, JournalLengthChangesTheLinesNotTheFigures) {
    const char* const yearFigures =
        "SELECT K.KNAME, K.KAISIZAN, (SELECT COALESCE(SUM(S.KINGAKU), 0) FROM SIWAKE S "
        "WHERE S.KASI_KCODE=K.KCODE) FROM KAMOKUMST K WHERE K.KNAME IN "
        "('製品売上高', '売上高', '材料仕入高', '賃金', '売掛金', '受取手形') ORDER BY K.KCODE";
    zr::test::TestFolder folder;
    // For 3600 the pair asks for 1200 and 3600 lines, and for 12000 it asks for 4000 and 12000.
    // Each count must lie within a tenth of its target, e.g. 1080 to 1320 for 1200. The size in
    // each file name keeps the four files apart.
    for (const int lines : {3600, 12000}) {
        DataSetTestDatabase shorter(folder, "0001", 5, lines / 3, "s" + std::to_string(lines));
        DataSetTestDatabase longer(folder, "0001", 5, lines, "l" + std::to_string(lines));
        for (const auto& [db, target] : {std::pair{&shorter, lines / 3}, {&longer, lines}}) {
            const int count = std::stoi(db->Single("SELECT COUNT(*) FROM SIWAKE"));
            EXPECT_NEAR(count, target, target / 10) << target;
        }
        EXPECT_EQ(shorter.Rows(yearFigures), longer.Rows(yearFigures));
        // Only rows with PERIODNO above 0 are compared here.
        const char* const previousYear = "SELECT KCODE, PERIODNO, ZOUGEN FROM ZENKI_ZANDAKA "
                                         "WHERE PERIODNO > 0 ORDER BY KCODE, PERIODNO";
        EXPECT_EQ(shorter.Rows(previousYear), longer.Rows(previousYear));
    }
}

TEST(DataSetGeneratorTest, RefusesAnExistingFileAndLeavesNothingBehindOnFailure) {
    zr::test::TestFolder folder;
    const auto existing = folder.Path() / "qdacc.fdb";
    // Writes the 14 bytes of "not a database", so the path exists but is no database.
    std::ofstream(existing) << "not a database";
    EXPECT_THROW(CreateDataSetDatabase(existing, ProfileByCode("0001"), 1, 100),
                 std::runtime_error);
    // The unchanged size shows the refused call did not rewrite the file.
    EXPECT_EQ(std::filesystem::file_size(existing), 14u);

    // A folder that cannot be made: its parent is a file.
    const auto impossible = existing / "0001" / "qdacc.fdb";
    EXPECT_ANY_THROW(CreateDataSetDatabase(impossible, ProfileByCode("0001"), 1, 100));
    EXPECT_FALSE(std::filesystem::exists(impossible));
}

} // namespace
} // namespace zr::sample::test
