#include "sample/SharedDataSets.h"

#include "data/DataInfoFile.h"
#include "data/DbCredentials.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <cstdio>

namespace zr::sample {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShareFolder = "share";
constexpr int kMergedParent = 1;
constexpr int kMergedChild = 10;

struct Naming {
    std::string code;
    std::string companyName;
    std::string entryName;
};

std::string RecCode(int rec) {
    char code[16];
    std::snprintf(code, sizeof code, "%.4d", rec);
    return code;
}

// A copy of the source database renamed to naming; merged parents say so in their settings.
DataSetSummary CopyDataSet(const fs::path& sourceFdb, const fs::path& folder,
                           const DataSetFileNames& names, const Naming& naming, int mergeKind) {
    fs::create_directories(folder);
    const fs::path fdb = folder / names.dataFile;
    fs::copy_file(sourceFdb, fdb);
    {
        fb::Connection connection;
        connection.Attach(fdb.string(), kDefaultDbUser, "");
        fb::Transaction transaction(connection, fb::TransactionKind::Consistency);
        transaction.Start();
        fb::Query rename(transaction);
        rename.Prepare("UPDATE ACCDEF1 SET SCODE1=:SCODE1,SHOUGOU=:SHOUGOU,ENTTEXT=:ENTTEXT "
                       "WHERE REC=1");
        rename.SetString("SCODE1", naming.code);
        rename.SetString("SHOUGOU", naming.companyName);
        rename.SetString("ENTTEXT", naming.entryName);
        rename.Execute();
        fb::Query merge(transaction);
        merge.Prepare("UPDATE ACCREG SET ATEXT=:ATEXT "
                      "WHERE AGROUP='基本設定' AND ACODE='合算データ区分'");
        merge.SetString("ATEXT", std::to_string(mergeKind == kMergedParent ? 1 : 0));
        merge.Execute();
        transaction.Commit();
        connection.Detach();
    }
    const DataSetSummary summary = ReadDataSetSummary(fdb);
    WriteDataInfoFile(folder / names.dataIniFile,
                      DataInformationOf(summary, mergeKind == kMergedParent ? 1 : 0));
    return summary;
}

} // namespace

std::vector<SampleInstallation::SharedDataSet>
BuildSharedDataSets(const fs::path& staging, const fs::path& dataRoot, const fs::path& sourceFdb,
                    const DataSetFileNames& names, int firstRec,
                    std::vector<DataListEntry>& dataList) {
    const fs::path building = staging / kShareFolder;
    const fs::path share = dataRoot / kShareFolder;
    const fs::path sysDir = dataRoot / "data";
    std::vector<SampleInstallation::SharedDataSet> made;

    const int sharedRec = firstRec;
    const std::string sharedCode = RecCode(sharedRec);
    DataListEntry shared;
    shared.rec = sharedRec;
    shared.folder = share / sharedCode;
    shared.summary =
        CopyDataSet(sourceFdb, building / sharedCode, names,
                    {sharedCode, "株式会社ゼノム共有", "ゼノム共有（共有サーバー）"}, 0);
    shared.netDrive = 1;
    made.push_back({sharedRec, shared.folder, sysDir / sharedCode, shared.summary.shougou, 0, {}});
    dataList.push_back(std::move(shared));

    const int mergedRec = firstRec + 1;
    const std::string mergedCode = RecCode(mergedRec);
    DataListEntry merged;
    merged.rec = mergedRec;
    merged.folder = share / mergedCode;
    merged.summary =
        CopyDataSet(sourceFdb, building / mergedCode, names,
                    {mergedCode, "ゼノムグループ", "ゼノムグループ（合算）"}, kMergedParent);
    merged.netDrive = 1;
    merged.gassan = kMergedParent;
    SampleInstallation::SharedDataSet mergedMade{
        mergedRec, merged.folder, sysDir / mergedCode, merged.summary.shougou, kMergedParent, {}};
    const struct {
        int rowNo;
        const char* companyName;
    } members[] = {{1, "ゼノムグループ本店"}, {3, "ゼノムグループ支店"}};
    for (const auto& member : members) {
        const std::string part = std::to_string(member.rowNo);
        DataListEntry child;
        child.rec = mergedRec;
        child.folder = merged.folder / part;
        child.summary = CopyDataSet(
            sourceFdb, building / mergedCode / part, names,
            {mergedCode + "-" + part, member.companyName, member.companyName}, kMergedChild);
        child.netDrive = 1;
        child.gassan = kMergedChild;
        child.rowNo = member.rowNo;
        mergedMade.children.push_back(child.folder);
        merged.children.push_back(std::move(child));
    }
    // A child folder whose data set was never made or has been removed.
    fs::create_directories(building / mergedCode / "2");
    made.push_back(std::move(mergedMade));
    dataList.push_back(std::move(merged));
    return made;
}

} // namespace zr::sample
