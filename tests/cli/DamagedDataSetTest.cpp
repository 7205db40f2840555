#include "CliFixture.h"
#include "support/FileBytes.h"
#include "support/OwnerSql.h"

#include <fstream>
#include <ostream>
#include <vector>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWritten = 0;
constexpr int kFailed = 2;
constexpr int kDamagedPages = 8;

std::string InformationFileStatus(const fs::path& dataSet) {
    std::ifstream in(dataSet / "qdacc.ini");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("STATUS=")) {
            return line.substr(7, line.find_last_not_of('\r') - 6);
        }
    }
    return "";
}

struct DamagedPlace {
    const char* name;
    std::uintmax_t firstPage;      // where the damage starts
    std::vector<const char*> says; // in this order on standard error
};

void PrintTo(const DamagedPlace& place, std::ostream* os) {
    *os << place.name;
}

class DamagedDataSet : public CliTest, public ::testing::WithParamInterface<DamagedPlace> {};

// The places are pages of the demo data set 0001 (the golden seed and journal size); each
// damages what one step of the run reads.
TEST_P(DamagedDataSet, FailsWithoutAFileAndHandsTheDataSetBack) {
    const DamagedPlace& place = GetParam();
    GarblePages(DataSet("0001") / "qdacc.fdb", place.firstPage, kDamagedPages);
    const std::string kept = "<?xml version=\"1.0\"?><REPORT/>";
    std::ofstream(Out("kept.xml")) << kept;

    // Told to replace the file, the failed run still leaves it as it was.
    const CliRun run = ExportAs("0001", "kept.xml", {"--force"});
    EXPECT_EQ(run.exitCode, kFailed) << run.out << run.err;
    EXPECT_EQ(run.out.find("Intermediate file written"), std::string::npos) << run.out;
    std::size_t at = 0;
    for (const char* text : place.says) {
        at = run.err.find(text, at);
        ASSERT_NE(at, std::string::npos) << text << " (in this order)\n" << run.err;
    }
    EXPECT_EQ(ReadBytes(Out("kept.xml")), kept);
    EXPECT_EQ(InformationFileStatus(DataSet("0001")), "1");

    // The logon registration went with the run: the operator works on at once.
    const CliRun next = ExportAs("0002", "next.xml");
    EXPECT_EQ(next.exitCode, kWritten) << next.err;
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedDataSet,
    ::testing::Values(
        // The trial balance: once taken for a year of zeros.
        DamagedPlace{"TrialBalance", 241, {"試算表読込", "決算書の集計処理に失敗しました。"}},
        // Deep in the journal: the trial balance fails; the closing reads the journal count the
        // data set keeps, not the journal (whose count once failed there and left the data set
        // marked open for good), and hands the data set back closed.
        DamagedPlace{
            "TrialBalanceAndJournal", 288, {"試算表読込", "決算書の集計処理に失敗しました。"}},
        // The equity statement's accounts and reasons.
        DamagedPlace{"EquityAccounts", 221, {"ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ"}},
        // What the data set's information file is filled from, when it is opened.
        DamagedPlace{"DataSetFacts", 213, {"基本情報の取得に失敗しました。"}}),
    [](const ::testing::TestParamInfo<DamagedPlace>& info) {
        return std::string(info.param.name);
    });

// Names come from the accounting application and may hold line breaks, which the data set's
// information file cannot: the export is refused naming the name, the data set and what to
// change, never said to be a database that may be deleted or damaged.
TEST_F(CliTest, ANameWithALineBreakIsRefusedByNameNotBlamedOnTheDatabase) {
    struct Case {
        const char* name;
        std::string dataSet;
        fs::path database;
        const char* sql;
    };
    const Case cases[] = {
        {"company name", "0002", DataSet("0002") / "qdacc.fdb",
         "UPDATE ACCDEF1 SET SHOUGOU='医療法人' || ASCII_CHAR(13) || ASCII_CHAR(10) || '本院'"},
        {"operator name", "0003", DataSet("0001").parent_path() / "qdaccdef.fdb",
         "UPDATE OPERATOR SET OPNAME='管理' || ASCII_CHAR(10) || '者' WHERE OPCODE=11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path infoFile = DataSet(c.dataSet) / "qdacc.ini";
        const std::string before = ReadBytes(infoFile);
        RunSqlAsOwner(c.database, c.sql);
        const CliRun run = ExportAs(c.dataSet, c.dataSet + ".xml");
        EXPECT_EQ(run.exitCode, kFailed) << run.err;
        EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(DataSet(c.dataSet).string()), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("DBファイルが削除"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("データの接続に失敗しました"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(infoFile), before);
    }
}

} // namespace
} // namespace zr::test
