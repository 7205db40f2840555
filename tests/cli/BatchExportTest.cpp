#include "cli/BatchExport.h"

#include "CliFixture.h"
#include "data/database/DataInfoFile.h"
#include "platform/IniFile.h"
#include "support/ServerListening.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kAllWritten = 0;
constexpr int kSomeNotWritten = 1;
constexpr int kNothingStarted = 2;

const std::vector<std::string> kOffered = {"0001", "0002", "0003", "0006", "0007"};

class BatchExportTest : public CliTest {
protected:
    CliRun Batch(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--all", "--out-dir", Out("batch").string(), "--operator",
                                         "11"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Export(args);
    }

    // The rows of a --json run by data-set code.
    static std::map<std::string, json> Rows(const CliRun& run) {
        std::map<std::string, json> rows;
        for (const json& row : json::parse(run.out)) {
            rows[row.at("dataSet").get<std::string>()] = row;
        }
        return rows;
    }
};

TEST_F(BatchExportTest, WritesEveryOfferedDataSetAsItsSingleExportDoes) {
    const CliRun run = Batch({"--json"});
    ASSERT_EQ(run.exitCode, kAllWritten) << run.err;
    const auto rows = Rows(run);
    ASSERT_EQ(rows.size(), 7u) << run.out;
    for (const std::string& code : kOffered) {
        SCOPED_TRACE(code);
        const json& row = rows.at(code);
        EXPECT_EQ(row.at("result"), "written");
        EXPECT_TRUE(row.at("reason").is_null());
        const fs::path file = row.at("file").get<std::string>();
        EXPECT_EQ(file,
                  Out("batch") / (code + "_" + row.at("company").get<std::string>() + ".xml"));
        EXPECT_GT(row.at("totalAssets").get<long long>(), 0);
        EXPECT_TRUE(row.at("netIncome").is_number());
        EXPECT_EQ(row.at("failedChecks"), json::array());
        // The progress named it with its place in the run.
        EXPECT_NE(run.err.find("/5] " + code + ": written"), std::string::npos) << run.err;
    }
    for (const std::string code : {"0004", "0005"}) {
        EXPECT_EQ(rows.at(code).at("result"), "not offered");
        EXPECT_TRUE(rows.at(code).at("file").is_null());
    }
    EXPECT_NE(rows.at("0004").at("reason").get<std::string>().find("corporation"),
              std::string::npos);
    EXPECT_NE(rows.at("0005").at("reason").get<std::string>().find("8.5.0"), std::string::npos);

    // The shared data set went back to the share.
    EXPECT_EQ(ReadDataInfoFile(Share("0006") / "qdacc.ini").SHARE_STATUS, kShareStatusNotTaken);
    // Byte for byte what the export of one data set writes, the medical layout included.
    for (const std::string code : {"0001", "0002"}) {
        ASSERT_EQ(ExportAs(code, code + ".xml").exitCode, 0);
        EXPECT_EQ(ReadBytes(rows.at(code).at("file").get<std::string>()),
                  ReadBytes(Out(code + ".xml")))
            << code;
    }
}

TEST_F(BatchExportTest, ThroughTheServerWritesWhatStandAloneWrites) {
    ZR_REQUIRE_SERVER();
    const CliRun standAlone = Batch({"--json"});
    ASSERT_EQ(standAlone.exitCode, kAllWritten) << standAlone.err;
    const CliRun server = Export({"--all", "--out-dir", Out("server").string(), "--operator", "11",
                                  "--server", "localhost", "--json"});
    ASSERT_EQ(server.exitCode, kAllWritten) << server.out << server.err;
    for (const auto& [code, row] : Rows(server)) {
        if (row.at("result") == "written") {
            const fs::path file = row.at("file").get<std::string>();
            EXPECT_TRUE(ReadBytes(file) == ReadBytes(Out("batch") / file.filename())) << code;
        }
    }
}

TEST_F(BatchExportTest, ADataSetThatFailsLeavesTheOthersAndEveryEarlierFile) {
    const auto first = Rows(Batch({"--json"}));
    const fs::path damagedFile = first.at("0003").at("file").get<std::string>();
    const fs::path foreignFile = first.at("0001").at("file").get<std::string>();
    const std::string lastYear = ReadBytes(damagedFile);
    ASSERT_FALSE(lastYear.empty());

    GarbleDatabase(DataSet("0003") / "qdacc.fdb");
    fs::remove(DataSet("0002") / "qdacc.fdb");
    // Someone's notes under the name of 0001's file are no intermediate file: kept.
    WriteBytes(foreignFile, "notes\n");
    // Another installation holds the shared data set 0006.
    WriteShareStatus(Share("0006") / "qdacc.ini", kShareStatusTaken, 100000012, "担当者");
    const CliRun run = Batch();
    EXPECT_EQ(run.exitCode, kSomeNotWritten) << run.out << run.err;

    // The table names each, with why, and counts what was written.
    // A database that is damaged or gone failed: nothing turned it down.
    const std::vector<std::pair<std::string, std::string>> notWritten = {
        {"0001", "refused"}, {"0002", "failed"}, {"0003", "failed"}, {"0006", "failed"}};
    for (const auto& [code, result] : notWritten) {
        const std::size_t row = run.out.find("\n" + code + " ");
        ASSERT_NE(row, std::string::npos) << run.out;
        const std::string line = run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1);
        EXPECT_NE(line.find(result), std::string::npos) << line;
    }
    EXPECT_NE(run.out.find("データの接続に失敗しました。"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(foreignFile.filename().string()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("共有データは現在使用されています。"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 of 5 data sets written"), std::string::npos) << run.out;

    EXPECT_EQ(ReadBytes(foreignFile), "notes\n");
    EXPECT_EQ(ReadBytes(damagedFile), lastYear);
    // Nothing half-written lies beside the files.
    for (const std::string& name : FolderEntries(Out("batch"))) {
        EXPECT_TRUE(name.ends_with(".xml")) << name;
    }
    // The shared data set after the failed ones still went back; the held one stays held.
    EXPECT_EQ(ReadDataInfoFile(Share("0007") / "qdacc.ini").SHARE_STATUS, kShareStatusNotTaken);
    EXPECT_EQ(ReadDataInfoFile(Share("0006") / "qdacc.ini").SHARE_STATUS, kShareStatusTaken);
}

// An office's clients, some on the share, exported side by side and one by one: the same
// rows in the list's order, the same bytes, every file adding up, every share back.
TEST_F(BatchExportTest, SideBySideWritesWhatOneByOneWrites) {
    const fs::path office = Out("office");
    const CliRun made = Run({"sample", "create", "--appdata", office.string(), "--clients", "6"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto batch = [&](const std::string& jobs) {
        return Export({"--all", "--out-dir", Out("jobs" + jobs).string(), "--operator", "11",
                       "--appdata", office.string(), "--jobs", jobs, "--json"});
    };
    const CliRun oneByOne = batch("1");
    ASSERT_EQ(oneByOne.exitCode, kAllWritten) << oneByOne.err;
    const CliRun sideBySide = batch("3");
    ASSERT_EQ(sideBySide.exitCode, kAllWritten) << sideBySide.err;

    const json first = json::parse(oneByOne.out);
    const json second = json::parse(sideBySide.out);
    ASSERT_EQ(first.size(), second.size());
    // The demo's seven data sets and the six clients.
    ASSERT_EQ(first.size(), 13u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const json& row = second[i];
        const std::string code = row.at("dataSet").get<std::string>();
        SCOPED_TRACE(code);
        EXPECT_EQ(code, first[i].at("dataSet"));
        EXPECT_EQ(row.at("result"), first[i].at("result"));
        if (row.at("result") != "written") {
            continue;
        }
        EXPECT_EQ(row.at("failedChecks"), json::array());
        EXPECT_EQ(row.at("totalAssets"), first[i].at("totalAssets"));
        EXPECT_EQ(row.at("netIncome"), first[i].at("netIncome"));
        const fs::path file = row.at("file").get<std::string>();
        EXPECT_TRUE(ReadBytes(file) == ReadBytes(Out("jobs1") / file.filename()));
        // Each line of the progress says which data set it is about.
        EXPECT_NE(sideBySide.err.find("/11] " + code + ": written"), std::string::npos)
            << sideBySide.err;
    }
    // The clients' years end in different months.
    std::set<std::string> yearEnds;
    for (const json& row : second) {
        if (row.at("dataSet").get<std::string>() >= "0008") {
            yearEnds.insert(row.at("yearTo").get<std::string>());
        }
    }
    EXPECT_GE(yearEnds.size(), 4u);
    // The client kept on the share (0012) went back to it, as did the demo's own.
    for (const std::string code : {"0006", "0007", "0012"}) {
        EXPECT_EQ(
            ReadDataInfoFile(office / "tavrel/quendazaimu/share" / code / "qdacc.ini").SHARE_STATUS,
            kShareStatusNotTaken)
            << code;
    }
}

// A link among the files never makes one data set's file another's, nor writes outside the
// folder.
TEST_F(BatchExportTest, NeverFollowsALinkOutOfTheFolderOrOntoAnotherDataSetsFile) {
    const auto first = Rows(Batch({"--json"}));
    const fs::path file1 = first.at("0001").at("file").get<std::string>();
    const fs::path file2 = first.at("0002").at("file").get<std::string>();
    const fs::path file3 = first.at("0003").at("file").get<std::string>();
    const std::string statements2 = ReadBytes(file2);
    for (const fs::path& file : {file1, file2, file3}) {
        fs::remove(file);
    }
    WriteBytes(Out("outside.xml"), "outside\n");
    fs::create_symlink(file2.filename(), file1);
    fs::create_symlink(Out("outside.xml"), file3);

    const CliRun run = Batch({"--json"});
    EXPECT_EQ(run.exitCode, kSomeNotWritten) << run.out << run.err;
    const auto rows = Rows(run);
    EXPECT_EQ(rows.at("0001").at("result"), "refused");
    EXPECT_NE(rows.at("0001").at("reason").get<std::string>().find("another data set"),
              std::string::npos);
    EXPECT_EQ(rows.at("0003").at("result"), "refused");
    EXPECT_NE(rows.at("0003").at("reason").get<std::string>().find("out of the output folder"),
              std::string::npos);
    EXPECT_EQ(rows.at("0002").at("result"), "written");
    EXPECT_TRUE(ReadBytes(file2) == statements2);
    EXPECT_EQ(ReadBytes(Out("outside.xml")), "outside\n");
    EXPECT_TRUE(fs::is_symlink(file1));
    EXPECT_TRUE(fs::is_symlink(file3));
}

// The wizard offers the file its user wrote last; a batch of files named by data set is not
// that.
TEST_F(BatchExportTest, LeavesTheWizardsRememberedFileAlone) {
    const fs::path settings = AppData() / "tavrel" / "quendazaimu" / "ini" / "Zenomu.ini";
    {
        IniFile ini(settings);
        ini.WriteString("HOJINZEI", "EXPORTFILE", "/home/taro/申告/ゼノム.xml");
        ini.UpdateFile();
    }
    ASSERT_EQ(Batch().exitCode, kAllWritten);
    EXPECT_EQ(IniFile(settings).ReadString("HOJINZEI", "EXPORTFILE"), "/home/taro/申告/ゼノム.xml");
    // The export of one data set is the wizard's run without a window: it remembers its file.
    ASSERT_EQ(ExportAs("0001", "single.xml").exitCode, 0);
    EXPECT_EQ(IniFile(settings).ReadString("HOJINZEI", "EXPORTFILE"), Out("single.xml").string());
}

// Another run of this user may be working beside the batch in the same temporary folder
// (TEMP, where a single export keeps its copy of the wizard's settings): one worker or several,
// the batch keeps its copy in a folder of its own and leaves nothing there.
// The work copy of the settings in TEMP belongs to whichever run of the user made it (the
// wizard, another export): a run that wrote there would hand its settings to the other one.
TEST_F(BatchExportTest, LeavesTheSettingsCopyOfAnotherRunAlone) {
    const fs::path otherRunsCopy = Out("") / "ZnRendo.ini";
    const std::string otherRuns = "[HOJINZEI]\r\nEXPORTFILE=/home/taro/other.xml\r\n";
    fs::create_directories(Out("batch"));
    const std::vector<std::pair<std::string, std::function<CliRun()>>> runs = {
        {"a batch of one worker",
         [this] {
             return Batch({"--jobs", "1"});
         }},
        {"a batch of two workers",
         [this] {
             return Batch({"--jobs", "2"});
         }},
        {"one data set", [this] { return ExportAs("0001", "batch/0001.xml"); }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        std::ofstream(otherRunsCopy, std::ios::binary) << otherRuns;
        const CliRun ran = run();
        ASSERT_EQ(ran.exitCode, kAllWritten) << ran.err;
        EXPECT_EQ(ReadBytes(otherRunsCopy), otherRuns);
        for (const auto& entry : fs::directory_iterator(Out(""))) {
            EXPECT_TRUE(entry.path() == otherRunsCopy || entry.path() == Out("batch"))
                << "left behind: " << entry.path();
        }
    }
}

TEST_F(BatchExportTest, NothingStartsWithoutALogonOrAPlaceForTheFiles) {
    fs::create_directories(Out(""));
    WriteBytes(Out("a-file"), "");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string password;
        const char* says;
    };
    const std::string dir = Out("batch").string();
    const std::vector<Case> cases = {
        {"wrong password",
         {"--all", "--out-dir", dir, "--operator", "11"},
         "wrong",
         "コードまたはパスワードが違います。"},
        {"no folder", {"--all", "--operator", "11"}, "demo", "--out-dir"},
        {"a data set as well",
         {"--all", "--out-dir", dir, "--data", dir, "--operator", "11"},
         "demo",
         "--out-dir"},
        {"json of one data set",
         {"--data", dir, "--out", dir + "/x.xml", "--json", "--operator", "11"},
         "demo",
         "--json"},
        {"folder is a file",
         {"--all", "--out-dir", Out("a-file").string(), "--operator", "11"},
         "demo",
         "a-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Export(c.args, {{"ZENOMU_PASSWORD", c.password}});
        EXPECT_EQ(run.exitCode, kNothingStarted) << run.out << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(FolderEntries(Out("batch")).empty());
    }
}

TEST(BatchFileNameTest, KeepsCodeAndNameInAFileNameAnySystemTakes) {
    struct Case {
        std::string code;
        std::string company;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"0001", "株式会社ゼノム製作所", "0001_株式会社ゼノム製作所.xml"},
        {"0002", "A/B\\C:D*E?F\"G<H>I|J", "0002_A_B_C_D_E_F_G_H_I_J.xml"},
        {"0003", "line\nbreak\ttab", "0003_line_break_tab.xml"},
        {"..", "hidden", "_hidden.xml"},
        {"", "", "_.xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::BatchFileName(c.code, c.company), c.name) << c.company;
    }
    // A long name is cut on a character, well inside the 255 bytes of a name.
    std::string longName;
    for (int i = 0; i < 100; ++i) {
        longName += "商";
    }
    const std::string cut = cli::BatchFileName("0009", longName);
    EXPECT_LE(cut.size(), 200u);
    EXPECT_EQ(cut, "0009_" + longName.substr(0, 150) + ".xml");
}

} // namespace
} // namespace zr::test
