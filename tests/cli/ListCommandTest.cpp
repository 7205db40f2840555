#include "CliFixture.h"
#include "data/database/DataInfoFile.h"
#include "support/OwnerSql.h"

#include <sstream>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// The rows of the list's output for scripts (--tabs): the tab-separated fields of every line
// after the heading.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string field; std::getline(words, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows,
                                std::size_t column) {
    std::vector<std::string> values;
    for (const auto& row : rows) {
        values.push_back(row.at(column));
    }
    return values;
}

using ListCommandTest = CliTest;

TEST_F(ListCommandTest, OffersWhatTheWizardOffersUnlessAllAreAskedFor) {
    const CliRun offered = Run({"list", "--tabs"});
    ASSERT_EQ(offered.exitCode, 0) << offered.err;
    EXPECT_EQ(offered.out.substr(0, offered.out.find('\n')),
              "No\tCode\tName\tYear\tPeriod\tVersion\tFolder\tShared\tStatus");
    const auto rows = Rows(offered.out);
    // Not the sole proprietor (4) nor the data set below the required version (5).
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"1", "2", "3", "6", "7"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"6", "0006", "ゼノム共有（共有サーバー）", "18",
                                                 "2018/04/01 ～ 2019/03/31", "9.3.0",
                                                 DataSet("0006").string(), "shared", "ok"}));

    const CliRun all =
        Run({"list", "--tabs", "--all", "--operator", "11"}, {{"ZENOMU_PASSWORD", "demo"}});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(Column(Rows(all.out), 0),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));

    const CliRun refused =
        Run({"list", "--tabs", "--operator", "11"}, {{"ZENOMU_PASSWORD", "wrong"}});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("コードまたはパスワードが違います。"), std::string::npos);
}

TEST_F(ListCommandTest, ExportOfASharedDataSetReceivesItAndSendsItBack) {
    const std::string before = ReadBytes(Share("0006") / "qdacc.fdb");
    // Named by its folder on the share, it is still worked on in its local folder.
    for (const fs::path& named : {DataSet("0006"), Share("0006")}) {
        SCOPED_TRACE(named.string());
        const CliRun run = Export(
            {"--data", named.string(), "--out", Out("0006.xml").string(), "--operator", "11"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::exists(Out("0006.xml")));
        // The run stored its settings into the data set, and the share has them back.
        EXPECT_NE(ReadBytes(Share("0006") / "qdacc.fdb"), before);
        EXPECT_EQ(ReadBytes(Share("0006") / "qdacc.fdb"), ReadBytes(DataSet("0006") / "qdacc.fdb"));
        const TDataInfomationRec share = ReadDataInfoFile(Share("0006") / "qdacc.ini");
        EXPECT_EQ(share.STATUS, kDataStatusClosed);
        EXPECT_EQ(share.SHARE_STATUS, kShareStatusNotTaken);
        EXPECT_EQ(Rows(Run({"list", "--tabs"}).out).at(3).at(7), "shared");
    }
}

TEST_F(ListCommandTest, ExportOfASharedDataSetHeldElsewhereIsRefused) {
    WriteShareStatus(Share("0006") / "qdacc.ini", kShareStatusTaken, 100000012, "担当者");
    const std::string held = ReadBytes(Share("0006") / "qdacc.ini");
    const CliRun run = Export({"--data", DataSet("0006").string(), "--out",
                               Out("0006.xml").string(), "--operator", "11"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("共有データは現在使用されています。"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("担当者"), std::string::npos);
    EXPECT_FALSE(fs::exists(Out("0006.xml")));
    EXPECT_EQ(ReadBytes(Share("0006") / "qdacc.ini"), held);
    EXPECT_FALSE(fs::exists(DataSet("0006")));
}

// What the list prints comes from the data: a name cannot steer the terminal or break a row,
// and a data set whose database is gone is not said to be ok.
TEST_F(ListCommandTest, ShowsNamesHarmlesslyAndSaysWhenADataSetIsMissing) {
    RunSqlAsOwner(DataSet("0001").parent_path() / "qdaccdef.fdb",
                  "UPDATE DATALIST SET ENTTEXT='A' || ASCII_CHAR(27) || '[2J' || ASCII_CHAR(13) || "
                  "'B' || ASCII_CHAR(9) || 'C' WHERE REC=2");
    fs::remove(DataSet("0003") / "qdacc.fdb");
    const CliRun run = Run({"list", "--tabs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(), 9u) << row.at(0);
    }
    EXPECT_EQ(rows[1].at(2), "A?[2J?B?C");
    EXPECT_EQ(Column(rows, 8), (std::vector<std::string>{"ok", "ok", "missing", "ok", "ok"}));
}

// A user whose desktop names the documents folder otherwise: a run makes neither that folder
// nor ~/Documents, and reads the installation all the same.
TEST_F(ListCommandTest, MakesNothingInTheUsersDocumentsFolder) {
    const fs::path home = Out("home");
    fs::create_directories(home / ".config");
    WriteBytes(home / ".config" / "user-dirs.dirs",
               "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\nXDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
    const CliRun run = Run({"list"}, {{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(home / "Documents"));
    EXPECT_FALSE(fs::exists(home / "ドキュメント"));
}

// A folder that holds no installation (mistyped, or before the sample was made) is said as
// such with the command that makes one, and is left as it was.
TEST_F(ListCommandTest, WithoutAnInstallationSaysHowToMakeOneAndMakesNothing) {
    fs::create_directories(Out("empty"));
    for (const fs::path& folder : {Out("nowhere"), Out("empty")}) {
        SCOPED_TRACE(folder);
        const CliRun run = Run({"list", "--appdata", folder.string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find("no accounting installation was found in " + folder.string()),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("sample create --appdata " + folder.string()), std::string::npos)
            << run.err;
        EXPECT_EQ(fs::exists(folder), folder == Out("empty"));
        EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
    }
}

} // namespace
} // namespace zr::test
