/*
 * Checks that CreateSampleInstallation builds, below a given app-data folder, a home folder with
 * ini, log, temp and data subfolders, a system database, a settings file, a registry file and one
 * data set per sample entry, and that all of these agree with each other. Options gives every test
 * the same journal size and seed, so two runs differ only in target folder and force. HomeDir
 * takes the expected home folder name from the app info beside the test executable. Later tests
 * check operator rights in each data set and that one seed reproduces identical journals. The last
 * two check that an existing target or one that cannot be written is refused with a SampleError
 * and leaves no stray files.
 */
#include "sample/SampleInstallation.h"

#include "data/install/AppInfo.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "platform/SystemPaths.h"
#include "sample/SystemDatabase.h"
#include "support/TestFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace zr::sample {
namespace {

namespace fs = std::filesystem;

// Small enough to keep the suite quick, big enough to span every period.
constexpr int kJournalLines = 200;
// SameSeedGivesTheSameJournals relies on this fixed seed: two installations built with it must
// hold equal journal rows.
constexpr std::uint32_t kSeed = 7;

// force defaults to false, so building over an existing home folder must fail unless a test asks
// for replacement.
SampleOptions Options(const fs::path& appData, bool force = false) {
    SampleOptions options;
    options.appDataDir = appData;
    options.journalLines = kJournalLines;
    options.seed = kSeed;
    options.force = force;
    return options;
}

// EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a function that
// returns a value; if loading fails, the test is marked failed and the field is returned as it
// stands.
std::string HomeDir() {
    TAppInfoRec appInfo;
    EXPECT_EQ(LoadAppInfo(ExecutableDir(), appInfo), kAppInfoLoaded);
    return appInfo.Zaimu.HomeDir;
}

// Every journal row in order, every column as text.
std::vector<std::string> JournalRows(const fs::path& fdbFile) {
    fb::Connection connection;
    connection.Attach(fdbFile.string(), "SYSDBA", "");
    fb::Transaction transaction(connection);
    transaction.Start();
    fb::Query query(transaction);
    // Ordering by REC makes the row lists of two databases comparable whatever order the rows were
    // stored in.
    query.Prepare("SELECT * FROM SIWAKE ORDER BY REC");
    query.Open();
    std::vector<std::string> rows;
    while (query.Next()) {
        std::string row;
        for (unsigned i = 0; i < query.FieldCount(); ++i) {
            // A '|' after each field keeps neighbouring values apart: "1","23" gives "1|23|" while
            // "12","3" gives "12|3|".
            row += query.Fields(i).AsString() + '|';
        }
        rows.push_back(row);
    }
    return rows;
}

// Whatever the outcome, nothing may be left beside the installation's place.
void ExpectNoLeftoversBeside(const fs::path& dataRoot) {
    // Each entry in the parent folder other than the data root fails the check, so any temporary
    // or staging folder the creator leaves beside its target is reported by path.
    for (const auto& entry : fs::directory_iterator(dataRoot.parent_path())) {
        EXPECT_EQ(entry.path(), dataRoot) << "left behind: " << entry.path();
    }
}

// Folders, settings and registry as the programs look for them, and a data list, folders and
// information files that tell the same story: the programs find a data set's list row from its
// folder (…/data/0003 is REC 3).
TEST(SampleInstallationTest, CreatesACompleteInstallation) {
    test::TestFolder folder;
    // The fresh test folder serves as appDataDir, and the expected root is that folder plus the
    // home folder name from the app info.
    const SampleInstallation installation = CreateSampleInstallation(Options(folder.Path()));
    const fs::path root = folder.Path() / HomeDir();
    EXPECT_EQ(installation.dataRoot, root);
    EXPECT_EQ(installation.sysDir, root / "data");
    for (const char* folder : {"ini", "log", "temp", "data"}) {
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    }
    EXPECT_TRUE(fs::is_regular_file(root / "data" / "qdaccdef.fdb"));
    ExpectNoLeftoversBeside(root);

    // The LOCAL and SERVER sections must both point SYSDIR at the data folder; only SERVER names a
    // host.
    const IniFile local(root / "ini" / "qdzaimu.ini");
    EXPECT_EQ(local.ReadString("LOCAL", "HOSTNAME"), "");
    EXPECT_EQ(local.ReadString("LOCAL", "SYSDIR"), (root / "data").string());
    EXPECT_EQ(local.ReadString("SERVER", "HOSTNAME"), "localhost");
    EXPECT_EQ(local.ReadString("SERVER", "SYSDIR"), (root / "data").string());
    EXPECT_EQ(local.ReadString("SERVER", "USER"), "QUENDA");
    EXPECT_EQ(local.ReadString("APPLICATION", "CONNECT"), "0");

    // Exactly one product subkey may exist under the vendor key, and its Product and Version
    // values must match.
    const RegistryStore registry(root / "ini" / "registry.ini");
    EXPECT_EQ(registry.SubKeys("SOFTWARE\\Tavrel"), std::vector<std::string>{"QdZaimu0901"});
    EXPECT_EQ(registry.ReadString("SOFTWARE\\Tavrel\\QdZaimu0901", "Product"), "クエンダ財務");
    EXPECT_EQ(registry.ReadString("SOFTWARE\\Tavrel\\QdZaimu0901", "Version"), "9.1.0");

    // ASSERT stops the test here if the count differs, so the per-set checks below run only
    // against the full list.
    ASSERT_EQ(installation.dataSets.size(), SampleDataSets().size());
    fb::Connection connection;
    connection.Attach((installation.sysDir / "qdaccdef.fdb").string(), "SYSDBA", "");
    fb::Transaction transaction(connection);
    transaction.Start();
    // One prepared statement serves every data set: each pass binds REC, opens, reads one row and
    // closes, and the Close is needed before the next Open.
    fb::Query row(transaction);
    row.Prepare("SELECT PASNAME,SHOUGOU,DATATYPE,NENDO,KISHU,VER_TEXT FROM DATALIST "
                "WHERE REC=:REC AND GROUPID=10000");
    for (const auto& dataSet : installation.dataSets) {
        SCOPED_TRACE(dataSet.folder.string());
        char code[8];
        // "%.4d" pads REC to four digits, so REC 3 gives "0003"; the data set's folder must carry
        // exactly this name.
        std::snprintf(code, sizeof code, "%.4d", dataSet.rec);
        EXPECT_EQ(dataSet.folder, installation.sysDir / code);
        EXPECT_TRUE(fs::is_regular_file(dataSet.folder / "qdacc.fdb"));

        const IniFile info(dataSet.folder / "qdacc.ini");
        // The default of 0 makes a missing key fail the check rather than pass it.
        EXPECT_EQ(info.ReadInteger("DATASTS", "STATUS", 0), 1);
        EXPECT_EQ(info.ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);

        row.SetInt("REC", dataSet.rec);
        row.Open();
        ASSERT_TRUE(row.Next());
        EXPECT_EQ(row.FieldByName("PASNAME").AsString(), dataSet.folder.string());
        EXPECT_EQ(row.FieldByName("SHOUGOU").AsString(), info.ReadString("DATAINFO", "SHOUGOU"));
        EXPECT_EQ(row.FieldByName("DATATYPE").AsInt(), info.ReadInteger("DATAINFO", "DATAKBN", 0));
        EXPECT_EQ(row.FieldByName("NENDO").AsInt(), info.ReadInteger("DATAINFO", "NENDO", 0));
        // The info file holds the start date as text, so the list's date is formatted with slashes
        // before the comparison.
        EXPECT_EQ(row.FieldByName("KISHU").AsDate().FormatSlashed(),
                  info.ReadString("DATAINFO", "KISHU"));
        EXPECT_EQ(row.FieldByName("VER_TEXT").AsString(), info.ReadString("DATAINFO", "VERSION1"));
        // A positive SIWAKE count in the info file shows that every data set received journal
        // rows.
        EXPECT_GT(info.ReadInteger("DATAINFO", "SIWAKE", 0), 0);
        row.Close();
    }
}

// Operator 12 (job level 1) may open data set 0001 only; operator 11 (job level 9) needs no
// rights rows. The rights check runs in the data set with the operator code the program holds.
TEST(SampleInstallationTest, ClerkHasRightsToTheFirstDataSetOnly) {
    test::TestFolder folder;
    const SampleInstallation installation = CreateSampleInstallation(Options(folder.Path()));
    {
        fb::Connection system;
        system.Attach((installation.sysDir / "qdaccdef.fdb").string(), "SYSDBA", "");
        fb::Transaction transaction(system);
        transaction.Start();
        fb::Query allRights(transaction);
        allRights.Prepare("SELECT RESERVE1 FROM SYSTEMINI WHERE REC=20");
        allRights.Open();
        ASSERT_TRUE(allRights.Next());
        // The system database's SYSTEMINI row 20 must exist and hold 0 in RESERVE1.
        EXPECT_EQ(allRights.Fields(0).AsInt(), 0);
    }
    for (const auto& dataSet : installation.dataSets) {
        fb::Connection connection;
        connection.Attach((dataSet.folder / "qdacc.fdb").string(), "SYSDBA", "");
        fb::Transaction transaction(connection);
        transaction.Start();
        fb::Query rights(transaction);
        // Because of the inner join, a row comes back only when the operator has both a rights row
        // and a license row in that data set.
        rights.Prepare("SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                       "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
                       "WHERE OD.OPCODE=:OPCODE");
        // The operator code as the program holds it: the sample group id times 10000, plus login
        // code 12.
        rights.SetInt("OPCODE", kSampleGroupId * 10000 + 12);
        rights.Open();
        // Next() must return true only for the data set with REC 1 and false for every other one.
        EXPECT_EQ(rights.Next(), dataSet.rec == 1) << dataSet.folder;
    }
}

TEST(SampleInstallationTest, SameSeedGivesTheSameJournals) {
    test::TestFolder folder;
    // Both installations go into sibling folders, a and b. They are compared index by index, so
    // the data sets must also come out in the same order.
    const SampleInstallation first = CreateSampleInstallation(Options(folder.Path() / "a"));
    const SampleInstallation again = CreateSampleInstallation(Options(folder.Path() / "b"));
    ASSERT_EQ(again.dataSets.size(), first.dataSets.size());
    for (std::size_t i = 0; i < again.dataSets.size(); ++i) {
        const auto rows = JournalRows(first.dataSets[i].folder / "qdacc.fdb");
        // Requiring rows keeps two empty journals from passing as equal.
        EXPECT_FALSE(rows.empty());
        EXPECT_EQ(JournalRows(again.dataSets[i].folder / "qdacc.fdb"), rows)
            << again.dataSets[i].folder;
    }
}

TEST(SampleInstallationInputTest, ExistingInstallationIsReplacedOnlyWithForce) {
    test::TestFolder folder;
    const fs::path dataRoot = folder.Path() / HomeDir();
    // A data folder holding a marker file stands in the way as an existing installation.
    fs::create_directories(dataRoot / "data");
    const fs::path marker = dataRoot / "data" / "marker.txt";
    std::ofstream(marker) << "kept";

    // Without force the call must throw AlreadyExists, name the root in its message, keep the
    // marker and create nothing beside the root.
    try {
        CreateSampleInstallation(Options(folder.Path()));
        ADD_FAILURE() << "an existing installation was replaced without --force";
    } catch (const SampleError& error) {
        EXPECT_EQ(error.GetKind(), SampleError::Kind::AlreadyExists);
        EXPECT_NE(std::string(error.what()).find(dataRoot.string()), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(marker));
    ExpectNoLeftoversBeside(dataRoot);

    // With force the same target is replaced: the marker is gone and a new system database is in
    // place.
    const SampleInstallation replaced = CreateSampleInstallation(Options(folder.Path(), true));
    EXPECT_EQ(replaced.dataRoot, dataRoot);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(fs::is_regular_file(replaced.sysDir / "qdaccdef.fdb"));
    ExpectNoLeftoversBeside(dataRoot);
}

TEST(SampleInstallationInputTest, FolderThatCannotBeWrittenIsRefusedCleanly) {
    test::TestFolder folder;
    // Root may write anywhere, but not below a regular file.
    const fs::path blocker = folder.Path() / "plain-file";
    std::ofstream(blocker) << "x";
    try {
        // No process can create a folder below a regular file, so this target fails whatever the
        // user's rights are.
        CreateSampleInstallation(Options(blocker / "appdata"));
        ADD_FAILURE() << "an installation below a regular file was reported as made";
    } catch (const SampleError& error) {
        EXPECT_EQ(error.GetKind(), SampleError::Kind::NotWritable);
    }
    EXPECT_TRUE(fs::is_regular_file(blocker));
    // Exactly one entry, the blocker, may remain in the test folder, so a refused run has created
    // nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace zr::sample
