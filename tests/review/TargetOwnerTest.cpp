/*
 * Tests ReadTargetOwner, which reads an existing file and tells whether it belongs to the given
 * company and year, and the two messages built from its result. Each case writes the file into a
 * fresh test folder from a golden file, from text or not at all, cut short when cutAt is set. It
 * then compares the kind found and whether consent is needed.
 */
#include "review/TargetOwner.h"

#include "GoldenCopy.h"
#include "support/TestFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace zr::review {
namespace {

namespace fs = std::filesystem;

const std::string kCompany = "株式会社ゼノム製作所";
const Date kYearStart = Date::FromYmd(2018, 4, 1);
const Date kYearEnd = Date::FromYmd(2019, 3, 31);

struct OwnerCase {
    const char* name;
    // A golden name takes precedence; with both golden and text empty, nothing is written and the
    // kind is NoFile.
    std::string golden; // the reviewed file it holds; else text (none: no file)
    std::string text;
    std::string company;
    Date yearStart;
    TargetOwner::Kind expected;
    // Passed to substr, so npos keeps the whole text.
    std::size_t cutAt = std::string::npos; // the file ends there
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class TargetOwnerOf : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TargetOwnerOf, TheFileOnDisk) {
    const OwnerCase& c = GetParam();
    const test::TestFolder folder;
    const fs::path file = folder.Path() / "kessan.xml";
    const std::string bytes = c.golden.empty() ? c.text : test::GoldenBytes(c.golden);
    if (!bytes.empty()) {
        // The temporary stream flushes and closes at the end of this statement, before the file is
        // read.
        std::ofstream(file, std::ios::binary) << bytes.substr(0, c.cutAt);
    }
    // The year end is a day before the start plus twelve months, so each case gives only its
    // start.
    const Date yearEnd = c.yearStart.AddMonths(12).AddDays(-1);
    const TargetOwner owner = ReadTargetOwner(file, c.company, c.yearStart, yearEnd);
    EXPECT_EQ(owner.Of, c.expected);
    // Consent is needed only for another owner's file or an unreadable one; NoFile and Same need
    // none.
    EXPECT_EQ(owner.NeedsConsent(), c.expected == TargetOwner::Kind::Other ||
                                        c.expected == TargetOwner::Kind::Unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    , TargetOwnerOf,
    ::testing::Values(
        OwnerCase{"no-file", "", "", kCompany, kYearStart, TargetOwner::Kind::NoFile},
        OwnerCase{"same-company-and-year", "0001-full-year", "", kCompany, kYearStart,
                  TargetOwner::Kind::Same},
        OwnerCase{"another-company", "0002", "", kCompany, kYearStart, TargetOwner::Kind::Other},
        // The same company's statements of the year before.
        OwnerCase{"another-year", "0001-full-year", "", kCompany, Date::FromYmd(2019, 4, 1),
                  TargetOwner::Kind::Other},
        // A name that differs by a blank is another company's as far as a file can tell.
        OwnerCase{"a-company-spelt-otherwise", "0001-full-year", "", kCompany + " ", kYearStart,
                  TargetOwner::Kind::Other},
        OwnerCase{"no-company-in-it", "", "<?xml version=\"1.0\"?><REPORT/>", kCompany, kYearStart,
                  TargetOwner::Kind::Unreadable},
        OwnerCase{"cut-off", "0001-full-year", "", kCompany, kYearStart,
                  TargetOwner::Kind::Unreadable, 400}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The question and the refusal name the file's own company and year, the file as the detail.
TEST(TargetOwner, TheMessagesNameTheFilesCompanyAndYear) {
    const test::TestFolder folder;
    const fs::path file = folder.Path() / "kessan.xml";
    // 0002 is another company's file.
    std::ofstream(file, std::ios::binary) << test::GoldenBytes("0002");
    const TargetOwner owner = ReadTargetOwner(file, kCompany, kYearStart, kYearEnd);
    ASSERT_EQ(owner.Of, TargetOwner::Kind::Other);
    EXPECT_NE(owner.Company, kCompany);
    EXPECT_FALSE(owner.Company.empty());
    // The messages name the path, then the company and year bounds read from the file, not the
    // ones asked for.
    const std::vector<std::string> named{file.string(), owner.Company, "2018/04/01", "2019/03/31"};
    EXPECT_EQ(ReplaceQuestion(owner, file).Arguments(), named);
    EXPECT_EQ(ReplaceRefusal(owner, file).Arguments(), named);

    // A default owner marked Unreadable has no company or year, so the refusal names only the
    // file.
    TargetOwner unreadable;
    unreadable.Of = TargetOwner::Kind::Unreadable;
    EXPECT_EQ(ReplaceRefusal(unreadable, file).Arguments(), std::vector{file.string()});
}

} // namespace
} // namespace zr::review
