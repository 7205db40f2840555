/*
 * Builds each test its own copy of a master installation. It copies the application-data tree,
 * creates the scratch, run and docs folders, rewrites every path that names the master so it names
 * the copy, and opens the permissions. It then points the environment at the copy. The helpers
 * below rewrite text in place, locate the built binaries and check whether the administrator logon
 * is free.
 */
#include "WizardInstallation.h"

#include "corptax/ExportSession.h"
#include "corptax/InstallationSetup.h"
#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "data/install/RuntimeEnvironment.h"
#include "support/FileBytes.h"
#include "support/MasterInstallation.h"
#include "support/OwnerSql.h"

#include <fstream>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHomeDir = "tavrel/quendazaimu";
constexpr int kJournalLines = 40;

// MasterInstallation returns the HomeDir, which is two folders below the application-data root
// because kHomeDir has two parts; parent_path twice gives that root.
fs::path MasterAppData() {
    // The data root is the installation's HomeDir below the application-data folder.
    return MasterInstallation("wizard", kJournalLines).parent_path().parent_path();
}

} // namespace

WizardInstallation::WizardInstallation() {
    const fs::path master = MasterAppData();
    fs::copy(master, AppData(), fs::copy_options::recursive);
    fs::create_directories(Scratch());
    fs::create_directories(folder_.Path() / "run");
    fs::create_directories(folder_.Path() / "docs");
    // The local settings name the master's folder and must name the copy's before any run reads
    // them.
    Rewrite(LocalSettings(), master.string(), AppData().string());
    // The data list names the data sets' folders, the shared server's among them: the copy's
    // own, so that nothing a test does reaches the master.
    RelocateDataList(SysDir() / "qdaccdef.fdb", master, AppData());
    fs::permissions(folder_.Path(), fs::perms::all);
    // Folders get every permission, and files get read and write for all without execute.
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    }
    env_.Set("ZENOMU_APPDATA", AppData().string());
    env_.Set("XDG_RUNTIME_DIR", (folder_.Path() / "run").string());
    env_.Set("XDG_DOCUMENTS_DIR", (folder_.Path() / "docs").string());
}

fs::path WizardInstallation::DataRoot() const {
    return AppData() / kHomeDir;
}

void WizardInstallation::Rewrite(const fs::path& file, const std::string& from,
                                 const std::string& to) {
    std::string text = ReadBytes(file);
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again: from "a" to "aa" turns "a" into "aa" once.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

fs::path BinaryDir() {
    return fs::path(ZR_BINARY_DIR) / "bin";
}

bool AdministratorFree() {
    AppContext context;
    LoadAppInfoInto(context, BinaryDir());
    SetupEnvironment(context, "test");
    TDM dm(context);
    // With no connection to the definitions database, the administrator counts as not free.
    if (!dm.fnAccDefConnected()) {
        return false;
    }
    // A test logon of user 11 counts as free only when NUM is 1; the logon record it creates is
    // deleted before the result is returned.
    const bool free = dm.LogonUserTest(11, "demo").NUM == 1;
    dm.DeleteLogonInfo();
    return free;
}

} // namespace zr::test
