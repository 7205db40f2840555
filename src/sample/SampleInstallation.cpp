/*
 * Builds a complete demo accounting installation in a staging folder beside its final place, then
 * swaps it in. CreateSampleInstallation reads the folder and file names from the application
 * information beside the executable, refuses a non-empty target unless forced, and then calls
 * StagingPlace, MakeStagingFolder, Build and MoveIntoPlace in that order. Each staging folder has
 * a mark file that its run holds, and later runs treat unheld marks as leftovers of runs that
 * died. Build makes the local, shared and client data sets while collecting their data-list rows.
 * Only then does it write the system database that lists them, followed by the settings and
 * registry files.
 */
#include "sample/SampleInstallation.h"

#include "data/database/DataInfoFile.h"
#include "data/install/AppInfo.h"
#include "data/install/DbCredentials.h"
#include "data/install/LocalSettings.h"
#include "data/install/SystemDef.h"
#include "platform/RegistryStore.h"
#include "platform/RunMark.h"
#include "platform/SystemPaths.h"
#include "sample/ClientDataSets.h"
#include "sample/SharedDataSets.h"
#include "sample/SystemDatabase.h"

#include <exception>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zr::sample {
namespace fs = std::filesystem;
namespace {

// The installed accounting product as the registry announces it: a subkey of the product code
// followed by the major and minor version as two digits each.
constexpr const char* kProductKeySuffix = "0901";
// The Version value that WriteRegistry stores under the product key.
constexpr const char* kProductVersion = "9.1.0";

// The SERVER connection reaches the same system folder through a Firebird server on this
// machine.
constexpr const char* kLocalServerHost = "localhost";

// Names taken from the Zaimu section of the application information, plus the registry key built
// from it.
struct Names {
    std::string homeDir;
    std::string appName;
    std::string sysFile;
    std::string dataFile;
    std::string dataIniFile;
    std::string productKey;
    std::string productName;
};

// Loads the application information file from the executable's folder. Any result other than
// kAppInfoLoaded ends the run as Failed and names the file it looked for.
Names ReadNames() {
    TAppInfoRec appInfo;
    const fs::path exeDir = ExecutableDir();
    if (LoadAppInfo(exeDir, appInfo) != kAppInfoLoaded) {
        throw SampleError(SampleError::Kind::Failed,
                          "cannot read " + (exeDir / kAppInfoFileName).string());
    }
    const auto& z = appInfo.Zaimu;
    // The brace order follows the fields of Names: homeDir, appName, sysFile (from DataDefFile),
    // dataFile, dataIniFile, productKey (application key, a backslash, the Zaimu key and the
    // suffix) and productName (from AppTitle).
    return Names{z.HomeDir,     z.AppName,
                 z.DataDefFile, z.DataFile,
                 z.DataIniFile, appInfo.Application.RegKey + "\\" + z.RegKey + kProductKeySuffix,
                 z.AppTitle};
}

// True only for an existing directory with no entries. Any filesystem error counts as not empty,
// so a folder that cannot be read is treated as an existing installation unless force is given.
bool IsEmptyFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}

// For a dataRoot ending in Home this gives ".Home.new-", and a run's folder appends its pid, e.g.
// ".Home.new-4242".
std::string StagingPrefix(const fs::path& dataRoot) {
    return "." + dataRoot.filename().string() + ".new-";
}

// A staging folder's mark beside it, held by its run while the folder is there.
fs::path StagingMark(const fs::path& staging) {
    // The mark is a sibling file, e.g. ".Home.new-4242.mark", not a file inside the folder, so
    // removing the folder leaves the mark to be removed on its own.
    return staging.string() + ".mark";
}

// The staging folders in parent of runs that ended before they could remove them (killed
// outright, a power cut): this user's folders whose mark no process holds.
void RemoveAbandonedStaging(const fs::path& parent, const std::string& prefix) {
    // An error while listing parent ends the scan quietly; any leftovers wait for a later run.
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path folder = entry->path();
        const std::string name = folder.filename().string();
        // lstat is used so that a symbolic link with a matching name is not followed. Only real
        // directories owned by the effective user go on to the mark check.
        struct stat info {};
        if (name.rfind(prefix, 0) != 0 || ::lstat(folder.c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        RunMark mark(StagingMark(folder));
        // Only a present, non-empty result removes the folder and then its mark; an empty or
        // absent result leaves both. MakeStagingFolder always writes a pid line into the mark it
        // holds.
        const std::optional<std::string> left = mark.LockAbandoned();
        if (left && !left->empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            mark.Remove();
        }
    }
}

// A folder beside the installation's place, so that moving it in is a rename on one file
// system. The leftovers of runs that ended before they removed theirs go first.
fs::path StagingPlace(const fs::path& dataRoot) {
    // Creates the parent of dataRoot when needed. An error, or a parent that is not a directory,
    // is reported as NotWritable.
    const fs::path parent = dataRoot.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    if (error || !fs::is_directory(parent)) {
        throw SampleError(SampleError::Kind::NotWritable,
                          "cannot create the folder " + parent.string() + ": " +
                              (error ? error.message() : "not a folder"));
    }
    // Cleanup runs before this run's name is chosen. A leftover that happens to carry this pid is
    // cleared anyway by remove_all in MakeStagingFolder.
    RemoveAbandonedStaging(parent, StagingPrefix(dataRoot));
    return parent / (StagingPrefix(dataRoot) + std::to_string(getpid()));
}

// Makes the staging folder once its mark is held, so that a later run knows it from a folder
// being built.
void MakeStagingFolder(const fs::path& staging, RunMark& mark) {
    // The mark is held before the folder exists, so a run scanning at the same moment finds a held
    // mark beside any folder being built.
    mark.Hold("pid=" + std::to_string(getpid()) + "\n");
    std::error_code error;
    // Clears a folder of the same name, such as one left by an earlier process that had this pid.
    fs::remove_all(staging, error);
    // create_directory returns false when the path is already there. Either that or an error
    // releases the mark and ends the run as NotWritable.
    if (!fs::create_directory(staging, error) || error) {
        mark.Remove();
        throw SampleError(SampleError::Kind::NotWritable, "cannot write in " +
                                                              staging.parent_path().string() +
                                                              ": " + error.message());
    }
}

// Writes the stand-alone local settings with the default database user. It then records the SERVER
// connection to the same sysDir through the local host.
void WriteLocalSettings(const fs::path& iniFile, const fs::path& sysDir) {
    TSystemDef systemDef;
    systemDef.IniFile = iniFile.string();
    systemDef.SysDir = sysDir.string();
    systemDef.DbUser = kDefaultDbUser;
    systemDef.DbPassword = kDefaultDbPassword;
    WriteDefaultLocalSettings(systemDef, EnvKind::StandAlone);

    WriteServerPlace(systemDef, kLocalServerHost, sysDir.string());
}

// Registry values go into a store file inside the ini folder: Product holds the application title
// and Version the fixed version text.
void WriteRegistry(const fs::path& iniDir, const Names& names) {
    RegistryStore registry(iniDir / RegistryStore::kFileName);
    registry.WriteString(names.productKey, "Product", names.productName);
    registry.WriteString(names.productKey, "Version", kProductVersion);
}

// Builds everything below staging as if it stood at dataRoot.
SampleInstallation Build(const fs::path& staging, const fs::path& dataRoot, const Names& names,
                         const SampleOptions& options) {
    // create_directory without an error code throws on failure, and CreateSampleInstallation turns
    // that into Failed.
    for (const char* folder : {"ini", "log", "temp", "data"}) {
        fs::create_directory(staging / folder);
    }
    SampleInstallation result;
    // Paths in the result and in the data list point at dataRoot, not at staging, because they
    // must hold after MoveIntoPlace.
    result.dataRoot = dataRoot;
    result.sysDir = dataRoot / "data";

    std::vector<DataListEntry> dataList;
    // Builds a data set in staging/data/<profile code>, reads its summary back from the new
    // database and writes the information file from that summary. It then records the set both in
    // the result and in dataList.
    const auto addLocal = [&](const DataSetProfile& profile, int rec, int journalLines) {
        const fs::path building = staging / "data" / profile.code;
        fs::create_directory(building);
        const fs::path fdbFile = building / names.dataFile;
        CreateDataSetDatabase(fdbFile, profile, options.seed, journalLines);
        DataListEntry entry;
        entry.rec = rec;
        entry.folder = result.sysDir / profile.code;
        entry.summary = ReadDataSetSummary(fdbFile);
        WriteDataInfoFile(building / names.dataIniFile, DataInformationOf(entry.summary));
        result.dataSets.push_back({rec, entry.folder, entry.summary.shougou, entry.summary.dataType,
                                   entry.summary.VersionText()});
        dataList.push_back(std::move(entry));
    };
    // RECs run on from 1. With 3 demo sets, those take 1 to 3, the shared set takes 4, the merged
    // parent takes 5, and clients start at 6.
    int rec = 0;
    for (const DataSetProfile& profile : SampleDataSets()) {
        addLocal(profile, ++rec, options.journalLines);
    }
    const DataSetFileNames fileNames{names.dataFile, names.dataIniFile};
    result.sharedDataSets =
        BuildSharedDataSets(staging, dataRoot, options.seed, fileNames, rec + 1, dataList);
    // BuildSharedDataSets always appends the merged parent last, so back() gives its REC and the
    // clients continue after it.
    rec = dataList.back().rec;

    int made = 0;
    for (const ClientProfile& client : ClientDataSets(options.clients, rec + 1)) {
        // Each client takes the next REC, whether it is built on the share or locally.
        ++rec;
        if (client.shared) {
            result.sharedDataSets.push_back(AddSharedDataSet(staging, dataRoot, options.seed,
                                                             fileNames, client.profile,
                                                             client.journalLines, rec, dataList));
        } else {
            addLocal(client.profile, rec, client.journalLines);
        }
        // The progress callback is optional; made counts finished clients out of options.clients.
        if (options.clientMade) {
            options.clientMade(client.profile.code, ++made, options.clients);
        }
    }

    // The system database comes last because it lists every data set in dataList, including the
    // merged parent's children.
    CreateSystemDatabase(staging / "data" / names.sysFile, SampleOperators(), dataList);
    WriteLocalSettings(staging / "ini" / (names.appName + ".ini"), result.sysDir);
    WriteRegistry(staging / "ini", names);
    return result;
}

// Puts the new installation in place; an old one is moved aside first and removed only once
// the new one stands.
void MoveIntoPlace(const fs::path& staging, const fs::path& dataRoot) {
    std::error_code error;
    fs::path previous;
    // An existing dataRoot is renamed to a hidden ".old-<pid>" sibling after any stale one of that
    // name is cleared. This rename throws on failure, and then nothing has been moved.
    if (fs::exists(dataRoot, error)) {
        previous = dataRoot.parent_path() /
                   ("." + dataRoot.filename().string() + ".old-" + std::to_string(getpid()));
        fs::remove_all(previous, error);
        fs::rename(dataRoot, previous);
    }
    // If the new folder cannot be renamed in, the old installation is renamed back before the
    // error goes on.
    try {
        fs::rename(staging, dataRoot);
    } catch (...) {
        if (!previous.empty()) {
            fs::rename(previous, dataRoot, error);
        }
        throw;
    }
    // The old installation is removed only after the new one stands, and a failure to remove it is
    // ignored.
    if (!previous.empty()) {
        fs::remove_all(previous, error);
    }
}

} // namespace

// Two operators of the demo group: code 11 with job level 9 and code 12 with job level 1, both
// with the same password.
const std::vector<SampleOperator>& SampleOperators() {
    static const std::vector<SampleOperator> operators{
        {11, "管理者", 9, "demo"},
        {12, "担当者", 1, "demo"},
    };
    return operators;
}

SampleInstallation CreateSampleInstallation(const SampleOptions& options) {
    const Names names = ReadNames();
    const fs::path dataRoot = options.appDataDir / names.homeDir;

    std::error_code error;
    // exists with an error code reports false on error. An existing empty folder is reused without
    // force.
    if (fs::exists(dataRoot, error) && !IsEmptyFolder(dataRoot) && !options.force) {
        throw SampleError(SampleError::Kind::AlreadyExists, "an installation already exists in " +
                                                                dataRoot.string() +
                                                                "; give --force to replace it");
    }

    // StagingPlace and MakeStagingFolder run before the try, so their NotWritable errors keep that
    // kind.
    const fs::path staging = StagingPlace(dataRoot);
    RunMark stagingMark(StagingMark(staging));
    MakeStagingFolder(staging, stagingMark);
    // Any std::exception from building or moving removes staging, releases the mark and is
    // rethrown as Failed. A SampleError raised inside Build also becomes Failed.
    try {
        SampleInstallation result = Build(staging, dataRoot, names, options);
        MoveIntoPlace(staging, dataRoot);
        stagingMark.Remove();
        return result;
    } catch (const std::exception& failure) {
        fs::remove_all(staging, error);
        stagingMark.Remove();
        throw SampleError(SampleError::Kind::Failed,
                          "the sample installation could not be created: " +
                              std::string(failure.what()));
    }
}

} // namespace zr::sample
