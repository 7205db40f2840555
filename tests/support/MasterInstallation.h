#pragma once

#include "support/TestFolder.h"

#include <filesystem>
#include <string>

namespace zr::test {

// The demo installation (system database, every demo data set, ini files) made by the sample
// generator, once per build of the test program: every test process of that build shares it,
// and tests work on an InstallationCopy of it.
//
// tag names one kind of installation of the program and goes with one journal size; the folder
// below TestTmp() is named after the program, the tag and the program's build, so a rebuild
// makes a new one and removes only its own program's older ones. Processes that ask at the same
// time wait for the first one to finish it. Returns the installation's data root (the folder
// holding "data", "ini", "log" and "temp").
std::filesystem::path MasterInstallation(const std::string& tag, int journalLines);

// The data root of the demo installation generated in folder with this journal size, made (over
// whatever the folder holds) when the marker file is missing there and found through it after:
// for installations kept across builds, such as the benchmarks' large one. The caller keeps
// other processes away while it runs.
std::filesystem::path GeneratedInstallation(const std::filesystem::path& folder,
                                            const std::string& markerName, int journalLines);

// Copies the application-data folder that holds the installation with this data root to appData,
// the local settings file naming the copy's folders where it named the master's. For programs
// that find the installation through the application-data folder. Returns the copy's data root.
std::filesystem::path CopyAppData(const std::filesystem::path& dataRoot,
                                  const std::filesystem::path& appData);

// A private copy of a master installation for one test, removed at the end. A database file can
// be open in one process only, and tests change their data.
class InstallationCopy {
public:
    explicit InstallationCopy(const std::filesystem::path& master);
    InstallationCopy(const InstallationCopy&) = delete;
    InstallationCopy& operator=(const InstallationCopy&) = delete;

    const std::filesystem::path& Root() const { return folder_.Path(); }
    // The folder of the system database and of the data-set folders.
    std::filesystem::path SysDir() const { return Root() / "data"; }
    // The folder of a data set ("0001" ...).
    std::filesystem::path DataSet(const std::string& code) const { return SysDir() / code; }
    std::filesystem::path LogDir() const { return Root() / "log"; }

    // Lets a database server running as another user read and write every file of the copy.
    void OpenToEveryone() const;

private:
    TestFolder folder_;
};

} // namespace zr::test
