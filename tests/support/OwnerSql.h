#pragma once

#include <filesystem>
#include <string>

namespace zr::test {

// Runs one SQL statement on a database file through the embedded engine, which lets the user who
// made the file in without a password, in a transaction of its own. For changing a copied
// database before the code under test opens it (schema changes, damaged rows): a file that a
// server or another attachment of this process holds cannot be opened this way.
void RunSqlAsOwner(const std::filesystem::path& databaseFile, const std::string& sql);

// Makes the data list of a copied installation's system database name the copy's folders: every
// PASNAME below from (the original's root) is moved below to.
void RelocateDataList(const std::filesystem::path& systemDatabase,
                      const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace zr::test
