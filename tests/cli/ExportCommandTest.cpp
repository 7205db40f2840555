#include "CliFixture.h"
#include "platform/Cp932.h"
#include "support/FileBytes.h"
#include "support/GoldenFaults.h"
#include "support/OtherUser.h"
#include "support/OwnerSql.h"
#include "support/ServerListening.h"

#include <csignal>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <thread>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWritten = 0;
constexpr int kStopped = 1;
constexpr int kFailed = 2;

struct BadInput {
    const char* name;
    std::string dataSet;
    std::string opCode;
    std::string password;
    std::string out; // below the test's output folder
    std::string says;
    // Refused before the data set is opened: its information file stays as it was.
    bool opensDataSet = true;
};

void PrintTo(const BadInput& input, std::ostream* os) {
    *os << input.name;
}

class ExportRefuses : public CliTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ExportRefuses, WithItsMessageAndWithoutAFile) {
    const BadInput& input = GetParam();
    fs::create_directories(Out("a-file-not-a-folder").parent_path());
    std::ofstream(Out("a-file-not-a-folder")) << "x";
    // A folder that is there but holds no data set (one that is not there at all is said to
    // be missing before the logon).
    fs::create_directories(DataSet(input.dataSet));
    const fs::path information = DataSet(input.dataSet) / "qdacc.ini";
    const std::string informationBefore = fs::exists(information) ? ReadBytes(information) : "";
    const CliRun run = Export({"--data", DataSet(input.dataSet).string(), "--out",
                               Out(input.out).string(), "--operator", input.opCode},
                              {{"ZENOMU_PASSWORD", input.password}});
    if (!input.opensDataSet) {
        EXPECT_EQ(ReadBytes(information), informationBefore);
    }
    EXPECT_EQ(run.exitCode, kFailed) << run.out << run.err;
    EXPECT_NE(run.err.find(input.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Out(input.out)));
    EXPECT_EQ(run.out, "");
    // Nothing half-written beside it either.
    for (const auto& entry : fs::directory_iterator(Out(""))) {
        EXPECT_NE(entry.path().extension(), ".xml") << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ExportRefuses,
    ::testing::Values(BadInput{"FolderWithoutADataSet", "0009", "11", "demo", "f.xml",
                               "データの接続に失敗しました。"},
                      BadInput{"SoleProprietor", "0004", "11", "demo", "f.xml",
                               "法人または医療法人のデータを選択して下さい。"},
                      BadInput{"DataVersionBelowTheRequired", "0005", "11", "demo", "f.xml",
                               "データバージョン:9.0.0以降のデータを選択して下さい。"},
                      BadInput{"WrongPassword", "0001", "11", "wrong", "f.xml",
                               "コードまたはパスワードが違います。", false},
                      // Cut to 16 bits of length, it would read "demo".
                      BadInput{"PasswordLongerThanTheLogonTakes", "0001", "11",
                               "demo" + std::string(65536, 'x'), "f.xml",
                               "コードまたはパスワードが違います。", false},
                      BadInput{"OperatorCodeBelowTen", "0001", "9", "demo", "f.xml",
                               "コードまたはパスワードが違います。", false},
                      // Decimal, as the logon dialog reads it: 13, not 11 in octal.
                      BadInput{"OperatorCodeWithALeadingZero", "0001", "013", "demo", "f.xml",
                               "コードまたはパスワードが違います。", false},
                      BadInput{"OperatorCodeInAnotherBase", "0001", "0xb", "demo", "f.xml",
                               "decimal digits", false},
                      BadInput{"OperatorWithoutRights", "0002", "12", "demo", "f.xml",
                               "このデータを扱う権限がありません。"},
                      BadInput{"MissingOutputFolder", "0001", "11", "demo", "missing/f.xml",
                               "the output folder does not exist", false},
                      BadInput{"OutputFolderIsAFile", "0001", "11", "demo",
                               "a-file-not-a-folder/f.xml", "the output folder does not exist",
                               false}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

using ExportCommand = CliTest;

TEST_F(ExportCommand, RefusesACommandLineItCannotUse) {
    const std::string data = DataSet("0001").string();
    const std::string out = Out("f.xml").string();
    const std::vector<std::vector<std::string>> commandLines = {
        {"--data", data, "--out", out},                                   // no operator
        {"--out", out, "--operator", "11"},                               // no data set
        {"--data", data, "--out", out, "--operator", "11", "--to", "16"}, // no such period
        {"--data", data, "--out", out, "--operator", "11", "--from", "8", "--to", "7"},
        {"--data", data, "--out", out, "--operator", "11", "--tax", "both"}};
    for (const auto& args : commandLines) {
        const CliRun run = Export(args);
        EXPECT_EQ(run.exitCode, kFailed) << args.back() << "\n" << run.err;
        EXPECT_NE(run.err, "");
        EXPECT_FALSE(fs::exists(out)) << args.back();
    }
}

TEST_F(ExportCommand, LeavesAReadOnlyFileAsItWas) {
    std::ofstream(Out("old.xml")) << "older file";
    fs::permissions(Out("old.xml"), fs::perms::owner_read | fs::perms::group_read);
    const CliRun run = ExportAs("0001", "old.xml");
    EXPECT_EQ(run.exitCode, kFailed);
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(Out("old.xml")), "older file");
}

TEST_F(ExportCommand, WritesOnlyARegularFileOrANewNameOutsideTheInstallation) {
    const fs::path dataSet = DataSet("0001");
    const std::string database = ReadBytes(dataSet / "qdacc.fdb");
    const std::string information = ReadBytes(dataSet / "qdacc.ini");
    ASSERT_EQ(::mkfifo(Out("pipe").c_str(), 0600), 0);
    std::ofstream(Out("letter.txt")) << "not mine to replace";
    const struct {
        fs::path out;
        const char* says;
    } refused[] = {
        {dataSet / "qdacc.fdb", "inside the installation's folder"},
        {dataSet / "qdacc.ini", "inside the installation's folder"},
        {Out("pipe"), "not a regular file"},
        {Out("letter.txt"), "not an intermediate file"},
        {"/zenomu-rendo-test.xml", "directly in the root folder"},
    };
    for (const auto& c : refused) {
        const CliRun run =
            Export({"--data", dataSet.string(), "--out", c.out.string(), "--operator", "11"},
                   {{"ZENOMU_PASSWORD", "demo"}});
        EXPECT_EQ(run.exitCode, kFailed) << c.out;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.out.string()), std::string::npos) << run.err;
    }
    EXPECT_TRUE(ReadBytes(dataSet / "qdacc.fdb") == database);
    EXPECT_EQ(ReadBytes(dataSet / "qdacc.ini"), information);
    EXPECT_TRUE(fs::is_fifo(Out("pipe")));
    EXPECT_EQ(ReadBytes(Out("letter.txt")), "not mine to replace");

    // A link is followed: its file gets the new contents and the link stays.
    ASSERT_EQ(ExportAs("0001", "real.xml").exitCode, kWritten);
    const std::string written = ReadBytes(Out("real.xml"));
    // An older file of the same company and year, which is replaced without --force.
    std::string older = written;
    older.replace(older.find("<VERSION>1<"), 11, "<VERSION>2<");
    std::ofstream(Out("real.xml")) << older;
    fs::create_symlink("real.xml", Out("link.xml"));
    const CliRun throughLink = ExportAs("0001", "link.xml");
    EXPECT_EQ(throughLink.exitCode, kWritten) << throughLink.err;
    EXPECT_TRUE(fs::is_symlink(Out("link.xml")));
    EXPECT_TRUE(ReadBytes(Out("real.xml")) == written);
}

// In a folder the office shares (everyone may write in it, it is not sticky), another
// account's link under the name of the output file, of the batch's folder or of a review page
// is never followed: each is refused, and what the links lead to stays as it was.
TEST_F(ExportCommand, NeverWritesThroughALinkAnotherUserPlanted) {
    const fs::path shared = Out("shared");
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);
    const std::string mine = "<?xml version=\"1.0\"?><MINE/>";
    std::ofstream(Out("precious.xml")) << mine;
    fs::create_directories(Out("elsewhere"));
    if (!PlantLinkAsNobody(shared / "f.xml", Out("precious.xml")) ||
        !PlantLinkAsNobody(shared / "batch", Out("elsewhere")) ||
        !PlantLinkAsNobody(shared / "f.html", Out("precious.xml"))) {
        GTEST_SKIP() << "another user's link needs the administrator to make";
    }
    const std::string data = DataSet("0001").string();
    const std::vector<std::string> refused[] = {
        {"export", "--data", data, "--out", (shared / "f.xml").string(), "--operator", "11"},
        {"export", "--all", "--out-dir", (shared / "batch").string(), "--operator", "11"},
        {"show", GoldenFile(Golden().cases.front().name).string(), "--html",
         (shared / "f.html").string()},
    };
    for (const std::vector<std::string>& words : refused) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        const CliRun run = Run(words, {{"ZENOMU_PASSWORD", "demo"}});
        EXPECT_EQ(run.signal, 0);
        EXPECT_NE(run.exitCode, kWritten) << run.out << run.err;
        EXPECT_NE(run.err.find("another user"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(Out("precious.xml")), mine);
    EXPECT_TRUE(FolderEntries(Out("elsewhere")).empty());
}

TEST_F(ExportCommand, AFileNameWithALineBreakIsRefusedAndNeverRemembered) {
    const fs::path remembered = AppData() / "tavrel" / "quendazaimu" / "ini" / "Zenomu.ini";
    const std::string before = ReadBytes(remembered);
    const CliRun run = ExportAs("0001", "f.xml\r\n[HOJINZEI2]\r\nDATA=x");
    EXPECT_EQ(run.exitCode, kFailed);
    EXPECT_NE(run.err.find("contains a line break"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(remembered), before);
}

TEST_F(ExportCommand, AFolderItCannotWriteIntoIsRefusedBeforeTheLogon) {
    // The folder exists, but nobody may make a file there (not even root).
    const CliRun run = Export(
        {"--data", DataSet("0001").string(), "--out", "/proc/zr-export.xml", "--operator", "11"},
        {{"ZENOMU_PASSWORD", "demo"}});
    EXPECT_EQ(run.exitCode, kFailed);
    EXPECT_NE(run.err.find("the output folder cannot be written: /proc: "), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("/proc/zr-export.xml"));
}

// A clerk exporting client after client into the last file's name: the file of another company
// or another year is replaced only with --force; the same company's file of the same year is
// replaced as ever.
TEST_F(ExportCommand, AnotherCompanysOrYearsFileIsReplacedOnlyWithForce) {
    ASSERT_EQ(ExportAs("0001", "0001.xml").exitCode, kWritten);
    const std::string written = ReadBytes(Out("0001.xml"));
    std::string lastYear = written;
    lastYear.replace(lastYear.find("<JIGYOUNENDOFROM>2018"), 21, "<JIGYOUNENDOFROM>2017");
    lastYear.replace(lastYear.find("<JIGYOUNENDOTO>2019"), 19, "<JIGYOUNENDOTO>2018");
    ASSERT_EQ(ExportAs("0002", "0002.xml").exitCode, kWritten);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } others[] = {
        {"another-company.xml", ReadBytes(Out("0002.xml")),
         "holds the intermediate file of 医療法人"},
        {"last-year.xml", lastYear, "for 2017/04/01 to 2018/03/31"},
        {"unreadable.xml", "<?xml version=\"1.0\"?><REPORT/>", "cannot be read"},
    };
    for (const auto& c : others) {
        std::ofstream(Out(c.name)) << c.bytes;
        const CliRun refused = ExportAs("0001", c.name);
        EXPECT_EQ(refused.exitCode, kFailed) << c.name;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
        EXPECT_EQ(ReadBytes(Out(c.name)), c.bytes) << c.name;

        const CliRun forced = ExportAs("0001", c.name, {"--force"});
        EXPECT_EQ(forced.exitCode, kWritten) << forced.err;
        EXPECT_TRUE(ReadBytes(Out(c.name)) == written) << c.name;
    }
}

TEST_F(ExportCommand, AnEquityStatementThatDoesNotAgreeStopsWithInformationAndNoFile) {
    // A reason that has never been assigned and that no entry of the filing application's list
    // is spelt like stays unassigned, and the statement's check refuses its change.
    const fs::path data = DataSet("0001") / "qdacc.fdb";
    RunSqlAsOwner(
        data, "INSERT INTO KES_HENDOUKEISAN(REC,SORTKEY,JIYUU) "
              "SELECT 6,SORTKEY,'独自の積立' FROM KES_HENDOUKEISAN WHERE JIYUU='別途積立金の積立'");
    RunSqlAsOwner(data, "UPDATE KES_HENDOUKAMOKU SET REC=6 WHERE REC=3");
    const std::string lastGood = "<?xml version=\"1.0\"?><REPORT>the last good file</REPORT>";
    std::ofstream(Out("kept.xml")) << lastGood;
    // Told to replace the file, the stopped run still leaves it as it was.
    const CliRun run = ExportAs("0001", "kept.xml", {"--force"});
    EXPECT_EQ(run.exitCode, kStopped) << run.err;
    EXPECT_NE(run.err.find("株主資本等変動計算書に項目の不整合がありました。"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("※※　割り当てしない　※※"), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBytes(Out("kept.xml")) == lastGood);
}

TEST_F(ExportCommand, AFirstHalfWithAnEquityAccountMovedInBothHalvesStopsWithInformation) {
    // Treasury stock, bought in the tenth period, is now bought in the second as well: its
    // change record holds the year's total, from which the first half's cannot be told.
    const fs::path data = DataSet("0001") / "qdacc.fdb";
    RunSqlAsOwner(data, "INSERT INTO SIWAKE(REC,DENDATE,PERIODNO,KARI_KCODE,KASI_KCODE,KINGAKU) "
                        "SELECT MAX(REC)+1,DATE '2018-05-15',2,"
                        "(SELECT KCODE FROM KAMOKUMST WHERE KNAME='自己株式'),"
                        "(SELECT KCODE FROM KAMOKUMST WHERE KNAME='普通預金'),100000 FROM SIWAKE");
    const CliRun half = ExportAs("0001", "half.xml", {"--to", "7"});
    EXPECT_EQ(half.exitCode, kStopped) << half.err;
    EXPECT_NE(half.err.find("株主資本等変動計算書を作成できません。"), std::string::npos)
        << half.err;
    EXPECT_NE(half.err.find("勘定科目: 自己株式"), std::string::npos) << half.err;
    EXPECT_FALSE(fs::exists(Out("half.xml")));
    const CliRun year = ExportAs("0001", "year.xml");
    EXPECT_EQ(year.exitCode, kWritten) << year.err;
}

TEST_F(ExportCommand, ReleasesTheLogonOnEveryPathSoTheOperatorCanRunAgain) {
    // The logon registration of an operator still registered refuses the next logon.
    EXPECT_EQ(ExportAs("0005", "a.xml").exitCode, kFailed);
    EXPECT_EQ(Export({"--data", DataSet("0001").string(), "--out", "/proc/zr-export.xml",
                      "--operator", "11"},
                     {{"ZENOMU_PASSWORD", "demo"}})
                  .exitCode,
              kFailed);
    const CliRun first = ExportAs("0001", "b.xml");
    EXPECT_EQ(first.exitCode, kWritten) << first.err;
    // The password on the command line works as well as through the environment.
    const CliRun second = Export({"--data", DataSet("0001").string(), "--out",
                                  Out("c.xml").string(), "--operator", "11", "--password", "demo"},
                                 {});
    EXPECT_EQ(second.exitCode, kWritten) << second.err;
    EXPECT_TRUE(ReadBytes(Out("b.xml")) == ReadBytes(Out("c.xml")));
}

TEST_F(ExportCommand, PrintsWhatItWroteAndNeverThePassword) {
    const CliRun run = ExportAs("0001", "f.xml");
    ASSERT_EQ(run.exitCode, kWritten) << run.err;
    for (const char* expected :
         {"株式会社ゼノム製作所", "2018/04/01 - 2019/03/31",
          "BalanceSheet: ", "StatementChangesNetAssets: ", "資産の部  ", "当期純利益  "}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Amounts as show prints them, with thousands separators.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("当期純利益  [1-9][0-9]{0,2}(,[0-9]{3})+\n")))
        << run.out;
    EXPECT_EQ(run.out.find("demo"), std::string::npos);
    EXPECT_EQ(run.err.find("demo"), std::string::npos);
}

// The notes name the consumption-tax method of the statements in the file: a presentation
// other than the books' turns the method the books' notes name, and the review finds the note
// agreeing with the statements.
TEST_F(ExportCommand, TheNotesNameThePresentedTaxMethod) {
    const struct {
        const char* dataSet;
        const char* tax;
        const char* named;
        const char* notNamed;
    } cases[] = {
        {"0001", "included", "税込方式", "税抜方式"},
        {"0001", "excluded", "税抜方式", "税込方式"},
        {"0003", "excluded", "税抜方式", "税込方式"},
        {"0003", "included", "税込方式", "税抜方式"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataSet) + " --tax " + c.tax);
        const std::string file = Out(std::string(c.dataSet) + "-" + c.tax + ".xml").string();
        const CliRun run = Export({"--data", DataSet(c.dataSet).string(), "--out", file,
                                   "--operator", "11", "--password", "demo", "--tax", c.tax},
                                  {});
        ASSERT_EQ(run.exitCode, kWritten) << run.err;
        const std::string notes = Cp932ToUtf8(ReadBytes(file));
        EXPECT_NE(notes.find(c.named), std::string::npos);
        EXPECT_EQ(notes.find(c.notNamed), std::string::npos);
        EXPECT_EQ(run.out.find("[注意] "), std::string::npos) << run.out;
    }
}

TEST_F(ExportCommand, WithoutAPasswordInAScriptSaysItIsMissing) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"export", "--data", DataSet("0001").string(), "--out", Out("f.xml").string(), "--operator",
         "11"},
        {"list", "--operator", "11"}};
    for (const auto& words : commandLines) {
        const CliRun run = Run(words);
        EXPECT_EQ(run.exitCode, kFailed) << words[0];
        EXPECT_NE(run.err.find("the operator's password is missing"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << words[0];
    }
    EXPECT_FALSE(fs::exists(Out("f.xml")));
}

// On a terminal the command asks, and what is typed is not shown.
TEST_F(ExportCommand, AsksForThePasswordOnATerminalWithoutEcho) {
    const std::vector<std::string> words = {
        "export",     "--data", DataSet("0001").string(), "--out", Out("f.xml").string(),
        "--operator", "11"};
    const CliRun run = RunOnTerminal(words, "demo\n");
    EXPECT_EQ(run.exitCode, kWritten) << run.out;
    EXPECT_NE(run.out.find("Password for operator 11: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("demo"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(Out("f.xml")));

    // Interrupted while it asks, it ends at once as an interrupted command does.
    const CliRun interrupted = RunOnTerminal(words, "\x03");
    EXPECT_EQ(interrupted.exitCode, 128 + SIGINT) << interrupted.out;
    EXPECT_EQ(interrupted.out.find("Intermediate file written"), std::string::npos);
    EXPECT_EQ(interrupted.out.find("password is missing"), std::string::npos) << interrupted.out;
}

// The engine's lock folder is one of this user's or none: a name in the temp folder is one
// another account could make first.
TEST_F(ExportCommand, WithoutAFolderOfItsOwnForTheEngineItSaysWhatToSet) {
    const pid_t pid = Start(
        {"list"}, {{"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", "/proc/no-home"}},
        "unset FIREBIRD_LOCK; ");
    const CliRun run = Finish(pid, std::chrono::seconds(120));
    EXPECT_EQ(run.exitCode, kFailed) << run.out << run.err;
    EXPECT_NE(run.err.find("lock folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
}

// A data set folder that does not exist is said as such, not as the database engine's I/O error.
TEST_F(ExportCommand, AFolderThatDoesNotExistHoldsNoDataSet) {
    const fs::path missing = DataSet("9999");
    const CliRun run = Export({"--data", missing.string(), "--operator", "11", "--out",
                               Out("9999.xml").string()});
    EXPECT_EQ(run.exitCode, kFailed) << run.out;
    EXPECT_NE(run.err.find("there is no data set in " + missing.string()), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("I/O error"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Out("9999.xml")));
}

TEST_F(ExportCommand, HelpNamesTheTaxChoicesAsWords) {
    const CliRun run = Run({"export", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("excluded|included"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("->"), std::string::npos) << run.out;
}

class GoldenReference : public CliTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenReference, IsWrittenByteForByte) {
    const GoldenCase& entry = GetParam();
    const CliRun run = ExportAs(entry.dataSet, entry.name + ".xml", entry.options);
    ASSERT_EQ(run.exitCode, kWritten) << run.err;
    const fs::path reference = zr::test::GoldenFile(entry.name);
    ASSERT_TRUE(fs::exists(reference)) << reference << " is missing: scripts/update-golden.sh";
    EXPECT_TRUE(ReadBytes(Out(entry.name + ".xml")) == ReadBytes(reference))
        << Out(entry.name + ".xml") << " differs from " << reference
        << " (after an intended change: scripts/update-golden.sh, then read the diff)";
    // The summary tells what the checks of the written file found; the file stays either way.
    EXPECT_NE(run.out.find("検算: 一致 "), std::string::npos) << run.out;
    std::size_t failedLines = 0;
    for (std::size_t at = run.out.find("[不一致] "); at != std::string::npos;
         at = run.out.find("[不一致] ", at + 1)) {
        ++failedLines;
    }
    EXPECT_EQ(failedLines, GoldenFaults().at(entry.name).size()) << run.out;
    // The same checks as show's of the same file.
    const CliRun shown = Run({"show", Out(entry.name + ".xml").string()});
    const std::size_t summary = shown.out.rfind("検算: 一致 ");
    ASSERT_NE(summary, std::string::npos) << shown.out;
    EXPECT_NE(run.out.find(shown.out.substr(summary)), std::string::npos)
        << run.out << "\n"
        << shown.out.substr(summary);
}

INSTANTIATE_TEST_SUITE_P(, GoldenReference, ::testing::ValuesIn(Golden().cases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = "DataSet" + info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The reviewed files come from "sample create" with the seed and journal size of cases.txt
// (scripts/update-golden.sh), the copies the tests export from from the generator itself: both
// have to make the same installation.
TEST_F(ExportCommand, SampleCreateMakesTheInstallationOfTheReviewedFiles) {
    const fs::path made = Out("made");
    const CliRun create = Run({"sample", "create", "--appdata", made.string(), "--seed",
                               Golden().seed, "--journal-lines", Golden().journalLines});
    ASSERT_EQ(create.exitCode, 0) << create.err;
    const GoldenCase& first = Golden().cases.front();
    std::vector<std::string> words = {"export",
                                      "--data",
                                      (made / "tavrel/quendazaimu/data" / first.dataSet).string(),
                                      "--out",
                                      Out("made.xml").string(),
                                      "--operator",
                                      "11"};
    words.insert(words.end(), first.options.begin(), first.options.end());
    const CliRun run = Run(words, {{"ZENOMU_APPDATA", made.string()}, {"ZENOMU_PASSWORD", "demo"}});
    ASSERT_EQ(run.exitCode, kWritten) << run.err;
    EXPECT_TRUE(ReadBytes(Out("made.xml")) == ReadBytes(zr::test::GoldenFile(first.name)));
}

// A sample create killed outright leaves its half-built installation beside the place of the
// real one; the next run removes it.
TEST_F(ExportCommand, SampleCreateRemovesWhatAKilledRunLeft) {
    const fs::path appData = Out("office");
    const std::vector<std::string> create = {"sample",         "create",          "--appdata",
                                             appData.string(), "--journal-lines", "200"};
    const pid_t pid = Start(create);
    const fs::path staging =
        appData / "tavrel" / (".quendazaimu.new-" + std::to_string(pid)) / "data";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(staging) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ASSERT_EQ(Finish(pid, std::chrono::seconds(60)).signal, SIGKILL);
    ASSERT_TRUE(fs::exists(staging)) << "killed before it began to build";

    const CliRun again = Run(create);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(FolderEntries(appData / "tavrel"), std::vector<std::string>{"quendazaimu"});
}

// Users name folders after their clients. The environment's locale does not matter: the
// program's names are UTF-8.
TEST_F(ExportCommand, InstallationAndDataInFoldersWithJapaneseNamesWork) {
    const fs::path appData = Out("顧客 株式会社ゼノム");
    const CliRun create =
        Run({"sample", "create", "--appdata", appData.string(), "--journal-lines", "200"},
            {{"LC_ALL", "C"}});
    ASSERT_EQ(create.exitCode, 0) << create.err;
    const fs::path data = appData / "tavrel/quendazaimu/data/0001";
    for (const bool server : {false, true}) {
        if (server) {
            ZR_REQUIRE_SERVER();
            for (const auto& entry : fs::recursive_directory_iterator(appData)) {
                fs::permissions(entry.path(), fs::perms::all);
            }
        }
        const fs::path out = appData / (server ? "決算 サーバー.xml" : "決算.xml");
        std::vector<std::string> words = {"export",     "--data",     data.string(), "--out",
                                          out.string(), "--operator", "11"};
        if (server) {
            words.insert(words.end(), {"--server", "localhost"});
        }
        for (const char* locale : {"C", "C.UTF-8"}) {
            const CliRun run = Run(words, {{"ZENOMU_APPDATA", appData.string()},
                                           {"ZENOMU_PASSWORD", "demo"},
                                           {"LC_ALL", locale}});
            EXPECT_EQ(run.exitCode, 0) << (server ? "server " : "") << locale << "\n" << run.err;
            EXPECT_TRUE(fs::exists(out)) << out;
        }
    }
    EXPECT_TRUE(ReadBytes(appData / "決算.xml") == ReadBytes(appData / "決算 サーバー.xml"));
}

TEST_F(ExportCommand, ThroughTheServerWritesWhatStandAloneWrites) {
    ZR_REQUIRE_SERVER();
    const CliRun standAlone = ExportAs("0001", "sa.xml");
    ASSERT_EQ(standAlone.exitCode, kWritten) << standAlone.err;
    const CliRun server = ExportAs("0001", "cs.xml", {"--server", "localhost"});
    ASSERT_EQ(server.exitCode, kWritten) << server.err;
    EXPECT_TRUE(ReadBytes(Out("sa.xml")) == ReadBytes(Out("cs.xml")));
}

} // namespace
} // namespace zr::test
