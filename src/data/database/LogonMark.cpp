/*
 * Keeps one mark file per system database and operator in the user's state folder, and reads and
 * writes its key=value text through RunMark. LockAbandoned only trusts a mark that names this
 * database and carries both the computer and the logon time.
 */
#include "data/database/LogonMark.h"

#include "platform/PrivateFolder.h"
#include "platform/SystemPaths.h"

#include <filesystem>
#include <stdexcept>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseKey = "database";
constexpr const char* kComputerKey = "computer";
constexpr const char* kLogonTimeKey = "logontime";

fs::path MarkFile(const std::string& databaseName, std::int32_t opCode) {
    try {
        // Example: operator 10005 gives "<hash of the database name>-10005.mark" in the logons
        // folder.
        const fs::path folder = EnsurePrivateFolder(UserStateDir() / "zenomu-rendo" / "logons");
        return folder / (MarkNameHash(databaseName) + "-" + std::to_string(opCode) + ".mark");
    } catch (const std::runtime_error&) {
        // Without a folder of its own the program marks nothing and takes nothing over.
        return {};
    }
}

} // namespace

LogonMark::LogonMark(const std::string& databaseName, std::int32_t opCode)
    : databaseName_(databaseName), mark_(MarkFile(databaseName, opCode)) {}

std::optional<LogonMark::Registration> LogonMark::LockAbandoned() {
    const std::optional<std::string> text = mark_.LockAbandoned();
    if (!text) {
        return std::nullopt;
    }
    const auto database = RunMark::Value(*text, kDatabaseKey);
    const auto computer = RunMark::Value(*text, kComputerKey);
    const auto logonTime = RunMark::Value(*text, kLogonTimeKey);
    // An absent database key compares unequal too, so a mark without it is refused like one naming
    // another database.
    if (database != databaseName_ || !computer || !logonTime) {
        return std::nullopt;
    }
    return Registration{*computer, *logonTime};
}

// Writes one line per key, with the same keys LockAbandoned reads back.
bool LogonMark::Hold(const Registration& registration) {
    return mark_.Hold(std::string(kDatabaseKey) + "=" + databaseName_ + "\n" + kComputerKey + "=" +
                      registration.Computer + "\n" + kLogonTimeKey + "=" + registration.LogonTime +
                      "\n");
}

} // namespace zr
