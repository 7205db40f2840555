/*
 * Tests Services validation on a TempDatabase whose table T SetUp fills with 2000 rows. It covers
 * full validation of a sound file and of one whose data pages DamageDataPages has overwritten,
 * online validation while the fixture's attachment stays open, and a missing file.
 */
#include "fb/Services.h"

#include "TempDatabase.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zr::fb {
namespace {

using test::TempDatabase;

// DamageDataPages steps through the file in units of this size, so it has to match the page size
// of the database TempDatabase creates.
constexpr std::size_t kPageSize = 8192;
constexpr unsigned char kDataPage = 5;

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Run("CREATE TABLE T (ID INTEGER, TXT VARCHAR(200));");
        Transaction tr(db.Db());
        TransactionScope scope(tr);
        Query insert(tr);
        insert.Prepare("INSERT INTO T VALUES (:ID, :TXT)");
        // 2000 rows of 150 letters each spread over many data pages, so the damage has pages to
        // hit.
        for (int id = 0; id < 2000; ++id) {
            insert.SetInt("ID", id);
            insert.SetString("TXT", std::string(150, static_cast<char>('a' + id % 26)));
            insert.Execute();
        }
        Query relation(tr);
        // T's relation number is read from the system table so that DamageDataPages can pick out
        // T's pages alone.
        relation.Prepare("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='T'");
        relation.Open();
        relation.Next();
        relationId = relation.Fields(0).AsInt();
        scope.Commit();
    }

    // Overwrites the records of every data page of T, keeping the page headers.
    int DamageDataPages() {
        std::fstream file(db.Path(), std::ios::in | std::ios::out | std::ios::binary);
        std::string page(kPageSize, '\0');
        int damaged = 0;
        // The loop reads one page at a time and stops when a read falls short at the end of the
        // file.
        for (std::streamoff offset = 0; file.seekg(offset), file.read(page.data(), kPageSize);
             offset += kPageSize) {
            // Bytes 20 and 21 are read as a little-endian number and compared with relationId, and
            // byte 0 with kDataPage.
            const auto relation = static_cast<unsigned>(static_cast<unsigned char>(page[20])) |
                                  static_cast<unsigned>(static_cast<unsigned char>(page[21])) << 8;
            if (static_cast<unsigned char>(page[0]) != kDataPage ||
                relation != static_cast<unsigned>(relationId)) {
                continue;
            }
            // Everything from byte 24 on becomes 0xA5, and the page is written back at its own
            // offset.
            std::fill(page.begin() + 24, page.end(), '\xA5');
            file.seekp(offset);
            file.write(page.data(), kPageSize);
            ++damaged;
        }
        return damaged;
    }

    TempDatabase db;
    int relationId = 0;
    Services services{"", TempDatabase::kUser, TempDatabase::kPassword};
};

TEST_F(ServicesTest, FullValidationPassesASoundFileAndFailsADamagedOne) {
    db.Db().Detach(); // full validation needs the file to itself
    EXPECT_NO_THROW(services.ValidateFull(db.Path()));

    ASSERT_GT(DamageDataPages(), 0);
    try {
        services.ValidateFull(db.Path());
        FAIL() << "validation found nothing";
    } catch (const Error& error) {
        EXPECT_EQ(error.ErrorCode(), codes::kValidationSummary) << error.what();
    }
}

TEST_F(ServicesTest, OnlineValidationReportsBesideAnOpenAttachment) {
    const std::vector<std::string> lines = services.ValidateOnline(db.Path());
    ASSERT_FALSE(lines.empty());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    EXPECT_NE(text.find("Validation finished"), std::string::npos) << text;
    // The report may not contain the lowercase word "error" anywhere.
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
}

TEST_F(ServicesTest, MissingFileIsAnIoError) {
    try {
        services.ValidateFull((db.Folder() / "missing.fdb").string());
        FAIL() << "validated a missing file";
    } catch (const Error& error) {
        EXPECT_EQ(error.ErrorCode(), codes::kIoError) << error.what();
    }
}

} // namespace
} // namespace zr::fb
