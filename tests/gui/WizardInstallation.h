#pragma once

#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <string>

namespace zr::test {

// A private copy of the demo installation in an application-data folder of its own, which
// ZENOMU_APPDATA names while the copy exists; its local settings name the copy's system
// database. The runtime folder (the single-instance locks) and the documents folder are the
// test's own too. Every file is open to everyone, so the loopback Firebird server can use it.
class WizardInstallation {
public:
    WizardInstallation();

    std::filesystem::path AppData() const { return folder_.Path() / "appdata"; }
    // The installation below it: "data", "ini", "log", "temp".
    std::filesystem::path DataRoot() const;
    std::filesystem::path SysDir() const { return DataRoot() / "data"; }
    std::filesystem::path LocalSettings() const { return DataRoot() / "ini" / "qdzaimu.ini"; }
    std::filesystem::path Registry() const { return DataRoot() / "ini" / "registry.ini"; }
    // A folder of the test for anything else.
    std::filesystem::path Scratch() const { return folder_.Path() / "scratch"; }

    // Replaces every from in a file of the copy by to.
    static void Rewrite(const std::filesystem::path& file, const std::string& from,
                        const std::string& to);

private:
    TestFolder folder_;
    EnvGuard env_;
};

// The folder the test programs and the wizard run from, with AppInfo.ini beside them.
std::filesystem::path BinaryDir();

// Whether operator 11 can log on to the installation ZENOMU_APPDATA names now: no registration
// of an earlier logon is left.
bool AdministratorFree();

} // namespace zr::test
