/*
 * Lays out the data sets kept on the installation's share. Each is created in staging under
 * share/<code>, but its data-list row points at dataRoot/share. MakeDataSet creates one database,
 * rewrites its code and merge setting in one transaction, then reads the summary back and writes
 * the information file from it. AddSharedDataSet adds a plain shared set. BuildSharedDataSets adds
 * one plain set and a merged parent, whose children go into the parent's entry rather than into
 * dataList itself.
 */
#include "sample/SharedDataSets.h"

#include "data/database/DataInfoFile.h"
#include "data/install/DbCredentials.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace zr::sample {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShareFolder = "share";
// gassan values: 1 marks a merged parent and 10 each of its children.
constexpr int kMergedParent = 1;
constexpr int kMergedChild = 10;

// The data set of profile in folder, under the data-list code given; merged parents and
// children say so in their settings and information files.
DataSetSummary MakeDataSet(const fs::path& folder, const DataSetFileNames& names,
                           const DataSetProfile& profile, std::uint32_t seed,
                           const std::string& code, int mergeKind,
                           int journalLines = kSmallJournalLines) {
    fs::create_directories(folder);
    const fs::path fdb = folder / names.dataFile;
    CreateDataSetDatabase(fdb, profile, seed, journalLines);
    {
        fb::Connection connection;
        connection.Attach(fdb.string(), kDefaultDbUser, "");
        fb::Transaction transaction(connection, fb::TransactionKind::Consistency);
        transaction.Start();
        fb::Query rename(transaction);
        // Row REC=1 of ACCDEF1 holds SCODE1, which the summary reads back as code. Plain sets get
        // the four-digit REC here, and children get "<parent>-<row>".
        rename.Prepare("UPDATE ACCDEF1 SET SCODE1=:SCODE1 WHERE REC=1");
        rename.SetString("SCODE1", code);
        rename.Execute();
        fb::Query merge(transaction);
        merge.Prepare("UPDATE ACCREG SET ATEXT=:ATEXT "
                      "WHERE AGROUP='基本設定' AND ACODE='合算データ区分'");
        // Only a merged parent gets 1; plain sets and children get 0.
        merge.SetString("ATEXT", std::to_string(mergeKind == kMergedParent ? 1 : 0));
        merge.Execute();
        transaction.Commit();
        connection.Detach();
    }
    const DataSetSummary summary = ReadDataSetSummary(fdb);
    // The information file's merge argument follows the same rule, so a child's information file
    // is not marked as merged.
    WriteDataInfoFile(folder / names.dataIniFile,
                      DataInformationOf(summary, mergeKind == kMergedParent ? 1 : 0));
    return summary;
}

} // namespace

SampleInstallation::SharedDataSet AddSharedDataSet(const fs::path& staging,
                                                   const fs::path& dataRoot, std::uint32_t seed,
                                                   const DataSetFileNames& names,
                                                   const DataSetProfile& profile, int journalLines,
                                                   int rec, std::vector<DataListEntry>& dataList) {
    // The four-digit REC is both the folder name and the database code, e.g. REC 6 gives "0006"
    // for both.
    const std::string code = DataListCode(rec);
    DataListEntry shared;
    shared.rec = rec;
    shared.folder = dataRoot / kShareFolder / code;
    // Built under staging but recorded at dataRoot, with mergeKind 0, so it is a plain shared set.
    shared.summary =
        MakeDataSet(staging / kShareFolder / code, names, profile, seed, code, 0, journalLines);
    shared.netDrive = 1;
    SampleInstallation::SharedDataSet made{
        rec, shared.folder, dataRoot / "data" / code, shared.summary.shougou, 0, {}};
    dataList.push_back(std::move(shared));
    return made;
}

std::vector<SampleInstallation::SharedDataSet>
BuildSharedDataSets(const fs::path& staging, const fs::path& dataRoot, std::uint32_t seed,
                    const DataSetFileNames& names, int firstRec,
                    std::vector<DataListEntry>& dataList) {
    const SharedProfiles profiles = SharedSampleDataSets();
    const fs::path building = staging / kShareFolder;
    const fs::path share = dataRoot / kShareFolder;
    const fs::path sysDir = dataRoot / "data";
    std::vector<SampleInstallation::SharedDataSet> made;

    // The plain shared set takes firstRec and the merged parent takes firstRec + 1.
    made.push_back(AddSharedDataSet(staging, dataRoot, seed, names, profiles.shared,
                                    kSmallJournalLines, firstRec, dataList));

    const int mergedRec = firstRec + 1;
    const std::string mergedCode = DataListCode(mergedRec);
    DataListEntry merged;
    merged.rec = mergedRec;
    merged.folder = share / mergedCode;
    merged.summary =
        MakeDataSet(building / mergedCode, names, profiles.merged, seed, mergedCode, kMergedParent);
    merged.netDrive = 1;
    merged.gassan = kMergedParent;
    SampleInstallation::SharedDataSet mergedMade{
        mergedRec, merged.folder, sysDir / mergedCode, merged.summary.shougou, kMergedParent, {}};
    // Members take these rows by index, so row numbers exist for two members.
    constexpr int kMemberRows[] = {1, 3};
    for (std::size_t i = 0; i < profiles.merged.members.size(); ++i) {
        const int rowNo = kMemberRows[i];
        const std::string part = std::to_string(rowNo);
        DataListEntry child;
        // Children carry the parent's REC, and rowNo tells them apart in CHILD_DATALIST.
        child.rec = mergedRec;
        child.folder = merged.folder / part;
        child.summary = MakeDataSet(building / mergedCode / part, names, profiles.merged.members[i],
                                    seed, mergedCode + "-" + part, kMergedChild);
        child.netDrive = 1;
        child.gassan = kMergedChild;
        child.rowNo = rowNo;
        mergedMade.children.push_back(child.folder);
        merged.children.push_back(std::move(child));
    }
    // A child folder whose data set was never made or has been removed.
    fs::create_directories(building / mergedCode / "2");
    made.push_back(std::move(mergedMade));
    // Only the parent is appended to dataList. Its children travel inside it and are written by
    // CreateSystemDatabase as child rows.
    dataList.push_back(std::move(merged));
    return made;
}

} // namespace zr::sample
